# Cross-building for 64-bit Windows with Debian's MinGW-w64 (posix threads, so
# std::thread works). Tests of the build run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VELORIN_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${VELORIN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELORIN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VELORIN_MINGW}-windres)
set(CMAKE_AR ${VELORIN_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VELORIN_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the target's root and the prefixes given in
# CMAKE_PREFIX_PATH, programs from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${VELORIN_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
