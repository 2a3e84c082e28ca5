// Text in the default font: the play scene's Japanese caption must come out
// as real glyphs in its colour, not as empty boxes, and its English one must
// fit on screen where the game draws it.
#include "platform/sdl/GuiWindow.h"

namespace {

constexpr Colour yellow{255, 226, 0};

// Pixels in the rectangle that are close to the colour.
int CountColour(const FramePixels& frame, int x1, int y1, int x2, int y2, Rgb colour)
{
    int count = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            const Rgb p = PixelAt(frame, x, y);
            if (std::abs(p.r - colour.r) < 20 && std::abs(p.g - colour.g) < 20 && std::abs(p.b - colour.b) < 20)
                ++count;
        }
    return count;
}

// Pixels that differ between two equal-sized rectangles.
int Differences(const FramePixels& frame, int ax, int bx, int y, int width, int height)
{
    int count = 0;
    for (int dy = 0; dy < height; ++dy)
        for (int dx = 0; dx < width; ++dx) {
            const Rgb a = PixelAt(frame, ax + dx, y + dy), b = PixelAt(frame, bx + dx, y + dy);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++count;
        }
    return count;
}

}  // namespace

TEST_F(GuiTest, JapaneseCaptionIsDrawnInGlyphs)
{
    SetBlend(BlendMode::Alpha, 255);
    SetTextSize(50);
    DrawTextLine(700, 570, "残りステージ", yellow);
    // Each kana and kanji on its own, to compare their shapes.
    DrawTextLine(100, 100, "残", yellow);
    DrawTextLine(200, 100, "ス", yellow);
    DrawTextLine(300, 100, "り", yellow);
    SetTextSize(20);
    SetBlend(BlendMode::None, 0);
    const FramePixels frame = Frame();

    // The caption: a fair share of its box is in its colour, nothing outside it.
    const int captionPixels = CountColour(frame, 700, 560, 1100, 640, {255, 226, 0});
    EXPECT_GT(captionPixels, 1500);
    EXPECT_EQ(CountColour(frame, 700, 480, 1100, 555, {255, 226, 0}), 0);
    // Real glyphs: three different characters make three different shapes
    // (a missing glyph would draw the same box for each).
    EXPECT_GT(Differences(frame, 100, 200, 100, 60, 70), 200);
    EXPECT_GT(Differences(frame, 100, 300, 100, 60, 70), 200);
    EXPECT_GT(Differences(frame, 200, 300, 100, 60, 70), 200);
    // The kanji has many more strokes than the kana.
    EXPECT_GT(CountColour(frame, 100, 100, 160, 170, {255, 226, 0}),
              CountColour(frame, 200, 100, 260, 170, {255, 226, 0}));
}

TEST_F(GuiTest, EnglishCaptionFitsOnScreenBesideTheCounter)
{
    // Where and how large the play scene draws its caption.
    SetBlend(BlendMode::Alpha, 255);
    SetTextSize(50);
    DrawTextLine(960, 570, "Stages Left", yellow);
    SetTextSize(20);
    SetBlend(BlendMode::None, 0);
    const FramePixels frame = Frame();

    EXPECT_GT(CountColour(frame, 960, 560, 1280, 640, {255, 226, 0}), 1000);
    // Its last letter ends short of the screen's right edge, not cut by it.
    EXPECT_GT(CountColour(frame, 1180, 560, 1260, 640, {255, 226, 0}), 100);
    EXPECT_EQ(CountColour(frame, 1265, 540, 1280, 660, {255, 226, 0}), 0);
}

TEST_F(GuiTest, TextFollowsTheBlendAndItsEdge)
{
    SetTextSize(40);
    SetBlend(BlendMode::Alpha, 0);
    DrawTextLine(100, 300, "■", Colour{255, 255, 255});
    SetBlend(BlendMode::None, 0);
    DrawTextLine(400, 300, "■", Colour{255, 255, 255}, Colour{255, 0, 0});
    const FramePixels frame = Frame();
    // Invisible at alpha 0.
    EXPECT_EQ(CountColour(frame, 90, 290, 160, 360, {255, 255, 255}), 0);
    // White square with a red edge around it.
    EXPECT_GT(CountColour(frame, 390, 290, 460, 360, {255, 255, 255}), 400);
    EXPECT_GT(CountColour(frame, 390, 290, 460, 360, {255, 0, 0}), 40);
}
