// The game's icon picture (PNG bytes), compiled in from platform/sdl/icon.png
// by the build (EmbedIcon.cmake). Size 0 when the build had no picture.
#pragma once

#include <cstddef>

extern const unsigned char VelorinIconPng[];
extern const std::size_t VelorinIconPngSize;
