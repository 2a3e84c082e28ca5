// Models and billboards in the 3D scene: one-sided lit faces, depth order,
// whole-model opacity, additive frames, batched draws of one model, the
// projection's extent at z = 0 and the camera's view direction.
#include "platform/sdl/GuiWindow.h"

#include <cmath>
#include <numbers>

namespace {

// Where a point of the plane z = 0 lands for the camera at (0, 0, -500):
// the plane shows 500 tan 30 degrees up and down, 16 : 9 of that across.
constexpr double halfHeight = 288.675;
constexpr double halfWidth = halfHeight * 1280.0 / 720.0;

int ScreenX(double x)
{
    return static_cast<int>(std::lround(640.0 + x * 640.0 / halfWidth));
}

int ScreenY(double y)
{
    return static_cast<int>(std::lround(360.0 - y * 360.0 / halfHeight));
}

constexpr Rgb black{0, 0, 0};
constexpr Rgb white{255, 255, 255};
constexpr Rgb blue{0, 0, 255};
constexpr Rgb red{255, 0, 0};

void DrawAt(int model, Vec3 position, Vec3 rotation = {}, Vec3 scale = {1, 1, 1})
{
    ModelPosition(model, position);
    ModelRotation(model, rotation);
    ModelScale(model, scale);
    ModelDraw(model);
}

}  // namespace

TEST_F(GuiTest, LitFrontFaceShowsAndItsBackIsCulled)
{
    // Red, diffuse 0.8, ambient 0.6: fully lit facing the light, ambient only away from it.
    const int quad = LoadModelFile(SdlFixture("front_quad.mqo"));
    ASSERT_NE(quad, -1);
    DrawAt(quad, {-200, 0, 0});
    DrawAt(quad, {200, 0, 0}, {0, static_cast<float>(std::numbers::pi), 0});
    DrawAt(quad, {0, -150, 0}, {static_cast<float>(std::numbers::pi), 0, 0});
    SetLightDirection({0, 0, -1});
    DrawAt(quad, {0, 150, 0});
    const FramePixels frame = Frame();
    EXPECT_TRUE(PixelIs(frame, ScreenX(-200), ScreenY(0), red));
    EXPECT_TRUE(PixelIs(frame, ScreenX(-200) + 55, ScreenY(0) - 55, red));
    EXPECT_TRUE(PixelIs(frame, ScreenX(-200) + 70, ScreenY(0), black));
    // Turned away about y or x: the camera sees its back, which is not drawn.
    EXPECT_TRUE(PixelIs(frame, ScreenX(200), ScreenY(0), black));
    EXPECT_TRUE(PixelIs(frame, ScreenX(0), ScreenY(-150), black));
    // Lit from behind: only the ambient part, 0.6 of the half-strength ambient light.
    EXPECT_TRUE(PixelIs(frame, ScreenX(0), ScreenY(150), {77, 0, 0}, 4));
}

TEST_F(GuiTest, TextureComesFromTheModelsFolderTheRightWayUp)
{
    // The quadrants picture on a 100-unit quad: red, green over blue, white.
    const int quad = LoadModelFile(SdlFixture("textured_quad.mqo"));
    ASSERT_NE(quad, -1);
    DrawAt(quad, {0, 0, 0});
    const FramePixels frame = Frame();
    EXPECT_TRUE(PixelIs(frame, ScreenX(-25), ScreenY(25), red));
    EXPECT_TRUE(PixelIs(frame, ScreenX(25), ScreenY(25), {0, 255, 0}));
    EXPECT_TRUE(PixelIs(frame, ScreenX(-25), ScreenY(-25), blue));
    EXPECT_TRUE(PixelIs(frame, ScreenX(25), ScreenY(-25), white));
}

TEST_F(GuiTest, NearerModelsHideFartherOnesWhateverTheOrder)
{
    const int red = LoadModelFile(SdlFixture("front_quad.mqo"));
    const int glow = LoadModelFile(SdlFixture("glow_quad.mqo"));
    ASSERT_NE(glow, -1);
    DrawAt(glow, {-200, 0, -100});
    DrawAt(red, {-200, 0, 0});
    DrawAt(red, {200, 0, 0});
    DrawAt(glow, {200, 0, 100});
    const FramePixels frame = Frame();
    EXPECT_TRUE(PixelIs(frame, ScreenX(-200), ScreenY(0), blue));
    EXPECT_TRUE(PixelIs(frame, ScreenX(200), ScreenY(0), ::red));
}

TEST_F(GuiTest, BackgroundBlitStaysBehindModelsAndHudBlitsGoOver)
{
    const int background = LoadImageFile(SdlFixture("white.png"));
    const int glow = LoadModelFile(SdlFixture("glow_quad.mqo"));
    const int hud = LoadImageFile(SdlFixture("quadrants.png"));
    BlitStretched(0, 0, 1280, 720, background, false);
    DrawAt(glow, {0, 0, 0});
    DrawAt(glow, {300, 0, 0});
    BlitStretched(ScreenX(300) - 20, ScreenY(0) - 20, ScreenX(300) + 20, ScreenY(0) + 20, hud, false);
    const FramePixels frame = Frame();
    EXPECT_TRUE(PixelIs(frame, 100, 100, white));
    EXPECT_TRUE(PixelIs(frame, ScreenX(0), ScreenY(0), blue));
    // The top left quarter of the picture over the second quad.
    EXPECT_TRUE(PixelIs(frame, ScreenX(300) - 10, ScreenY(0) - 10, red));
    EXPECT_TRUE(PixelIs(frame, ScreenX(300) + 30, ScreenY(0), blue));
}

TEST_F(GuiTest, ModelOpacityFadesTheWholeModelClamped)
{
    const int background = LoadImageFile(SdlFixture("white.png"));
    const int layers = LoadModelFile(SdlFixture("two_layers.mqo"));
    const int glow = LoadModelFile(SdlFixture("glow_quad.mqo"));
    ASSERT_NE(layers, -1);
    BlitStretched(0, 0, 1280, 720, background, false);
    // A blue front layer over a larger red one behind it, at half opacity:
    // the front blends with the background, the hidden back stays hidden.
    ModelOpacity(layers, 0.5f);
    DrawAt(layers, {-300, 0, 0});
    ModelOpacity(glow, 7.0f);
    DrawAt(glow, {0, 0, 0});
    ModelOpacity(glow, -0.4f);
    DrawAt(glow, {300, 0, 0});
    ModelOpacity(glow, 1.0f);
    const FramePixels frame = Frame();
    EXPECT_TRUE(PixelIs(frame, ScreenX(-300), ScreenY(0), {128, 128, 255}, 4));
    EXPECT_TRUE(PixelIs(frame, ScreenX(-300) + 80, ScreenY(0), {255, 128, 128}, 4));
    EXPECT_TRUE(PixelIs(frame, ScreenX(0), ScreenY(0), blue));
    EXPECT_TRUE(PixelIs(frame, ScreenX(300), ScreenY(0), white));
}

TEST_F(GuiTest, AdditiveFrameBrightensWhatIsBehind)
{
    // Left half of the screen red, right half green.
    const int halves = LoadImageFile(SdlFixture("halves.png"));
    const int glow = LoadModelFile(SdlFixture("glow_quad.mqo"));
    const int plain = LoadModelFile(SdlFixture("glow_quad.mqo"));
    BlitStretched(0, 0, 1280, 720, halves, false);
    ModelFrameBlend(glow, 0, ModelBlend::Additive);
    DrawAt(glow, {-300, 100, 0});
    DrawAt(glow, {300, 100, 0});
    DrawAt(plain, {-300, -100, 0});
    const FramePixels frame = Frame();
    EXPECT_TRUE(PixelIs(frame, ScreenX(-300), ScreenY(100), {255, 0, 255}));
    EXPECT_TRUE(PixelIs(frame, ScreenX(300), ScreenY(100), {0, 255, 255}));
    EXPECT_TRUE(PixelIs(frame, ScreenX(-300), ScreenY(-100), blue));
}

TEST_F(GuiTest, RepeatedDrawsOfOneModelEachKeepTheirTransform)
{
    const int glow = LoadModelFile(SdlFixture("glow_quad.mqo"));
    const int red = LoadModelFile(SdlFixture("front_quad.mqo"));
    for (int i = 0; i < 200; ++i) DrawAt(glow, {-450.0f + i * 4.5f, -200, 0}, {}, {0.03f, 0.03f, 1});
    DrawAt(glow, {-300, 100, 0}, {0, 0, static_cast<float>(std::numbers::pi / 4)});
    DrawAt(glow, {0, 100, 0}, {}, {0.5f, 2.0f, 1});
    DrawAt(red, {300, 100, 0});
    DrawAt(glow, {300, 100, -10}, {}, {0.5f, 0.5f, 1});
    const FramePixels frame = Frame();
    for (int i = 0; i < 200; i += 37) EXPECT_TRUE(PixelIs(frame, ScreenX(-450.0 + i * 4.5), ScreenY(-200), blue)) << i;
    // Turned 45 degrees: its corner now points straight up, past the unturned edge.
    EXPECT_TRUE(PixelIs(frame, ScreenX(-300), ScreenY(100 + 65), blue));
    EXPECT_TRUE(PixelIs(frame, ScreenX(-300 + 45), ScreenY(100 + 45), black));
    // Squeezed across, stretched up.
    EXPECT_TRUE(PixelIs(frame, ScreenX(0), ScreenY(190), blue));
    EXPECT_TRUE(PixelIs(frame, ScreenX(35), ScreenY(100), black));
    // A draw of another model in between does not lose the batch's order.
    EXPECT_TRUE(PixelIs(frame, ScreenX(300), ScreenY(100), blue));
    EXPECT_TRUE(PixelIs(frame, ScreenX(340), ScreenY(100), ::red));
}

TEST_F(GuiTest, PlaneAtZeroShowsAbout513AcrossAnd289Up)
{
    const int glow = LoadModelFile(SdlFixture("glow_quad.mqo"));
    const Vec3 dot{0.1f, 0.1f, 1};   // 10 units square
    DrawAt(glow, {505, 0, 0}, {}, dot);
    DrawAt(glow, {-505, 0, 0}, {}, dot);
    DrawAt(glow, {0, 280, 0}, {}, dot);
    DrawAt(glow, {0, -280, 0}, {}, dot);
    DrawAt(glow, {530, 100, 0}, {}, dot);
    DrawAt(glow, {100, 300, 0}, {}, dot);
    const FramePixels frame = Frame();
    EXPECT_TRUE(PixelIs(frame, 1270, 360, blue));
    EXPECT_TRUE(PixelIs(frame, 9, 360, blue));
    EXPECT_TRUE(PixelIs(frame, 640, 7, blue));
    EXPECT_TRUE(PixelIs(frame, 640, 712, blue));
    EXPECT_TRUE(PixelIs(frame, 1257, 360, black));
    EXPECT_TRUE(PixelIs(frame, 640, 20, black));
    // Just beyond the edges: nothing of them shows.
    EXPECT_TRUE(PixelIs(frame, 1279, ScreenY(100), black));
    EXPECT_TRUE(PixelIs(frame, ScreenX(100), 0, black));
}

TEST_F(GuiTest, BillboardHasItsWidthInWorldUnitsAndItsAnchor)
{
    const int picture = LoadImageFile(SdlFixture("white.png"));
    const int halves = LoadImageFile(SdlFixture("halves.png"));
    // 200 units wide at z = 0: 249 pixels, centred.
    BlitBillboard({-250, 0, 0}, 0.5f, 0.5f, 200, 0, picture, true, false);
    // Anchored at its top left corner: it hangs right and down from the point.
    BlitBillboard({200, 0, 0}, 0.0f, 0.0f, 200, 0, halves, true, false);
    const FramePixels frame = Frame();
    const int cx = ScreenX(-250), cy = ScreenY(0);
    EXPECT_TRUE(PixelIs(frame, cx, cy, white));
    EXPECT_TRUE(PixelIs(frame, cx + 120, cy + 120, white));
    EXPECT_TRUE(PixelIs(frame, cx - 120, cy - 120, white));
    EXPECT_TRUE(PixelIs(frame, cx + 130, cy, black));
    EXPECT_TRUE(PixelIs(frame, cx, cy - 130, black));
    // 200 x 100 units: red left half, green right half.
    const int ax = ScreenX(200), ay = ScreenY(0);
    EXPECT_TRUE(PixelIs(frame, ax + 10, ay + 10, red));
    EXPECT_TRUE(PixelIs(frame, ax + 240, ay + 115, {0, 255, 0}));
    EXPECT_TRUE(PixelIs(frame, ax - 10, ay + 10, black));
    EXPECT_TRUE(PixelIs(frame, ax + 10, ay - 10, black));
    EXPECT_TRUE(PixelIs(frame, ax + 10, ay + 130, black));
}

TEST_F(GuiTest, BillboardIsHiddenBehindNearerModels)
{
    const int picture = LoadImageFile(SdlFixture("white.png"));
    const int glow = LoadModelFile(SdlFixture("glow_quad.mqo"));
    DrawAt(glow, {0, 0, -100});
    BlitBillboard({0, 0, 0}, 0.5f, 0.5f, 300, 0, picture, true, false);
    const FramePixels frame = Frame();
    EXPECT_TRUE(PixelIs(frame, 640, 360, blue));
    EXPECT_TRUE(PixelIs(frame, 640 + 150, 360, white));
}

TEST_F(GuiTest, CameraLooksAlongItsViewDirection)
{
    const int picture = LoadImageFile(SdlFixture("halves.png"));
    // Horizontal a quarter turn: looking along +x.
    CameraPlace({0, 0, 0}, 0, static_cast<float>(std::numbers::pi / 2), 0);
    BlitBillboard({500, 0, 0}, 0.5f, 0.5f, 100, 0, picture, true, false);
    BlitBillboard({0, 0, 500}, 0.5f, 0.5f, 100, 0, picture, true, false);
    FramePixels frame = Frame();
    EXPECT_TRUE(PixelIs(frame, 620, 360, red));
    EXPECT_TRUE(PixelIs(frame, 660, 360, {0, 255, 0}));

    // Vertical a quarter turn: looking down (-y), with +z up the screen; a
    // half-turn twist rolls the picture upside down.
    const int glow = LoadModelFile(SdlFixture("glow_quad.mqo"));
    const Vec3 facingUp{static_cast<float>(std::numbers::pi / 2), 0, 0};
    const Vec3 small{0.2f, 0.2f, 1};
    for (const float twist : {0.0f, static_cast<float>(std::numbers::pi)}) {
        ClearDrawTarget();
        CameraPlace({0, 0, 0}, static_cast<float>(std::numbers::pi / 2), 0, twist);
        DrawAt(glow, {150, -500, 0}, facingUp, small);
        DrawAt(glow, {0, -500, 150}, facingUp, small);
        frame = Frame();
        const int side = twist == 0.0f ? 1 : -1;
        EXPECT_TRUE(PixelIs(frame, ScreenX(side * 150), 360, blue)) << "twist " << twist;
        EXPECT_TRUE(PixelIs(frame, ScreenX(-side * 150), 360, black)) << "twist " << twist;
        EXPECT_TRUE(PixelIs(frame, 640, ScreenY(side * 150), blue)) << "twist " << twist;
        EXPECT_TRUE(PixelIs(frame, 640, ScreenY(-side * 150), black)) << "twist " << twist;
    }
}
