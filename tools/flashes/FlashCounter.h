// Counts flashes in a run of frames, as WCAG 2.3.1 defines them: a flash is
// a pair of opposing changes of a pixel's level, each at least the rule's
// step (a tenth of the full range for general flashes, with the darker state
// below 0.80), and a screen flashes n times a second where, in some field of
// view, at least a quarter of the field's area flashed n times in the last
// second.
//
// Each pixel follows its level frame by frame: a change counts once the level
// has moved the whole step from the last turning point, so a fade spread over
// many frames counts as one change, not as none. Frames come as one level a
// pixel, row by row (relative luminance, or the red measure of FrameLevels).
#pragma once

#include <cstdint>
#include <vector>

struct FlashRule {
    float step = 0.1f;          // the least change that counts
    float darkerBelow = 0.8f;   // the darker state of a change must be below this
};

struct FlashField {
    int width = 0;    // the area of one field of view on the screen, in pixels
    int height = 0;
    int stride = 1;   // the fields looked at start this many pixels apart
};

class FlashCounter {
public:
    FlashCounter(int width, int height, FlashField field, FlashRule rule, int framesPerSecond = 60);

    // Takes the next frame (width * height levels) and returns the most flashes
    // any field showed in the second that ends with it.
    int Add(const std::vector<float>& levels);
    // The most flashes any field showed in the last `frames` frames (at most a
    // second's): the changes of earlier frames left out.
    int MostFlashes(int frames);

    int Frames() const { return frames; }

private:
    enum class Trend : std::int8_t { None, Rising, Falling };

    struct Pixel {
        float low = 0.0f;    // the lowest level since the last change (or the start)
        float high = 0.0f;   // the highest level since the last change (or the start)
        Trend trend = Trend::None;
        std::uint64_t changes = 0;   // one bit a frame, newest lowest: a change on that frame
    };

    bool Follow(Pixel& pixel, float level) const;
    bool AnyFieldFlashes(int times);

    int width;
    int height;
    FlashField field;
    FlashRule rule;
    int second;
    std::int64_t leastArea;   // a quarter of a field, rounded up
    std::vector<Pixel> pixels;
    std::vector<std::uint8_t> flashes;   // each pixel's flashes in the frames looked at
    std::vector<std::int64_t> sums;      // the summed-area table of one count
    int frames = 0;
};
