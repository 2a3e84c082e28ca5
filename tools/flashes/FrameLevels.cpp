/*
 * Converts RGBA bytes into the two per-pixel measures that FlashCounter can follow, relative
 * luminance and saturated red. Both are computed from linear channel values; the alpha byte is
 * ignored.
 */
#include "tools/flashes/FrameLevels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float saturatedRedShare = 0.8f;
constexpr float redScale = 320.0f;

std::array<float, 256> LinearTable()
{
    std::array<float, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const double c = i / 255.0;
        // The sRGB decoding curve: linear near black, a power above it.
        table[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return table;
}

}  // namespace

float LinearChannel(std::uint8_t value)
{
    // Built on the first call only, which spares a pow for every channel of every pixel.
    static const std::array<float, 256> table = LinearTable();
    return table[value];
}

FrameLevels FrameLevels::Of(const std::vector<std::uint8_t>& rgba)
{
    FrameLevels levels;
    const std::size_t count = rgba.size() / 4;
    levels.luminance.resize(count);
    levels.red.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float r = LinearChannel(rgba[i * 4]);
        const float g = LinearChannel(rgba[i * 4 + 1]);
        const float b = LinearChannel(rgba[i * 4 + 2]);
        levels.luminance[i] = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        const float sum = r + g + b;
        // Linear 0.5, 0.1, 0 has a red share of 0.83 and gives 0.4 * 320 = 128; with green at 0.2
        // the share is 0.71 and the result 0.
        const bool saturated = sum > 0.0f && r >= saturatedRedShare * sum;
        levels.red[i] = saturated ? std::max(0.0f, r - g - b) * redScale : 0.0f;
    }
    return levels;
}
