// The rail's layer: a thousand additive pieces drawn through the layer kept
// between frames look as drawing every piece each frame does, with models in
// front of and behind the rail, through fades of the screen and of the models,
// while the rail grows, and in a resized (letterboxed) window.
#include "platform/sdl/GuiWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int pieceCount = 1000;

// A stroke that winds and crosses itself, a few units a piece, as a long rail does.
Vec3 Piece(int i)
{
    const float t = static_cast<float>(i) * 0.012f;
    return {-380.0f + 760.0f * (0.5f + 0.5f * std::sin(t * 0.9f - 1.5708f)), 230.0f * std::sin(t * 2.3f), 0.0f};
}

// A stroke held against the field's top edge while it creeps right: every
// frame moves the head up to 3 units past y = 280 and pulls it back, so the
// pieces crowd a narrow strip, as a rail pushed against an edge does.
Vec3 CrowdedPiece(int i)
{
    return {-100.0f + 0.2f * static_cast<float>(i), 280.0f + 3.0f * static_cast<float>(i % 2), 0.0f};
}

using Stroke = Vec3 (*)(int);

struct Scene {
    int background = -1, solid = -1, rail = -1;
};

struct Look {
    const char* name;
    int screenAlpha;        // the background's blend, as PlayAlpha fades it
    float modelOpacity;     // ModelOpacity of every model
};

void ResizeWindow(SdlBackend& backend, int width, int height)
{
    SDL_Window* window = SdlTestAccess::Window(backend);
    SDL_SetWindowSize(window, width, height);
    for (int i = 0; i < 50; ++i) {
        PumpMessages();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        if (w == width && h == height) break;
        SDL_Delay(10);
    }
}

// One play-like frame: background, a solid model in front of the rail and one
// behind it, the first `pieces` rail pieces, and a solid model drawn after them.
void DrawFrame(const Scene& s, const Look& look, int pieces, Stroke stroke = Piece)
{
    ClearDrawTarget();
    for (const int model : {s.solid, s.rail}) ModelOpacity(model, look.modelOpacity);
    SetBlend(BlendMode::Alpha, look.screenAlpha);
    BlitStretched(0, 0, 1280, 720, s.background, true);
    SetBlend(BlendMode::None, 0);
    for (const Vec3 at : {Vec3{-150, 120, -40}, Vec3{150, -100, 40}}) {
        ModelPosition(s.solid, at);
        ModelDraw(s.solid);
    }
    for (int i = 0; i < pieces; ++i) {
        ModelPosition(s.rail, stroke(i));
        ModelRotation(s.rail, {0, 0, 0});
        ModelScale(s.rail, {1, 1, 1});
        ModelDraw(s.rail);
    }
    ModelPosition(s.solid, {300, 150, -10});
    ModelDraw(s.solid);
}

class AdditiveLayerTest : public GuiTest, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (HasFatalFailure()) return;
        scene.background = LoadImageFile(SdlFixture("quadrants.png"));
        scene.solid = LoadModelFile(SdlFixture("front_quad.mqo"));
        scene.rail = LoadModelFile(SdlFixture("rail_diamond.mqo"));
        ASSERT_NE(scene.rail, -1);
        ModelFrameBlend(scene.rail, 0, ModelBlend::Additive);
    }
    void TearDown() override
    {
        SdlTestAccess::UseAdditiveLayer(*backend, LayerUse::WhenCrowded);
        for (const int model : {scene.solid, scene.rail}) ModelOpacity(model, 1.0f);
    }

    // The rail drawn piece by piece, then through the layer grown over several
    // frames: every channel of every pixel of the window alike, within rounding.
    // The winding stroke is not crowded enough for the game to use the layer:
    // it is compared with the layer always on; the crowded one the game's way.
    void ExpectLayerMatchesPieceByPiece(const Look& look, Stroke stroke = Piece, LayerUse use = LayerUse::Always)
    {
        SdlTestAccess::UseAdditiveLayer(*backend, LayerUse::Never);
        DrawFrame(scene, look, 0, stroke);
        const FramePixels railless = SdlTestAccess::ReadWindow(*backend);
        DrawFrame(scene, look, pieceCount, stroke);
        const FramePixels expected = SdlTestAccess::ReadWindow(*backend);

        SdlTestAccess::UseAdditiveLayer(*backend, use);
        for (int pieces = 0; pieces <= pieceCount; pieces += 250) {
            DrawFrame(scene, look, pieces, stroke);
            SdlTestAccess::PresentUnpaced(*backend);
        }
        DrawFrame(scene, look, pieceCount, stroke);
        const FramePixels layered = SdlTestAccess::ReadWindow(*backend);

        ASSERT_EQ(layered.width, expected.width);
        ASSERT_EQ(layered.height, expected.height);
        int largest = 0;
        long off = 0;
        long lit = 0;
        for (int y = 0; y < expected.height; ++y) {
            for (int x = 0; x < expected.width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const int difference = std::abs(expected.At(x, y)[c] - layered.At(x, y)[c]);
                    largest = std::max(largest, difference);
                    if (difference > 2) ++off;
                }
                if (std::abs(expected.At(x, y)[1] - railless.At(x, y)[1]) > 10) ++lit;
            }
        }
        EXPECT_GT(lit, stroke == Piece ? 5000 : 500) << look.name << ": the rail shows";
        // Drawing piece by piece rounds every piece's light to whole levels, the
        // layer only the sum: where many faint pieces cross, a few levels apart.
        EXPECT_LE(largest, 8) << look.name;
        EXPECT_LE(off, 1000) << look.name << ": channels more than 2 levels apart";
    }

    Scene scene;
};

}  // namespace

TEST_P(AdditiveLayerTest, LooksAsDrawingEveryPiece)
{
    ExpectLayerMatchesPieceByPiece(GetParam());
}

TEST_P(AdditiveLayerTest, LooksAsDrawingEveryPieceInAResizedWindow)
{
    ResizeWindow(*backend, 1000, 700);
    ExpectLayerMatchesPieceByPiece(GetParam());
    ResizeWindow(*backend, 1280, 720);
}

INSTANTIATE_TEST_SUITE_P(Fades, AdditiveLayerTest,
                         ::testing::Values(Look{"full", 255, 1.0f}, Look{"fading", 120, 0.6f},
                                           Look{"almost gone", 20, 0.08f}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

class CrowdedRailTest : public AdditiveLayerTest {};

// A crowded rail is what the game draws through its layer. Where some thirty
// faint pieces overlap in a deep fade, drawing piece by piece loses up to half
// a level to rounding at every piece, so the comparison stops at a fade of 0.6.
TEST_F(CrowdedRailTest, LooksAsDrawingEveryPieceTheGamesWay)
{
    for (const Look& look : {Look{"full", 255, 1.0f}, Look{"fading", 120, 0.6f}})
        ExpectLayerMatchesPieceByPiece(look, CrowdedPiece, LayerUse::WhenCrowded);
}

// The end of loading draws through the layer once and lets its storage go: a
// rail that crowds the field afterwards gets a layer of its own, the same look.
TEST_F(CrowdedRailTest, LooksTheSameAfterTheEndOfLoadingWarmUp)
{
    SdlTestAccess::WarmRenderer(*backend);
    ExpectLayerMatchesPieceByPiece(Look{"full", 255, 1.0f}, CrowdedPiece, LayerUse::WhenCrowded);
}
