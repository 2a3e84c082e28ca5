# The build graph of the game, said once for the three builds: Linux (posix),
# Windows (cross-built with MinGW-w64) and the page (emscripten). Each library
# is built from whole folders: a folder's *.cpp files, and those of its
# subfolder for the system being built for (posix/ or windows/, the two sides
# of what differs between systems, under the same file names). A program's
# main.cpp is its own, never a library's. Adding a file to a folder adds it to
# every build that takes the folder.
#
# Read by CMakeLists.txt and, in script mode, by the build graph's test.

# Which build this is: posix, windows or page. The page takes the POSIX side of
# the folders it shares with the desktop.
function(velorin_build out)
  if(EMSCRIPTEN)
    set(${out} page PARENT_SCOPE)
  elseif(WIN32)
    set(${out} windows PARENT_SCOPE)
  else()
    set(${out} posix PARENT_SCOPE)
  endif()
endfunction()

# The libraries, lowest floor first, and their folders.
set(VELORIN_LIBRARIES platform headless gl sdl replay game launcher simlib web_logic)
set(VELORIN_FOLDERS_platform platform platform/mqo)   # the boundary, what is portable, the model reader
set(VELORIN_FOLDERS_headless platform/headless)       # the backend of the tests and the simulator
set(VELORIN_FOLDERS_gl platform/gl)                   # the OpenGL renderer the window and the page share
set(VELORIN_FOLDERS_sdl platform/sdl)                 # the real window
set(VELORIN_FOLDERS_replay platform/replay)           # input records: written, recorded, replayed
set(VELORIN_FOLDERS_game core assets title play afterplay app)
set(VELORIN_FOLDERS_launcher app/desktop)             # the window's run: plain, recording or replaying
set(VELORIN_FOLDERS_simlib tools/sim)                 # the simulator, but its main.cpp
# The page's backend pieces that need no browser, built on the desktop for their tests.
set(VELORIN_FILES_web_logic platform/web/FrameClock.cpp platform/web/SoundBank.cpp
  platform/web/StreamedLoads.cpp platform/web/WebInput.cpp platform/web/TouchStick.cpp
  platform/web/ForgottenInput.cpp)

# The page: of the libraries, those with no window library beneath them, and
# folders of its own; of the headless backend only the input scripts (tests
# drive the page with them; the backend itself decodes media with SDL). The
# browser tells the player's language, so the system's side of it stays out.
set(VELORIN_PAGE_LIBRARIES platform gl replay game)
set(VELORIN_PAGE_FOLDERS platform/web app/web editor)
set(VELORIN_PAGE_ADDS platform/headless/InputScript.cpp platform/headless/InputState.cpp
  platform/headless/QuotedToken.cpp)
set(VELORIN_PAGE_LEAVES_OUT platform/posix/SystemLanguage.cpp)

# Files on one side only: Windows' own helpers, which the POSIX side does
# without (wide text, handles, OpenGL's entry points looked up at run time).
set(VELORIN_ONE_SIDED platform/windows/WideText.cpp platform/windows/WideText.h platform/windows/FileHandle.h
  platform/gl/windows/GlFunctions.cpp platform/gl/windows/GlFunctions.h)

# The sources of FOLDERS (relative to ROOT) for BUILD, as absolute paths, main.cpp left out.
function(velorin_folder_sources out root build)
  set(system ${build})
  if(build STREQUAL "page")
    set(system posix)
  endif()
  # A build notices a file added or removed at its next run; a script has no next run.
  set(notice CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(notice)
  endif()
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found ${notice} ${root}/${dir}/*.cpp ${root}/${dir}/${system}/*.cpp)
    list(FILTER found EXCLUDE REGEX "/main\\.cpp$")
    list(APPEND files ${found})
  endforeach()
  if(build STREQUAL "page")
    foreach(file IN LISTS VELORIN_PAGE_LEAVES_OUT)
      list(REMOVE_ITEM files ${root}/${file})
    endforeach()
  endif()
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The sources of one library for BUILD.
function(velorin_library_sources out root build library)
  velorin_folder_sources(files ${root} ${build} ${VELORIN_FOLDERS_${library}})
  foreach(file IN LISTS VELORIN_FILES_${library})
    list(APPEND files ${root}/${file})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The page program's own sources, its main.cpp included, and what it adds.
function(velorin_page_sources out root)
  velorin_folder_sources(files ${root} page ${VELORIN_PAGE_FOLDERS})
  foreach(dir IN LISTS VELORIN_PAGE_FOLDERS)
    if(EXISTS ${root}/${dir}/main.cpp)
      list(APPEND files ${root}/${dir}/main.cpp)
    endif()
  endforeach()
  foreach(file IN LISTS VELORIN_PAGE_ADDS)
    list(APPEND files ${root}/${file})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
