// The title scene: its fade-in, the menu confirm, the flight that leads to the
// fade-out towards the rule screen, the quit fade, the model opacity, what one
// frame draws, and its music.
#include "core/AssetIndices.h"
#include "core/SceneNumbers.h"
#include "title/CContinued.h"
#include "title/CNewStart.h"
#include "title/CTitleChara.h"
#include "title/TitleScene.h"
#include "title/TitleTestFixture.h"

#include <cmath>

namespace {

// Runs a real TitleScene frame by frame against the recording backend and checks what it leaves in
// Game, in its own captions and characters, and in the recorded calls. The fixture loads the
// assets and sets the scene number first, since the tests detect the end of the title by that
// number changing. Its Update sets the confirm count, clears, updates and presents, in that order.
// Tests that look at a frame still being recorded do those steps by hand and present last.
class TitleSceneTest : public TitleTestBase {
protected:
    void SetUp() override
    {
        TitleTestBase::SetUp();
        LoadTitleAssets();
        Game.SceneState = titleScene;   // as the switcher leaves it
    }

    // Model calls are recorded only for a model that loaded.
    static bool ModelLoaded() { return Game.Models[playerModel] != -1; }

    // One title frame as the switcher runs it; confirmHeld is this frame's count.
    void Update(TitleScene& title, int confirmHeld = 0)
    {
        Game.ConfirmHeldFrames = confirmHeld;
        ClearDrawTarget();
        title.Update();
        PresentFrame();
    }

    // Updates until the fade-in is over (85 frames).
    void FadeIn(TitleScene& title)
    {
        // The alpha rises by 3 an update, and 85 * 3 = 255.
        for (int i = 0; i < 85; ++i) Update(title);
    }

    // An empty character list would also count as flying; the creation test pins the list at two.
    static bool AllFlying(const TitleScene& title)
    {
        for (const auto& c : title.chara->charas)
            if (c->state != CTitleChara::Flying) return false;
        return true;
    }
};

TEST_F(TitleSceneTest, CreateResetsFlagsCameraAndCaptions)
{
    // Every flag and camera value is set wrong beforehand, so the checks below pass only if the
    // constructor itself resets them.
    Game.TitleDecided = true;
    Game.TitleLeaving = true;
    Game.TitleFadingIn = false;
    Game.TitleCameraPosition = {1, 2, 3};
    Game.TitleCameraTwist = 1.0f;
    TitleScene title;

    EXPECT_FALSE(Game.TitleDecided);
    EXPECT_FALSE(Game.TitleLeaving);
    EXPECT_TRUE(Game.TitleFadingIn);
    EXPECT_EQ(title.alpha, 0);
    ASSERT_EQ(title.chara->charas.size(), 2u);
    EXPECT_EQ(Game.TitleCameraPosition.z, -500.0f);
    EXPECT_EQ(Game.TitleCameraPosition.x, 0.0f);
    EXPECT_EQ(Game.TitleCameraTwist, 0.0f);
    EXPECT_EQ(title.newStart->position.y, -100.0f);
    EXPECT_EQ(title.newStart->state, 1);
    EXPECT_EQ(title.newStart->alpha, 255);
    EXPECT_EQ(title.continued->position.y, -200.0f);
    EXPECT_EQ(title.continued->state, 0);
    EXPECT_EQ(title.continued->alpha, 50);
    title.Release();
}

TEST_F(TitleSceneTest, FadesInOver85UpdatesWhileTheModelsFade)
{
    ASSERT_TRUE(ModelLoaded());
    TitleScene title;
    for (int k = 1; k <= 85; ++k) {
        Update(title);
        ASSERT_EQ(title.alpha, 3 * k);
        ASSERT_EQ(Game.TitleFadingIn, k < 85) << "update " << k;
        // The opacity is sent once a frame, after it has been lowered, so the recorded value
        // equals what Game holds once the update is over.
        const auto opacity = backend->LastFrame().Calls(CallKind::ModelOpacity);
        ASSERT_EQ(opacity.size(), 1u);
        // Below full strength the model opacity keeps falling; at 255 it is 1 again.
        const float expected = k < 85 ? Game.TitleModelOpacity : 1.0f;
        ASSERT_FLOAT_EQ(opacity[0].value, expected);
        if (k < 85) {
            // The opacity drops by 0.02 an update without stopping at 0: update 84 leaves about 1
            // - 1.68 = -0.68. The tolerance allows for rounding that adds up over the steps.
            ASSERT_NEAR(Game.TitleModelOpacity, 1.0f - 0.02f * k, 1e-4f);
        }
    }
    EXPECT_EQ(Game.TitleModelOpacity, 1.0f);
    // Further updates must not push the alpha past 255.
    for (int k = 0; k < 10; ++k) Update(title);
    EXPECT_EQ(title.alpha, 255);
    title.Release();
}

TEST_F(TitleSceneTest, ModelOpacityCarriesOverToTheNextVisit)
{
    // The constructor leaves this value alone, so the first update continues from it: 0.3 - 0.02 =
    // 0.28.
    Game.TitleModelOpacity = 0.3f;
    TitleScene title;
    Update(title);
    EXPECT_NEAR(Game.TitleModelOpacity, 0.28f, 1e-6f);
    title.Release();
}

TEST_F(TitleSceneTest, ConfirmDuringFadeInIsAcceptedAndEverythingReactsThatFrame)
{
    TitleScene title;
    for (int k = 0; k < 10; ++k) Update(title);
    // Ten updates bring the alpha to 30. The confirm is handled before the characters and captions
    // update, so in this same frame they already fly and fade by 2, while the alpha reaches 33.
    Update(title, 1);
    EXPECT_TRUE(Game.TitleDecided);
    EXPECT_TRUE(AllFlying(title));
    EXPECT_EQ(title.newStart->alpha, 253);
    EXPECT_EQ(title.continued->alpha, 48);
    EXPECT_EQ(title.alpha, 33);  // the fade-in goes on
    title.Release();
}

TEST_F(TitleSceneTest, AConfirmHeldFromBeforeNeedsANewPress)
{
    TitleScene title;
    // The counts run from 5 to 29 and skip 1, the count that marks a fresh press. Letting go alone
    // confirms nothing either.
    for (int held = 5; held < 30; ++held) Update(title, held);
    EXPECT_FALSE(Game.TitleDecided);
    Update(title, 0);
    EXPECT_FALSE(Game.TitleDecided);
    Update(title, 1);
    EXPECT_TRUE(Game.TitleDecided);
    title.Release();
}

TEST_F(TitleSceneTest, TimelineFromConfirmToTheRuleScreen)
{
    TitleScene title;
    for (int k = 0; k < 100; ++k) Update(title);
    Update(title, 1);

    // Starts at 1 because the confirm update above is already the first frame of the flight. The
    // limit of 1000 keeps a flight that never ends from hanging the test.
    int flightFrames = 1;
    while (!Game.TitleLeaving && flightFrames < 1000) {
        Update(title);
        ++flightFrames;
    }
    ASSERT_TRUE(Game.TitleLeaving);
    EXPECT_GE(flightFrames, 88);
    // The update that sets TitleLeaving does not fade yet, so picture and music are still at full
    // strength here.
    EXPECT_EQ(title.alpha, 255);
    EXPECT_EQ(Game.MusicVolume, 150);

    // The fade-out starts on the next update: 85 frames to the intro.
    for (int k = 1; k <= 85; ++k) {
        // Checked before each update, so the scene number may change only in the 85th, when the
        // alpha reaches 0. The music loses 2 a frame and ends at 150 - 170 = -20.
        ASSERT_EQ(Game.SceneState, titleScene) << "frame " << k;
        Update(title);
        ASSERT_EQ(title.alpha, 255 - 3 * k);
        ASSERT_EQ(Game.MusicVolume, 150 - 2 * k);
    }
    EXPECT_EQ(Game.SceneState, createIntroScene);
    EXPECT_EQ(Game.MusicVolume, -20);
    EXPECT_TRUE(Game.TitleLeaving);
    // While fading out the model opacity falls again from 1.
    EXPECT_LT(Game.TitleModelOpacity, 0.0f);

    title.Release();
    // Release puts the volume back, or the next scene would inherit -20.
    EXPECT_EQ(Game.MusicVolume, 150);
}

TEST_F(TitleSceneTest, QuitAndLeavingFadesTogetherTakeSixAndQuitWins)
{
    TitleScene title;
    FadeIn(title);
    // Set by hand after the fade-in is over, so that only the two fade-outs, 3 each, move the
    // alpha.
    Game.TitleLeaving = true;
    Game.QuitRequested = true;
    int frames = 0;
    while (Game.SceneState == titleScene && frames < 200) {
        Update(title);
        ++frames;
        // After 42 updates the alpha is 255 - 252 = 3, and the 43rd ends the scene. The alpha of
        // that last update is left unchecked.
        if (Game.SceneState == titleScene) {
            ASSERT_EQ(title.alpha, 255 - 6 * frames);
        }
    }
    EXPECT_EQ(frames, 43);
    EXPECT_EQ(Game.SceneState, closingScene);
    title.Release();
}

TEST_F(TitleSceneTest, QuitDuringFadeInStillFadesOutToClosing)
{
    TitleScene title;
    for (int k = 0; k < 20; ++k) Update(title);
    ASSERT_EQ(title.alpha, 60);
    // Quitting must stop the fade-in as well: if both ran, +3 and -3 would cancel and the alpha
    // would stay at 60. Instead it reaches 0 after 20 updates.
    Game.QuitRequested = true;
    for (int k = 1; k <= 20; ++k) {
        ASSERT_EQ(Game.SceneState, titleScene);
        Update(title);
        ASSERT_EQ(title.alpha, 60 - 3 * k);
    }
    EXPECT_EQ(Game.SceneState, closingScene);
    title.Release();
}

TEST_F(TitleSceneTest, QuitOnTheFirstUpdateClosesAtOnce)
{
    // Requested before the scene exists, so the constructor must not clear it. The alpha starts at
    // 0, which leaves nothing to fade.
    Game.QuitRequested = true;
    TitleScene title;
    Update(title);
    EXPECT_EQ(Game.SceneState, closingScene);
    title.Release();
}

TEST_F(TitleSceneTest, OneFrameDrawsTitleCharactersAndCaptionsInOrder)
{
    ASSERT_TRUE(ModelLoaded());
    TitleScene title;
    for (int k = 0; k < 30; ++k) Update(title);

    // Done by hand instead of through Update, because the calls are read from the current frame
    // before it is presented.
    ClearDrawTarget();
    Game.ConfirmHeldFrames = 0;
    title.Update();
    const auto& calls = backend->CurrentFrame().calls;
    std::vector<CallKind> kinds;
    for (const auto& call : calls) kinds.push_back(call.kind);
    const std::size_t characters = title.chara->charas.size();

    std::vector<CallKind> expected = {CallKind::ClearDrawTarget, CallKind::CameraClip, CallKind::CameraPlace, CallKind::ModelOpacity,
                                      CallKind::SetBlend, CallKind::BlitStretched, CallKind::SetBlend};
    // Each character adds five calls, so the positions of the caption calls depend on how many
    // there are.
    for (std::size_t i = 0; i < characters; ++i)
        expected.insert(expected.end(), {CallKind::ModelPosition, CallKind::ModelRotation, CallKind::ModelScale,
                                         CallKind::ModelAnimTime, CallKind::ModelDraw});
    expected.insert(expected.end(), {CallKind::SetBlend, CallKind::BlitBillboard, CallKind::SetBlend,
                                     CallKind::SetBlend, CallKind::BlitBillboard, CallKind::SetBlend});
    ASSERT_EQ(kinds, expected);

    EXPECT_EQ(calls[2].vector.z, -500.0f);
    EXPECT_EQ(calls[4].blendMode, BlendMode::Alpha);
    // Thirty updates give 90, and this one makes it 93.
    EXPECT_EQ(calls[4].blendValue, 93);
    EXPECT_EQ(calls[5].handle, Game.Images[titlePicture]);
    EXPECT_EQ(calls[5].x2, 1280);
    EXPECT_EQ(calls[5].y2, 720);
    EXPECT_EQ(calls[6].blendMode, BlendMode::None);

    // Seven calls come before the characters. With two of them the captions start at 7 + 10 = 17,
    // New Start is drawn at 18 and Continue at 21.
    const std::size_t captions = 7 + 5 * characters;
    const auto& newStart = calls[captions + 1];
    EXPECT_EQ(calls[captions].blendValue, 255);
    EXPECT_EQ(newStart.handle, Game.Images[newStartPicture]);
    EXPECT_EQ(newStart.vector.y, -100.0f);
    EXPECT_EQ(newStart.width, 500.0f);
    EXPECT_EQ(newStart.anchorX, 0.5f);
    EXPECT_EQ(newStart.anchorY, 0.5f);
    const auto& continued = calls[captions + 4];
    EXPECT_EQ(calls[captions + 3].blendValue, 50);
    EXPECT_EQ(continued.handle, Game.Images[continuedPicture]);
    EXPECT_EQ(continued.vector.y, -200.0f);
    EXPECT_EQ(continued.width, 300.0f);
    PresentFrame();
    title.Release();
}

TEST_F(TitleSceneTest, MusicLoopsAtTheMusicVolumeAndStopsOnRelease)
{
    const int music = Game.MusicTracks[titleTrack];
    ASSERT_NE(music, -1);

    auto* title = new TitleScene();
    EXPECT_TRUE(backend->SoundPlaying(music));
    // Changed while the music is already playing, so the scene must pass the volume on during its
    // updates and not just at the start.
    Game.MusicVolume = 120;
    for (int k = 0; k < 100; ++k) Update(*title);
    EXPECT_TRUE(backend->SoundPlaying(music));  // looped, longer than the file
    EXPECT_EQ(backend->Sound(music)->volume, 120);

    ClearDrawTarget();
    Game.ConfirmHeldFrames = 1;
    title->Update();
    // The whole list is compared: the confirm starts this one sound and does not start the music
    // again. It is read before PresentFrame closes the frame.
    EXPECT_EQ(backend->CurrentFrame().soundsStarted, std::vector<std::string>{"half-second.wav"});
    PresentFrame();

    title->Release();
    delete title;
    EXPECT_FALSE(backend->SoundPlaying(music));
    EXPECT_EQ(Game.MusicVolume, 150);
}

}  // namespace
