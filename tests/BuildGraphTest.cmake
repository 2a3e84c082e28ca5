# The build graph's test (cmake -DSOURCE_DIR=... -P): the graph of
# cmake/BuildGraph.cmake, read for Linux, Windows and the page, builds every
# source file of the game's folders on some side and none twice in one build;
# the POSIX and Windows sides of a folder hold the same file names; the two
# desktop builds differ only by those sides; and no other build file names a
# source file of the game, but a program's main.cpp.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/BuildGraph.cmake)

set(failures)
macro(fail text)
  list(APPEND failures "${text}")
endmacro()

# One build's libraries (and for the page its own sources): no file twice.
function(build_sources out build)
  set(all)
  set(libraries ${VELORIN_LIBRARIES})
  if(build STREQUAL "page")
    set(libraries ${VELORIN_PAGE_LIBRARIES})
  endif()
  foreach(library IN LISTS libraries)
    velorin_library_sources(files ${SOURCE_DIR} ${build} ${library})
    list(APPEND all ${files})
  endforeach()
  if(build STREQUAL "page")
    velorin_page_sources(files ${SOURCE_DIR})
    list(APPEND all ${files})
  endif()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

foreach(build IN ITEMS posix windows page)
  build_sources(sources ${build})
  set(unique ${sources})
  list(REMOVE_DUPLICATES unique)
  list(LENGTH sources count)
  list(LENGTH unique unique_count)
  if(NOT count EQUAL unique_count)
    foreach(file IN LISTS unique)
      list(FIND sources ${file} first)
      list(REMOVE_AT sources ${first})
      if(file IN_LIST sources)
        fail("the ${build} build takes ${file} twice")
      endif()
    endforeach()
  endif()
  set(sources_${build} ${unique})
endforeach()

# Every source of the game's folders is built somewhere (programs' own mains
# and folders aside).
file(GLOB_RECURSE every RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/core/*.cpp ${SOURCE_DIR}/assets/*.cpp
  ${SOURCE_DIR}/title/*.cpp ${SOURCE_DIR}/play/*.cpp ${SOURCE_DIR}/afterplay/*.cpp ${SOURCE_DIR}/app/*.cpp
  ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/tools/sim/*.cpp ${SOURCE_DIR}/editor/*.cpp)
set(built ${sources_posix} ${sources_windows} ${sources_page})
foreach(file IN LISTS every)
  if(NOT file MATCHES "/main\\.cpp$" AND NOT ${SOURCE_DIR}/${file} IN_LIST built)
    fail("no build takes ${file}")
  endif()
endforeach()

# The two sides of a folder hold the same file names.
file(GLOB_RECURSE sided RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*/posix/* ${SOURCE_DIR}/*/windows/*)
list(FILTER sided INCLUDE REGEX "\\.(cpp|h)$")
list(FILTER sided EXCLUDE REGEX "^(build|tests|dist|tools/windows)")
foreach(file IN LISTS sided)
  string(REGEX REPLACE "/posix/([^/]+)$" "/windows/\\1" windows ${file})
  string(REGEX REPLACE "/windows/([^/]+)$" "/posix/\\1" posix ${file})
  if(NOT file IN_LIST VELORIN_ONE_SIDED AND (NOT EXISTS ${SOURCE_DIR}/${windows} OR NOT EXISTS ${SOURCE_DIR}/${posix}))
    fail("${file} has no file of the same name on the other side")
  endif()
endforeach()

# The desktop builds differ only by their sides.
set(common_posix ${sources_posix})
list(FILTER common_posix EXCLUDE REGEX "/posix/")
set(common_windows ${sources_windows})
list(FILTER common_windows EXCLUDE REGEX "/windows/")
if(NOT common_posix STREQUAL common_windows)
  fail("the Linux and Windows builds take different sources outside their posix/ and windows/ folders")
endif()

# No other build file names a source of the game's folders, but a program's main.cpp.
file(GLOB_RECURSE build_files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cmake ${SOURCE_DIR}/*CMakeLists.txt)
list(FILTER build_files EXCLUDE REGEX "^(build|tests/web/node_modules)|^cmake/BuildGraph\\.cmake$")
foreach(build_file IN LISTS build_files)
  file(STRINGS ${SOURCE_DIR}/${build_file} lines REGEX "(core|assets|title|play|afterplay|app|platform|tools/sim|editor)/[A-Za-z/]+\\.cpp")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "(core|assets|title|play|afterplay|app|platform|tools/sim|editor)/[A-Za-z/]+\\.cpp" named "${line}")
    foreach(file IN LISTS named)
      if(NOT file MATCHES "/main\\.cpp$")
        fail("${build_file} names ${file}: sources are named in cmake/BuildGraph.cmake alone")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
list(LENGTH sources_posix posix)
list(LENGTH sources_windows windows)
list(LENGTH sources_page page)
message(STATUS "the build graph holds: ${posix} sources on Linux, ${windows} on Windows, ${page} in the page")
