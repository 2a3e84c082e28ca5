// Pictures on the screen: blend modes and their clamping, stretched and
// rotated blits, grid cells and the pictures' own transparency, read back
// from the real window.
#include "platform/sdl/GuiWindow.h"

#include <cmath>
#include <numbers>

namespace {

// A white square of the given grey level over black (0: nothing).
void GreyBackground(int level)
{
    // Loaded on the first call and kept for the cases that follow.
    static const int white = LoadImageFile(SdlFixture("white.png"));
    if (level <= 0) return;
    // White at alpha level/255 over black gives that grey: 100 gives 100. The blend stays on Alpha
    // afterwards, so the caller must set its own.
    SetBlend(BlendMode::Alpha, level);
    BlitStretched(0, 0, 100, 100, white, true);
}

struct BlendCase {
    const char* name;
    int background;         // grey level under the picture
    BlendMode mode;
    int value;
    int expected;           // grey level after drawing white over it
};

// Alpha mixes towards white by value/255: 100 + 155 * 64 / 255 is about 139. Add sums and stops at
// 255: 100 + 64 = 164, while 200 + 200 saturates. Alpha values outside 0 to 255 act as the nearest
// end, so 300 covers fully and -40 leaves the 100 beneath.
const BlendCase blendCases[] = {
    {"AlphaHalfOverBlack", 0, BlendMode::Alpha, 128, 128},
    {"AlphaOverGrey", 100, BlendMode::Alpha, 64, 139},
    {"AlphaAboveRangeIsOpaque", 0, BlendMode::Alpha, 300, 255},
    {"AlphaBelowRangeIsInvisible", 100, BlendMode::Alpha, -40, 100},
    {"AddOverGrey", 100, BlendMode::Add, 64, 164},
    {"AddSaturates", 200, BlendMode::Add, 200, 255},
    {"NoneIsOpaque", 100, BlendMode::None, 0, 255},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BlendCase; without it a failing case prints as raw bytes.
void PrintTo(const BlendCase& c, std::ostream* out)
{
    *out << c.name;
}

class BlendModes : public GuiTest, public ::testing::WithParamInterface<BlendCase> {};

}  // namespace

TEST_P(BlendModes, WhiteOverGrey)
{
    const BlendCase& c = GetParam();
    const int white = LoadImageFile(SdlFixture("white.png"));
    ASSERT_NE(white, -1);
    GreyBackground(c.background);
    // Must come after GreyBackground, which leaves its own blend set.
    SetBlend(c.mode, c.value);
    BlitStretched(0, 0, 100, 100, white, true);
    SetBlend(BlendMode::None, 0);
    const FramePixels frame = Frame();
    EXPECT_TRUE(PixelIs(frame, 50, 50, {c.expected, c.expected, c.expected}, 3)) << c.name;
}

// Test names may hold only letters, digits and underscores and must be unique, so the names in the
// table have to keep to that.
INSTANTIATE_TEST_SUITE_P(Blits, BlendModes, ::testing::ValuesIn(blendCases),
                         [](const ::testing::TestParamInfo<BlendCase>& info) { return info.param.name; });

TEST_F(GuiTest, StretchedBlitFillsItsRectangle)
{
    const int picture = LoadImageFile(SdlFixture("quadrants.png"));
    ASSERT_NE(picture, -1);
    // The 200 x 200 rectangle splits at (200, 200), one colour to a quarter. The later checks sit
    // just inside two opposite corners and two pixels outside the left and bottom edges.
    BlitStretched(100, 100, 300, 300, picture, true);
    const FramePixels frame = Frame();
    EXPECT_TRUE(PixelIs(frame, 150, 150, {255, 0, 0}));
    EXPECT_TRUE(PixelIs(frame, 250, 150, {0, 255, 0}));
    EXPECT_TRUE(PixelIs(frame, 150, 250, {0, 0, 255}));
    EXPECT_TRUE(PixelIs(frame, 250, 250, {255, 255, 255}));
    EXPECT_TRUE(PixelIs(frame, 101, 101, {255, 0, 0}));
    EXPECT_TRUE(PixelIs(frame, 298, 298, {255, 255, 255}));
    EXPECT_TRUE(PixelIs(frame, 98, 150, {0, 0, 0}));
    EXPECT_TRUE(PixelIs(frame, 250, 302, {0, 0, 0}));
}

TEST_F(GuiTest, RotatedBlitIsCentredScaledAndTurnedClockwise)
{
    // 100 x 50: red left half, green right half.
    const int picture = LoadImageFile(SdlFixture("halves.png"));
    ASSERT_NE(picture, -1);
    // The point is the picture's centre: 100 x 50 around (300, 360) covers x 250 to 350 and y 335
    // to 385, so x = 355 and y = 390 fall just outside.
    BlitRotated(300, 360, 1.0, 0.0, picture, true, false);
    // The angle is in radians. Doubled to 200 x 100 and then turned, the picture covers x 590 to
    // 690 and y 260 to 460, which puts x = 580 and y = 470 outside.
    BlitRotated(640, 360, 2.0, std::numbers::pi / 2, picture, true, false);
    BlitRotated(1000, 360, 2.0, std::numbers::pi / 2, picture, true, true);
    const FramePixels frame = Frame();
    // Unturned, at its own size around the point.
    EXPECT_TRUE(PixelIs(frame, 260, 340, {255, 0, 0}));
    EXPECT_TRUE(PixelIs(frame, 345, 380, {0, 255, 0}));
    EXPECT_TRUE(PixelIs(frame, 355, 360, {0, 0, 0}));
    EXPECT_TRUE(PixelIs(frame, 300, 390, {0, 0, 0}));
    // Doubled and turned a quarter clockwise: 100 wide, 200 high, red on top.
    EXPECT_TRUE(PixelIs(frame, 640, 280, {255, 0, 0}));
    EXPECT_TRUE(PixelIs(frame, 680, 450, {0, 255, 0}));
    EXPECT_TRUE(PixelIs(frame, 640, 470, {0, 0, 0}));
    EXPECT_TRUE(PixelIs(frame, 580, 360, {0, 0, 0}));
    // Flipped before turning: green on top.
    EXPECT_TRUE(PixelIs(frame, 1000, 280, {0, 255, 0}));
    EXPECT_TRUE(PixelIs(frame, 1000, 440, {255, 0, 0}));
}

TEST_F(GuiTest, GridCellsRunLeftToRightThenTopToBottom)
{
    int cells[8];
    // Eight cells in 4 columns and 2 rows, each 8 x 8 pixels. The colours below follow the order
    // in which the handles are filled: the top row first.
    ASSERT_EQ(LoadImageGrid(SdlFixture("cells.png"), 8, 4, 2, 8, 8, cells), 0);
    const Rgb colours[8] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},     {255, 255, 0},
                            {255, 0, 255}, {0, 255, 255}, {255, 255, 255}, {128, 64, 32}};
    // Each cell is enlarged five times, to 40 pixels, with 20 black pixels between; cell 3 covers
    // x 180 to 220. At that scale a filter that read past the cell's edge would tint the outermost
    // pixels, which the edge checks look at.
    for (int i = 0; i < 8; ++i) BlitStretched(i * 60, 0, i * 60 + 40, 40, cells[i], true);
    const FramePixels frame = Frame();
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(PixelIs(frame, i * 60 + 20, 20, colours[i])) << "cell " << i;
        // Cut cleanly: the neighbouring cell's colour does not bleed in at the edge.
        EXPECT_TRUE(PixelIs(frame, i * 60 + 1, 20, colours[i], 10)) << "cell " << i;
        EXPECT_TRUE(PixelIs(frame, i * 60 + 38, 20, colours[i], 10)) << "cell " << i;
    }
}

TEST_F(GuiTest, GridLargerThanThePictureFailsWholly)
{
    // Filled with a value that is not -1, so the loop below proves that the failed call wrote
    // every entry.
    int cells[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    // Four columns of 9 need 36 pixels across, where cells of 8 need 32.
    EXPECT_EQ(LoadImageGrid(SdlFixture("cells.png"), 8, 4, 2, 9, 8, cells), -1);
    for (const int cell : cells) EXPECT_EQ(cell, -1);
    EXPECT_EQ(LoadImageGrid(SdlFixture("missing.png"), 2, 2, 1, 8, 8, cells), -1);
    EXPECT_EQ(LoadImageFile(SdlFixture("missing.png")), -1);
}

TEST_F(GuiTest, TransparentBlitsUseThePicturesAlpha)
{
    // Left half opaque green, right half clear (blue underneath the alpha).
    const int picture = LoadImageFile(SdlFixture("half_clear.png"));
    const int white = LoadImageFile(SdlFixture("white.png"));
    ASSERT_NE(picture, -1);
    // White behind the first picture tells see-through pixels apart from the cleared black screen.
    BlitStretched(0, 0, 400, 200, white, true);
    BlitStretched(0, 0, 200, 200, picture, true);
    // With the last argument false the alpha is ignored, so the blue under the clear half shows at
    // x = 360, where the first blit let white through at x = 160.
    BlitStretched(200, 0, 400, 200, picture, false);
    const FramePixels frame = Frame();
    EXPECT_TRUE(PixelIs(frame, 40, 100, {0, 255, 0}));
    EXPECT_TRUE(PixelIs(frame, 160, 100, {255, 255, 255}));
    EXPECT_TRUE(PixelIs(frame, 240, 100, {0, 255, 0}));
    EXPECT_TRUE(PixelIs(frame, 360, 100, {0, 0, 255}));
}

TEST_F(GuiTest, BadHandlesDrawNothing)
{
    const int model = LoadModelFile(SdlFixture("front_quad.mqo"));
    BlitStretched(0, 0, 1280, 720, -1, false);
    // A live handle of the wrong kind must be refused just like -1; ModelDraw gets the reverse
    // case below.
    BlitStretched(0, 0, 1280, 720, model, false);
    BlitRotated(640, 360, 1.0, 0.0, 123456, false, false);
    ModelDraw(-1);
    ModelDraw(LoadImageFile(SdlFixture("white.png")));
    const FramePixels frame = Frame();
    // Zero tolerance: even a faint trace over the cleared black fails.
    EXPECT_TRUE(PixelIs(frame, 640, 360, {0, 0, 0}, 0));
}

TEST_F(GuiTest, ResizedWindowShowsTheScreenLetterboxed)
{
    SDL_Window* window = SdlTestAccess::Window(*backend);
    const int white = LoadImageFile(SdlFixture("white.png"));
    // Wider than 16 : 9: bars left and right. Taller: bars above and below.
    struct Size { int width, height; int barX, barY; };
    // The bars follow from fitting 16 : 9 into the window. At 1600 x 720 the picture is 1280 wide,
    // leaving (1600 - 1280) / 2 = 160 each side; at 640 x 480 it is 360 high, leaving (480 - 360)
    // / 2 = 60 above and below.
    for (const Size size : {Size{1600, 720, 160, 0}, Size{640, 480, 0, 60}}) {
        SDL_SetWindowSize(window, size.width, size.height);
        // A resize may take effect later, so this polls for up to about half a second. Running out
        // of tries is caught by the size assertions below.
        for (int i = 0; i < 50; ++i) {
            PumpMessages();
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            if (w == size.width && h == size.height) break;
            SDL_Delay(10);
        }
        ClearDrawTarget();
        // Drawing still uses 1280 x 720 coordinates whatever the window's size; the checks use
        // window pixels.
        BlitStretched(0, 0, 1280, 720, white, false);
        const FramePixels frame = SdlTestAccess::ReadWindow(*backend);
        ASSERT_EQ(frame.width, size.width);
        ASSERT_EQ(frame.height, size.height);
        EXPECT_TRUE(PixelIs(frame, size.width / 2, size.height / 2, {255, 255, 255}));
        if (size.barX > 0) {
            EXPECT_TRUE(PixelIs(frame, size.barX / 2, size.height / 2, {0, 0, 0}));
            EXPECT_TRUE(PixelIs(frame, size.width - size.barX / 2, size.height / 2, {0, 0, 0}));
            // Two pixels past the bar the picture must already show, which pins the bar's width
            // and not just its presence.
            EXPECT_TRUE(PixelIs(frame, size.barX + 2, size.height / 2, {255, 255, 255}));
        } else {
            EXPECT_TRUE(PixelIs(frame, size.width / 2, size.barY / 2, {0, 0, 0}));
            EXPECT_TRUE(PixelIs(frame, size.width / 2, size.height - size.barY / 2, {0, 0, 0}));
            EXPECT_TRUE(PixelIs(frame, size.width / 2, size.barY + 2, {255, 255, 255}));
        }
    }
    // The window is shared by the program's GUI tests, so its size is put back and waited for
    // before the next one draws.
    SDL_SetWindowSize(window, 1280, 720);
    for (int i = 0; i < 50; ++i) {
        PumpMessages();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        if (w == 1280 && h == 720) break;
        SDL_Delay(10);
    }
}
