# The Windows lane of `make test` (label windows, from the test table), registered in the Linux
# build. windows.build cross-builds into build-windows/ (tools/windows/
# build-game: the SDL libraries from Debian's source packages, cached outside
# the checkout, then the game, the simulator, the logic tests and the zip);
# windows.prefix makes the Wine prefix the others share. Then, through Wine:
# the logic tests in two shards, the simulator's whole-game autoplay against
# this build's Linux simulator, byte for byte, stages proven and checked
# without --dir on both systems, and the game unpacked from the
# zip in a real window (velorin_windows_tests, one test at a time: they share
# the display and the prefix).
find_package(X11 REQUIRED)
set(VELORIN_WINDOWS_DIR ${CMAKE_SOURCE_DIR}/build-windows)
set(VELORIN_WINE_RUN ${CMAKE_SOURCE_DIR}/tools/windows/wine-run)

add_test(NAME windows.build COMMAND ${CMAKE_SOURCE_DIR}/tools/windows/build-game ${VELORIN_WINDOWS_DIR})
# Not serial: the cross-build shares the machine with the tests that wait on a
# browser or a window rather than hold the processors.
set_tests_properties(windows.build PROPERTIES FIXTURES_SETUP windows_built TIMEOUT 3600 COST 1000)
add_test(NAME windows.prefix COMMAND ${VELORIN_WINE_RUN} wineboot --init)
set_tests_properties(windows.prefix PROPERTIES FIXTURES_SETUP windows_prefix
  FIXTURES_REQUIRED windows_built TIMEOUT 300)

foreach(shard RANGE 1)
  add_test(NAME windows.logic.${shard} COMMAND ${VELORIN_WINE_RUN} ${VELORIN_WINDOWS_DIR}/velorin_tests.exe)
  set_tests_properties(windows.logic.${shard} PROPERTIES FIXTURES_REQUIRED "windows_built;windows_prefix"
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} TIMEOUT 1800
    ENVIRONMENT "GTEST_TOTAL_SHARDS=2;GTEST_SHARD_INDEX=${shard};SDL_AUDIODRIVER=dummy")
endforeach()

add_test(NAME windows.autoplay COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/autoplay-under-wine
  $<TARGET_FILE:velorin-sim> ${VELORIN_WINDOWS_DIR}/velorin-sim.exe ${CMAKE_SOURCE_DIR})
set_tests_properties(windows.autoplay PROPERTIES FIXTURES_REQUIRED "windows_built;windows_prefix"
  TIMEOUT 1800)

add_test(NAME windows.prove COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/prove-under-wine
  $<TARGET_FILE:velorin-sim> ${VELORIN_WINDOWS_DIR}/velorin-sim.exe ${CMAKE_SOURCE_DIR})
set_tests_properties(windows.prove PROPERTIES FIXTURES_REQUIRED "windows_built;windows_prefix"
  TIMEOUT 1800)

add_executable(velorin_windows_tests ${CMAKE_SOURCE_DIR}/tests/windows/windows_game_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/dist/X11Display.cpp ${CMAKE_SOURCE_DIR}/tests/dist/GameProcess.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/TestWorld.cpp)
target_include_directories(velorin_windows_tests PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(velorin_windows_tests PRIVATE velorin_game velorin_headless GTest::gtest_main X11::X11 X11::Xtst)
target_compile_definitions(velorin_windows_tests PRIVATE VELORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  VELORIN_WINDOWS_DIR="${VELORIN_WINDOWS_DIR}" VELORIN_VERSION="${PROJECT_VERSION}" VELORIN_CMAKE="${CMAKE_COMMAND}")
gtest_discover_tests(velorin_windows_tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
  TEST_PREFIX windows. PROPERTIES TIMEOUT 600
  # One fixture: a list does not survive gtest_discover_tests' PROPERTIES, and
  # the prefix is made once the build is there.
  FIXTURES_REQUIRED windows_prefix)
