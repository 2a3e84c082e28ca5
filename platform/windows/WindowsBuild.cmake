# The game for 64-bit Windows (make windows), cross-built with MinGW-w64 and
# the toolchain file tools/windows/mingw-w64.cmake, against the SDL libraries
# that tools/windows/build-deps builds (CMAKE_PREFIX_PATH names them). The SDL
# backend as on Linux; what differs lives in platform/windows/ and the
# windows/ folders beside the POSIX sides it replaces. Builds velorin.exe,
# velorin-sim.exe and the logic tests, which CTest runs through Wine, and the
# zip the players download (target windows-zip).

find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(SDL2_ttf REQUIRED)

# Programs need no MinGW DLL: the C and C++ runtimes and winpthread are linked in.
add_link_options(-static)
# Windows' own headers: nothing of the old min/max macros, Unicode names.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN UNICODE _UNICODE)

# The POSIX sides, and the Linux-only helpers, each replaced by a Windows file.
set(VELORIN_POSIX_ONLY
  platform/AssetFile.cpp platform/FileIdentity.cpp platform/FileStore.cpp platform/SystemLanguagePosix.cpp
  platform/ProcessEnvironmentPosix.cpp platform/TerminationWatchPosix.cpp platform/replay/RecordFilePosix.cpp
  platform/sdl/FontFinder.cpp platform/sdl/DisplayWatch.cpp
  tools/sim/ForkedRun.cpp tools/sim/PrivateFolder.cpp tools/sim/WholeFileWrite.cpp)
function(velorin_windows_sources out)
  velorin_sources(files ${ARGN})
  foreach(posix IN LISTS VELORIN_POSIX_ONLY)
    list(REMOVE_ITEM files ${CMAKE_SOURCE_DIR}/${posix})
  endforeach()
  foreach(dir IN LISTS ARGN)
    file(GLOB windows CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/windows/*.cpp)
    list(APPEND files ${windows})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

velorin_windows_sources(PLATFORM_SOURCES platform platform/mqo)
add_library(velorin_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(velorin_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(velorin_platform PUBLIC Threads::Threads shell32 ole32 uuid)

velorin_windows_sources(HEADLESS_SOURCES platform/headless)
add_library(velorin_headless STATIC ${HEADLESS_SOURCES})
target_link_libraries(velorin_headless PUBLIC velorin_platform SDL2::SDL2 SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer)

velorin_windows_sources(GL_SOURCES platform/gl)
add_library(velorin_gl STATIC ${GL_SOURCES})
target_link_libraries(velorin_gl PUBLIC velorin_platform opengl32)

add_library(velorin_web_logic STATIC ${CMAKE_SOURCE_DIR}/platform/web/FrameClock.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/SoundBank.cpp ${CMAKE_SOURCE_DIR}/platform/web/StreamedLoads.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/WebInput.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/TouchStick.cpp)
target_link_libraries(velorin_web_logic PUBLIC velorin_platform)

velorin_windows_sources(SDL_SOURCES platform/sdl)
add_library(velorin_sdl STATIC ${SDL_SOURCES})
target_link_libraries(velorin_sdl PUBLIC velorin_platform velorin_gl SDL2::SDL2 SDL2_image::SDL2_image
  SDL2_mixer::SDL2_mixer SDL2_ttf::SDL2_ttf)
include(platform/sdl/IconBuild.cmake)

velorin_windows_sources(REPLAY_SOURCES platform/replay)
add_library(velorin_replay STATIC ${REPLAY_SOURCES})
target_link_libraries(velorin_replay PUBLIC velorin_headless)

velorin_windows_sources(GAME_SOURCES core app assets title play afterplay)
list(FILTER GAME_SOURCES EXCLUDE REGEX "/app/(main|GameLauncher)\\.cpp$")
add_library(velorin_game STATIC ${GAME_SOURCES})
target_link_libraries(velorin_game PUBLIC velorin_platform)
configure_file(app/GameVersion.h.in ${CMAKE_BINARY_DIR}/generated/GameVersion.h @ONLY)
target_include_directories(velorin_game PUBLIC ${CMAKE_BINARY_DIR}/generated)

add_library(velorin_launcher STATIC app/GameLauncher.cpp)
target_link_libraries(velorin_launcher PUBLIC velorin_game velorin_sdl velorin_replay)

# The game: a windowed program (no console window), with its icon and version.
configure_file(dist/windows/velorin.rc.in ${CMAKE_BINARY_DIR}/generated/velorin.rc @ONLY)
add_executable(velorin WIN32 app/main.cpp ${CMAKE_BINARY_DIR}/generated/velorin.rc)
target_link_libraries(velorin PRIVATE velorin_launcher)

velorin_windows_sources(SIM_SOURCES tools/sim)
list(FILTER SIM_SOURCES EXCLUDE REGEX "/main\\.cpp$")
add_library(velorin_simlib STATIC ${SIM_SOURCES} ${CMAKE_SOURCE_DIR}/app/ProgramEntry.h)
target_link_libraries(velorin_simlib PUBLIC velorin_game velorin_headless velorin_replay)
add_executable(velorin-sim tools/sim/main.cpp)
target_link_libraries(velorin-sim PRIVATE velorin_simlib)

include(dist/windows/WindowsPackage.cmake)

# ---- the logic tests, which the Linux build's tests run through Wine (label
# windows): those on the headless backend that start no POSIX process of
# their own (a child simulator, a forked game) and need no window, and the
# Windows-only ones (tests/**/windows/). GoogleTest from the sources Debian's
# googletest package ships.
option(BUILD_TESTING "Build the logic tests" ON)
if(BUILD_TESTING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
  list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/(platform/(sdl|gl|replay)|dist|windows|tools)/")
  list(FILTER TEST_SOURCES EXCLUDE REGEX
    "/(after_play_end_to_end|game_folders|game_options|game_records|game_start|save_on_quit|progress_file|broken_files|play_end_to_end|fuzz_findings|include_floors)_test\\.cpp$")
  # Of the tools' tests, the simulator's private folder and its Windows side.
  file(GLOB WINDOWS_TOOL_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/windows/*_test.cpp)
  list(APPEND TEST_SOURCES ${CMAKE_SOURCE_DIR}/tests/tools/private_folder_test.cpp ${WINDOWS_TOOL_TESTS})
  set(TEST_SUPPORT ${CMAKE_SOURCE_DIR}/tests/support/TestWorld.cpp)
  add_executable(velorin_tests ${TEST_SOURCES} ${TEST_SUPPORT})
  target_include_directories(velorin_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(velorin_tests PRIVATE velorin_simlib velorin_gl velorin_web_logic gtest_main gmock)
  # The game code they test is the game's, built as shipped.
  velorin_test_program(velorin_tests)
  # Wine shows the Linux root as drive Z:.
  target_compile_definitions(velorin_tests PRIVATE VELORIN_SOURCE_DIR="Z:${CMAKE_SOURCE_DIR}"
    VELORIN_SIM="" VELORIN_GAME="")
endif()
