// The loading screen's hand-over: a started thread gets the GL context and
// draws and presents while the main thread loads a sound, a picture and a
// model; waiting for it brings the context back, and what was loaded
// meanwhile draws. Run under ThreadSanitizer as well (see the report).
#include "platform/sdl/GuiWindow.h"

#include <atomic>

namespace {

std::atomic<bool> loadingDone{false};
std::atomic<int> framesPresented{0};
std::atomic<bool> threadHeldContext{false};
int logo = -1;
FramePixels seenByThread;

int DrawWhileLoading()
{
    SdlBackend* backend = GuiBackend();
    threadHeldContext = SdlTestAccess::HoldsContext(*backend);
    while (!loadingDone || framesPresented < 5) {
        ClearDrawTarget();
        SetBlend(BlendMode::Alpha, 255);
        BlitRotated(640, 360, 50.0, 0.0, logo, true, false);
        SetBlend(BlendMode::None, 0);
        if (framesPresented == 2) seenByThread = SdlTestAccess::ReadFrame(*backend);
        PresentFrame();
        ++framesPresented;
    }
    return 0;
}

}  // namespace

TEST_F(GuiTest, StartedThreadDrawsWhileTheMainThreadLoads)
{
    logo = LoadImageFile(SdlFixture("quadrants.png"));
    ASSERT_NE(logo, -1);
    const ThreadHandle thread = ThreadStart(DrawWhileLoading);
    ASSERT_NE(thread, 0);
    EXPECT_FALSE(SdlTestAccess::HoldsContext(*backend));

    const int sound = LoadSoundFile(SdlFixture("tone.wav"), 3);
    const int picture = LoadImageFile(SdlFixture("halves.png"));
    const int model = LoadModelFile(SdlFixture("glow_quad.mqo"));
    // Drawing is the other thread's business now: from here it does nothing.
    BlitStretched(0, 0, 1280, 720, picture, false);
    loadingDone = true;
    ThreadWait(thread);
    ThreadClose(thread);

    EXPECT_TRUE(threadHeldContext);
    EXPECT_TRUE(SdlTestAccess::HoldsContext(*backend));
    EXPECT_GE(framesPresented.load(), 5);
    ASSERT_EQ(seenByThread.width, 1280);
    EXPECT_TRUE(PixelIs(seenByThread, 600, 320, {255, 0, 0}));
    EXPECT_TRUE(PixelIs(seenByThread, 680, 400, {255, 255, 255}));

    EXPECT_NE(sound, -1);
    ClearDrawTarget();
    BlitStretched(0, 0, 200, 100, picture, true);
    ModelPosition(model, {0, 0, 0});
    ModelDraw(model);
    const FramePixels frame = Frame();
    EXPECT_TRUE(PixelIs(frame, 50, 50, {255, 0, 0}));
    EXPECT_TRUE(PixelIs(frame, 150, 50, {0, 255, 0}));
    EXPECT_TRUE(PixelIs(frame, 640, 360, {0, 0, 255}));
}

// Waiting for the thread also readies what was loaded meanwhile (on the GPU,
// every shader run once), and that leaves no trace: the frame is black, and a
// model keeps the place and opacity the game gave it while loading.
TEST_F(GuiTest, WaitingForTheThreadReadiesWhatWasLoadedAndShowsNothing)
{
    loadingDone = false;
    framesPresented = 0;
    logo = LoadImageFile(SdlFixture("quadrants.png"));
    const ThreadHandle thread = ThreadStart(DrawWhileLoading);
    ASSERT_NE(thread, 0);
    const int model = LoadModelFile(SdlFixture("front_quad.mqo"));
    ASSERT_NE(model, -1);
    ASSERT_NE(LoadImageFile(SdlFixture("halves.png")), -1);
    ModelPosition(model, {300, 0, 0});
    ModelOpacity(model, 1.0f);
    loadingDone = true;
    ThreadWait(thread);
    ThreadClose(thread);

    const FramePixels ready = Frame();
    ASSERT_EQ(ready.width, 1280);
    long lit = 0;
    for (int y = 0; y < ready.height; ++y) {
        for (int x = 0; x < ready.width; ++x) {
            const Rgb c = PixelAt(ready, x, y);
            if (c.r != 0 || c.g != 0 || c.b != 0) ++lit;
        }
    }
    EXPECT_EQ(lit, 0) << "pixels left lit after the wait";

    ModelDraw(model);
    const FramePixels drawn = Frame();
    // 300 units right of the centre, at 1280 / 1026 pixels a unit on the plane z = 0.
    EXPECT_GT(PixelAt(drawn, 1014, 360).r, 100);
    EXPECT_TRUE(PixelIs(drawn, 640, 360, {0, 0, 0}));
}
