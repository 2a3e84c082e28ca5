// The levels a flash is measured in, read from a frame's 8-bit sRGB pixels:
// relative luminance (0 black .. 1 white) for general flashes, and for red
// flashes the measure of saturated red, (R - G - B) x 320 of the linear
// channels where red makes at least 80% of R + G + B, and 0 elsewhere.
#pragma once

#include <cstdint>
#include <vector>

struct FrameLevels {
    std::vector<float> luminance;
    std::vector<float> red;

    // pixels: 4 bytes a pixel (r, g, b, then one ignored), row by row.
    static FrameLevels Of(const std::vector<std::uint8_t>& rgba);
};

// The step of a red flash in the red measure, and its rule has no darker limit.
constexpr float redFlashStep = 20.0f;

// An 8-bit sRGB channel as a linear one (0 .. 1).
float LinearChannel(std::uint8_t value);
