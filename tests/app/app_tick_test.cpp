// One frame of the shell: input sampling into the shared state, the sticky
// quit request, the create states and the volume of the effects.
#include "app/App.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class AppTick : public HeadlessTest {
protected:
    void SetUp() override
    {
        // The order matters: the App is built while the working directory is the fixture data
        // folder, and TearDown goes in reverse, so the App is destroyed before the folder and the
        // base fixture are taken down.
        HeadlessTest::SetUp();
        dir = std::make_unique<ScopedWorkDir>(FixtureDataFolder());
        app = std::make_unique<App>();
    }
    void TearDown() override
    {
        app.reset();
        dir.reset();
        HeadlessTest::TearDown();
    }

    // One main-loop frame.
    void Frame()
    {
        ClearDrawTarget();
        app->Tick();
        PresentFrame();
    }

    std::unique_ptr<ScopedWorkDir> dir;
    std::unique_ptr<App> app;
};

TEST_F(AppTick, HeldEnterConfirmsOnlyOnItsFirstFrame)
{
    Game.SceneState = 99;   // no scene: only the sampling runs
    Hold({KeyEnter});
    Frame();
    EXPECT_EQ(Game.ConfirmHeldFrames, 1);
    Frame();
    Frame();
    EXPECT_EQ(Game.ConfirmHeldFrames, 3);
    Release();
    Frame();
    EXPECT_EQ(Game.ConfirmHeldFrames, 0);
    Hold({KeyEnter});
    Frame();
    EXPECT_EQ(Game.ConfirmHeldFrames, 1);
}

TEST_F(AppTick, OnlyEnterAndPadButtonThreeConfirm)
{
    Game.SceneState = 99;
    Hold({KeyC, KeySpace});
    Frame();
    EXPECT_EQ(Game.PadBits & PadConfirm, 0);
    EXPECT_EQ(Game.ConfirmHeldFrames, 0);

    InputState pad;
    // Bits are counted from 0, so bit 2 is the third button.
    pad.padButtons.set(2);
    backend->SetInput(pad);
    Frame();
    EXPECT_NE(Game.PadBits & PadConfirm, 0);
    EXPECT_EQ(Game.ConfirmHeldFrames, 1);
}

TEST_F(AppTick, ArrowKeysGiveFullDeflectionWhateverTheStickSays)
{
    Game.SceneState = 99;
    // Left and Down against a stick pushed right and up: -1000 and 1000 show that the keys replace
    // the stick's values rather than add to them.
    Hold({KeyLeft, KeyDown}, 300, -200);
    Frame();
    EXPECT_EQ(Game.StickX, -1000);
    EXPECT_EQ(Game.StickY, 1000);
    Hold({}, 300, -200);
    Frame();
    EXPECT_EQ(Game.StickX, 300);
    EXPECT_EQ(Game.StickY, -200);
}

TEST_F(AppTick, QuitIsSeenByTheSceneOneFrameLateAndNeverCleared)
{
    Game.SceneState = createTitleScene;   // create the title, which leaves for the closing state on a quit request
    Frame();
    ASSERT_EQ(Game.SceneState, titleScene);

    // Tick runs the scene before it turns Esc into the request, so the title can act on it from
    // the next frame at the earliest.
    Hold({KeyEscape});
    Frame();
    EXPECT_TRUE(Game.QuitRequested);
    EXPECT_EQ(Game.SceneState, titleScene) << "the title ran before Esc was turned into the quit request";
    Release();
    // Esc is already up here, so the title leaves on the stored request alone. The limit ends the
    // loop if it does not leave.
    for (int frame = 0; frame < 300 && Game.SceneState == titleScene; ++frame) Frame();
    EXPECT_TRUE(Game.QuitRequested);
    EXPECT_EQ(Game.SceneState, closingScene);

    Game.SceneState = 99;
    Frame();
    EXPECT_TRUE(Game.QuitRequested) << "nothing clears the quit request";
}

TEST_F(AppTick, CreateStatesLastOneFrameAndDrawNothing)
{
    const std::pair<std::int32_t, std::int32_t> createdScenes[] = {{createTitleScene, titleScene},
        {createIntroScene, introScene}, {createPlayScene, playScene}, {createClearedScene, clearedScene},
        {createFreePlayScene, freePlayScene}};
    for (const auto& [create, scene] : createdScenes) {
        // The create state is written directly, so a single frame has to build the scene and move
        // on to its running state.
        Game.SceneState = create;
        Frame();
        EXPECT_EQ(Game.SceneState, scene) << "create state " << create;
        EXPECT_EQ(backend->LastFrame().DrawCount(), 0) << "create state " << create;
    }
}

TEST_F(AppTick, EffectsAreKeptAtVolume150)
{
    Game.SceneState = 99;
    // Moved away from 150 first, so that the frame has to bring the volume back itself.
    for (const int effect : Game.Effects) SoundVolume(255, effect);
    Frame();
    for (const int effect : Game.Effects) {
        // An entry of -1 has no sound behind it whose volume could be looked up.
        if (effect == -1) continue;
        EXPECT_EQ(backend->Sound(effect)->volume, 150);
    }
}

TEST_F(AppTick, SceneNumbersOutsideTheTableRunNothing)
{
    for (const int state : {-1, 12, 1000}) {
        Game.SceneState = state;
        Frame();
        EXPECT_EQ(Game.SceneState, state);
        EXPECT_EQ(backend->LastFrame().DrawCount(), 0);
    }
}

}  // namespace
