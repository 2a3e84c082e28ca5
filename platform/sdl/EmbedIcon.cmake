# Turns the game's icon picture into a C++ byte array compiled into the
# executable (the icon resource 102). Run as a script:
#   cmake -DINPUT=<png or empty> -DOUTPUT=<cpp> -P EmbedIcon.cmake
# Without a picture the array is empty and the window draws a fallback icon.
if(INPUT AND EXISTS "${INPUT}")
  file(READ "${INPUT}" bytes HEX)
else()
  set(bytes "")
endif()
string(LENGTH "${bytes}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${bytes}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " body "${body}")
set(content "// Generated from platform/sdl/icon.png at build time; do not edit.
#include \"platform/sdl/IconData.h\"

const unsigned char VelorinIconPng[] = {
    ${body}0x00
};
const std::size_t VelorinIconPngSize = ${size};
")
# Write only when changed, so an unchanged icon does not rebuild anything.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
