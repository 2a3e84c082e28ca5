/*
 * Keeps a history of level changes for each pixel and searches the screen for the field that
 * flashed most. Add passes each level to Follow, which tracks the turning points, and shifts the
 * answer into the pixel's bits; frames must therefore arrive in order. MostFlashes turns the
 * recent bits into counts in flashes, and AnyFieldFlashes tests those counts field by field
 * through sums. Both vectors are scratch space that later calls overwrite.
 */
#include "tools/flashes/FlashCounter.h"

#include <algorithm>
#include <bit>

FlashCounter::FlashCounter(int width, int height, FlashField field, FlashRule rule, int framesPerSecond)
    : width(width), height(height), field(field), rule(rule)
{
    this->field.width = std::clamp(field.width, 1, width);
    this->field.height = std::clamp(field.height, 1, height);
    this->field.stride = std::max(field.stride, 1);
    // At most 64, because Pixel::changes holds one bit a frame in 64 bits.
    second = std::clamp(framesPerSecond, 1, 64);
    const std::int64_t fieldArea = std::int64_t{this->field.width} * this->field.height;
    leastArea = (fieldArea + 3) / 4;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    pixels.resize(count);
    flashes.resize(count);
    // One extra row and column stay zero, so fields at the top or left edge need no special case.
    sums.resize(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height + 1));
}

int FlashCounter::Add(const std::vector<float>& levels)
{
    const bool first = frames == 0;
    ++frames;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        Pixel& pixel = pixels[i];
        const float level = i < levels.size() ? levels[i] : 0.0f;
        bool changed = false;
        // The first frame only sets the starting point; measured against the default 0, a bright
        // picture would count as a change.
        if (first) {
            pixel.low = pixel.high = level;
        } else {
            changed = Follow(pixel, level);
        }
        pixel.changes = (pixel.changes << 1) | (changed ? 1u : 0u);
    }
    return MostFlashes(second);
}

int FlashCounter::MostFlashes(int lastFrames)
{
    const int looked = std::clamp(lastFrames, 0, second);
    // Shifting a 64-bit value by 64 is undefined, so a full window gets its mask separately.
    const std::uint64_t mask = looked == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << looked) - 1;
    std::int64_t flashing = 0;
    int most = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Two opposing changes make one flash: 5 changes give 2.
        const int count = std::popcount(pixels[i].changes & mask) / 2;
        flashes[i] = static_cast<std::uint8_t>(count);
        if (count > 0) ++flashing;
        most = std::max(most, count);
    }
    // Too few flashing pixels on the whole screen means no single field can hold enough of them.
    if (flashing < leastArea) return 0;
    // Pixels with n + 1 flashes also have n, so the first count that fails ends the search.
    int times = 0;
    while (times < most && AnyFieldFlashes(times + 1)) ++times;
    return times;
}

// One frame of a pixel: true when its level completed a change. The level
// turns once it has gone the whole step back from the furthest point it
// reached since the last change.
bool FlashCounter::Follow(Pixel& pixel, float level) const
{
    if (pixel.trend != Trend::Falling) pixel.high = std::max(pixel.high, level);
    if (pixel.trend != Trend::Rising) pixel.low = std::min(pixel.low, level);

    if (pixel.trend != Trend::Rising && level - pixel.low >= rule.step && pixel.low < rule.darkerBelow) {
        pixel.trend = Trend::Rising;
        pixel.high = level;
        return true;
    }
    // Here the new level is the darker state: a fall from 0.95 to 0.82 exceeds a 0.1 step but not
    // below 0.8, so it does not count.
    if (pixel.trend != Trend::Falling && pixel.high - level >= rule.step && level < rule.darkerBelow) {
        pixel.trend = Trend::Falling;
        pixel.low = level;
        return true;
    }
    return false;
}

// Whether a quarter of some field flashed `times` times or more in the frames
// looked at: a summed-area table of those pixels, read at each field's corners.
bool FlashCounter::AnyFieldFlashes(int times)
{
    const std::size_t row = static_cast<std::size_t>(width) + 1;
    for (int y = 0; y < height; ++y) {
        std::int64_t across = 0;
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x;
            across += flashes[at] >= times ? 1 : 0;
            sums[(y + 1) * row + x + 1] = sums[y * row + x + 1] + across;
        }
    }
    const auto area = [&](int x, int y) {
        const std::size_t top = y * row;
        const std::size_t bottom = (y + field.height) * row;
        return sums[bottom + x + field.width] - sums[bottom + x] - sums[top + x + field.width] + sums[top + x];
    };
    // The fields start every stride pixels, the last one against the far edges.
    for (int y = 0;; y += field.stride) {
        // Pulls the last field back inside: height 10, field 4 and stride 4 give starts 0, 4 and
        // 6.
        y = std::min(y, height - field.height);
        for (int x = 0;; x += field.stride) {
            x = std::min(x, width - field.width);
            if (area(x, y) >= leastArea) return true;
            if (x == width - field.width) break;
        }
        if (y == height - field.height) break;
    }
    return false;
}
