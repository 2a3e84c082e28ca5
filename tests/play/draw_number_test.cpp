// DrawNumber: one digit image per decimal place, the most significant at x,
// each further one `step` to the right, drawn right to left at the blend given.
#include "play/DrawNumber.h"

#include "play/PlayFixture.h"

#include <string>
#include <vector>

namespace {

struct NumberCase {
    const char* name;
    std::int32_t value;
    float step, x;
    const char* digits;     // as they stand on screen, left to right
};

const NumberCase numberCases[] = {
    {"Zero", 0, 50.0f, 1080.0f, "0"},
    {"OneDigit", 7, 50.0f, 1080.0f, "7"},
    {"Ten", 10, 50.0f, 1080.0f, "10"},
    {"Thirty", 30, 50.0f, 1080.0f, "30"},
    {"NinetyNine", 99, 100.0f, 590.0f, "99"},
    {"ThreeDigitsWithAZero", 305, 100.0f, 590.0f, "305"},
    {"LargestInt", 2147483647, 10.0f, 0.0f, "2147483647"},
};

class DrawNumberTest : public PlayFixture, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DrawNumberTest, PutsEachDigitInItsPlace)
{
    const NumberCase& c = GetParam();
    LoadAssets();
    DrawNumber(c.value, c.step, c.x, 670.0f, 0.5f, 200);
    const auto blits = backend->CurrentFrame().Calls(CallKind::BlitRotated);
    const std::string digits = c.digits;
    ASSERT_EQ(blits.size(), digits.size()) << c.name;
    // Drawn from the least significant digit leftwards.
    for (std::size_t i = 0; i < blits.size(); ++i) {
        const std::size_t place = digits.size() - 1 - i;
        const int digit = digits[place] - '0';
        EXPECT_EQ(blits[i].handle, Game.DigitImages[static_cast<std::size_t>(digit)]) << c.name << " place " << place;
        EXPECT_EQ(blits[i].x1, static_cast<int>(c.x + static_cast<float>(place) * c.step)) << c.name;
        EXPECT_EQ(blits[i].y1, 670) << c.name;
        EXPECT_EQ(blits[i].scale, 0.5) << c.name;
        EXPECT_EQ(blits[i].angle, 0.0) << c.name;
        EXPECT_TRUE(blits[i].transparent);
        EXPECT_FALSE(blits[i].flip);
        EXPECT_EQ(blits[i].activeBlend, BlendMode::Alpha);
        EXPECT_EQ(blits[i].activeBlendValue, 200);
    }
    // Each digit sets its blend and puts it back.
    const auto blends = backend->CurrentFrame().Calls(CallKind::SetBlend);
    ASSERT_EQ(blends.size(), 2 * digits.size());
    EXPECT_EQ(blends.back().blendMode, BlendMode::None);
}

INSTANTIATE_TEST_SUITE_P(Digits, DrawNumberTest, ::testing::ValuesIn(numberCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawNumberEdge, NegativeValueDrawsNothing)
{
    Game.Reset();
    auto* backend = new HeadlessBackend(1);
    PlatformUseBackend(std::unique_ptr<PlatformBackend>(backend));
    DrawNumber(-5, 50.0f, 0.0f, 0.0f, 1.0f, 255);
    EXPECT_TRUE(backend->CurrentFrame().calls.empty());
    PlatformUseBackend(nullptr);
}

}  // namespace
