// The flash count of velorin-flashes on made-up frames: blinks, fades and
// steady screens whose flashes a second are known, and the levels it reads
// from a frame's pixels.
#include "tools/flashes/FlashCounter.h"
#include "tools/flashes/FrameLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A 24 x 18 screen whose field of view is a third of it each way (8 x 6),
// as 341 x 256 is of 1024 x 768: a quarter of a field is 12 pixels.
constexpr int screenWidth = 24;
constexpr int screenHeight = 18;
const FlashField smallField{8, 6, 1};
constexpr int runFrames = 240;

// The level of pixel (x, y) on frame n.
using Picture = std::function<float(int n, int x, int y)>;

// The level of an n-frame blink between two levels at `hertz` cycles a second.
float Blink(int n, double hertz, float dark, float bright)
{
    return static_cast<int>(n * hertz * 2 / 60) % 2 == 0 ? dark : bright;
}

bool Inside(int x, int y, int left, int top, int size)
{
    return x >= left && x < left + size && y >= top && y < top + size;
}

// The most flashes the counter finds in any second of the run.
int MostInASecond(const Picture& picture, FlashRule rule = {})
{
    FlashCounter counter(screenWidth, screenHeight, smallField, rule);
    int most = 0;
    std::vector<float> levels(screenWidth * screenHeight);
    for (int n = 0; n < runFrames; ++n) {
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x) levels[y * screenWidth + x] = picture(n, x, y);
        most = std::max(most, counter.Add(levels));
    }
    return most;
}

struct FlashCase {
    std::string name;
    Picture picture;
    int expected;
};

std::ostream& operator<<(std::ostream& out, const FlashCase& c)
{
    return out << c.name;
}

// An 85-frame fade from black to white and back, over and over.
float SlowFade(int n)
{
    const int phase = n % 170;
    return (phase < 85 ? phase : 170 - phase) / 85.0f;
}

const FlashCase flashCases[] = {
    {"a steady screen", [](int, int, int) { return 0.5f; }, 0},
    {"a whole-screen 4 Hz black and white blink", [](int n, int, int) { return Blink(n, 4, 0, 1); }, 4},
    {"a whole-screen 10 Hz blink", [](int n, int, int) { return Blink(n, 10, 0, 1); }, 10},
    {"a 4 Hz blink on a sixth of a field",
     [](int n, int x, int y) { return Inside(x, y, 10, 5, 3) ? Blink(n, 4, 0, 1) : 0.0f; }, 0},
    {"a 4 Hz blink on a third of a field",
     [](int n, int x, int y) { return Inside(x, y, 10, 5, 4) ? Blink(n, 4, 0, 1) : 0.0f; }, 4},
    {"two 4 Hz blinks, too small alone, together in one field",
     [](int n, int x, int y) {
         return Inside(x, y, 10, 5, 3) || Inside(x, y, 14, 5, 3) ? Blink(n, 4, 0, 1) : 0.0f;
     }, 4},
    {"the same two blinks too far apart for one field",
     [](int n, int x, int y) {
         return Inside(x, y, 1, 1, 3) || Inside(x, y, 20, 14, 3) ? Blink(n, 4, 0, 1) : 0.0f;
     }, 0},
    {"a slow 85-frame fade up and down", [](int n, int, int) { return SlowFade(n); }, 0},
    {"a 4 Hz blink whose darker state is bright (0.85 and 1)",
     [](int n, int, int) { return Blink(n, 4, 0.85f, 1.0f); }, 0},
    {"a 4 Hz blink that swings less than a tenth",
     [](int n, int, int) { return Blink(n, 4, 0.3f, 0.38f); }, 0},
    {"a 4 Hz blink over a fade, each swing a tenth and more",
     [](int n, int, int) { return Blink(n, 4, 0.0f, 0.12f) + n / 400.0f; }, 4},
};

class FlashCount : public testing::TestWithParam<FlashCase> {};

TEST_P(FlashCount, FindsTheMostFlashesInAnySecond)
{
    EXPECT_EQ(MostInASecond(GetParam().picture), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Pictures, FlashCount, testing::ValuesIn(flashCases));

// The count is of the last second, or of fewer frames when asked: it falls
// as the blink's changes age.
TEST(FlashCount, TheCountFollowsTheLastSecond)
{
    FlashCounter counter(screenWidth, screenHeight, smallField, FlashRule{});
    std::vector<float> levels(screenWidth * screenHeight);
    std::vector<int> counts;
    for (int n = 0; n < 180; ++n) {
        // The blink's last change, to white, comes on frame 68.
        std::fill(levels.begin(), levels.end(), n <= 68 ? Blink(n, 4, 0, 1) : 1.0f);
        counts.push_back(counter.Add(levels));
        // Frames 30 to 59 hold four changes, frames 50 to 59 one.
        if (n == 59) {
            EXPECT_EQ(counter.MostFlashes(30), 2);
            EXPECT_EQ(counter.MostFlashes(10), 0);
        }
    }
    EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), 4);
    EXPECT_EQ(counts[100], 2);   // frames 41 to 100 hold four changes
    EXPECT_EQ(counts[130], 0);
}

// ---------------------------------------------------------------- levels

std::vector<std::uint8_t> Pixels(std::initializer_list<std::array<std::uint8_t, 3>> colours)
{
    std::vector<std::uint8_t> rgba;
    for (const auto& c : colours) rgba.insert(rgba.end(), {c[0], c[1], c[2], 255});
    return rgba;
}

TEST(FrameLevels, ReadRelativeLuminanceAndSaturatedRed)
{
    const FrameLevels levels =
        FrameLevels::Of(Pixels({{0, 0, 0}, {255, 255, 255}, {128, 128, 128}, {255, 0, 0}, {255, 200, 200}}));
    EXPECT_FLOAT_EQ(levels.luminance[0], 0.0f);
    EXPECT_NEAR(levels.luminance[1], 1.0f, 1e-5);
    EXPECT_NEAR(levels.luminance[2], 0.2158f, 1e-3);   // sRGB 128 is about a fifth of white's light
    EXPECT_NEAR(levels.luminance[3], 0.2126f, 1e-5);
    EXPECT_FLOAT_EQ(levels.red[1], 0.0f);               // white holds red but is not a saturated red
    EXPECT_NEAR(levels.red[3], 320.0f, 1e-3);
    EXPECT_FLOAT_EQ(levels.red[4], 0.0f);               // a pale red is not saturated
}

// A dark red blinking on black changes the luminance too little for a
// general flash, but it is a red flash.
TEST(FrameLevels, ADarkRedBlinkIsARedFlashOnly)
{
    const auto colourOf = [](int n) {
        return Blink(n, 4, 0, 1) > 0 ? std::array<std::uint8_t, 3>{110, 0, 0} : std::array<std::uint8_t, 3>{0, 0, 0};
    };
    FlashCounter general(screenWidth, screenHeight, smallField, FlashRule{});
    FlashCounter red(screenWidth, screenHeight, smallField, FlashRule{redFlashStep, 1e9f});
    int mostGeneral = 0;
    int mostRed = 0;
    for (int n = 0; n < 120; ++n) {
        const auto c = colourOf(n);
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < screenWidth * screenHeight; ++i) rgba.insert(rgba.end(), {c[0], c[1], c[2], 255});
        const FrameLevels levels = FrameLevels::Of(rgba);
        mostGeneral = std::max(mostGeneral, general.Add(levels.luminance));
        mostRed = std::max(mostRed, red.Add(levels.red));
    }
    EXPECT_EQ(mostGeneral, 0);
    EXPECT_EQ(mostRed, 4);
}

}  // namespace
