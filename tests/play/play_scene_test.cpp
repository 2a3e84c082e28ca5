// PlayScene: construction, the build frame (draws nothing), the order of a
// frame of play, the camera, the fades of models and 2D layers, the stage
// counter and caption, the quit fade, and stages following one another.
#include "core/AssetIndices.h"
#include "core/SceneNumbers.h"
#include "play/CGoal.h"
#include "play/CObstacle.h"
#include "play/CPlayer.h"
#include "play/CRail.h"
#include "play/PlayScene.h"

#include "play/PlayFixture.h"

#include <string>
#include <vector>

namespace {

// Drives a whole PlayScene frame by frame and checks what it leaves in Game and in the backend's
// record. A case first sets the start stage, seed or language, then calls Create, then Frame; the
// first Frame builds the stage and the ones after it play. Most fades are started by writing the
// goal's state by hand, which spares the test a full ride. Game holds the scene, the fade values
// and the stage counter, so they are read from there after a frame.
class PlaySceneTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        LoadAssets();
        Game.SceneState = playScene;
    }

    // Left to the cases rather than done in SetUp, because the constructor reads StartStage and
    // takes a random draw, so both must be prepared beforehand.
    PlayScene& Create()
    {
        Game.CurrentPlayScene = new PlayScene();
        return *Game.CurrentPlayScene;
    }

    // One main-loop frame of playScene.
    void Frame()
    {
        // Presenting first closes the previous record, so after Frame returns CurrentFrame holds
        // just the calls of this update.
        Present();
        Game.CurrentPlayScene->Update();
    }

    // Valid only after Create, as it dereferences the pointer kept in Game.
    PlayScene& scene() { return *Game.CurrentPlayScene; }
};

TEST_F(PlaySceneTest, ConstructionResetsTheCameraAndAwaitsTheFirstBuild)
{
    // Leftovers of an earlier scene, unlike the values expected below, so the checks show that the
    // constructor overwrites them.
    Game.CameraPosition = Vec3{1.0f, 2.0f, 3.0f};
    Game.CameraTwist = 0.5f;
    Game.StartStage = 12;
    PlatformSeedRandom(9);
    const int expectedMusic = RandomInclusive(3);
    PlatformSeedRandom(9);
    Create();
    EXPECT_EQ(Game.CameraPosition.z, -500.0f);
    EXPECT_EQ(Game.CameraPosition.x, 0.0f);
    EXPECT_EQ(Game.CameraTwist, 0.0f);
    EXPECT_TRUE(Game.StageRebuild);
    EXPECT_EQ(Game.CurrentStage, 12);
    EXPECT_EQ(Game.PlayAlpha, 255);
    EXPECT_EQ(Game.MusicIndex, expectedMusic);
    EXPECT_EQ(scene().field->Count(), 0);
    // Goal and player stay null until the build frame; the field exists from the start but is
    // empty.
    EXPECT_EQ(scene().goal, nullptr);
    EXPECT_EQ(scene().player, nullptr);
    for (const int track : Game.MusicTracks) EXPECT_FALSE(backend->SoundPlaying(track));
}

TEST_F(PlaySceneTest, BuildFrameDrawsNothingAndMakesTheStageWithItsDrawsInOrder)
{
    Game.StartStage = 3;
    PlatformSeedRandom(5);
    // Replays the draws of constructor and build in their order: music, background, two for each
    // obstacle, then music again. The constructor's track is therefore replaced before it is
    // heard, and an added or moved draw in the build shifts the numbers after it and fails the
    // test.
    const int music = RandomInclusive(3);
    const int background = RandomInclusive(8);
    for (int i = 0; i < 4; ++i) {   // stage 3's four obstacles, two draws each
        RandomInclusive(1);
        RandomInclusive(3);
    }
    const int nextMusic = RandomInclusive(3);
    PlatformSeedRandom(5);
    Create();
    EXPECT_EQ(Game.MusicIndex, music);
    // A value no fresh scene has, so that the 255 below must come from the build and not from the
    // constructor.
    Game.PlayAlpha = 17;
    Frame();
    EXPECT_TRUE(backend->CurrentFrame().calls.empty());
    EXPECT_FALSE(Game.StageRebuild);
    EXPECT_EQ(Game.PlayAlpha, 255);
    EXPECT_EQ(Game.BackgroundIndex, background);
    EXPECT_EQ(Game.MusicIndex, nextMusic);
    EXPECT_TRUE(backend->SoundPlaying(Game.MusicTracks[static_cast<std::size_t>(nextMusic)]));
    EXPECT_EQ(scene().field->Count(), 4);
    EXPECT_EQ(scene().player->position.x, -400.0f);
    EXPECT_EQ(scene().player->state, PlayerState::Drawing);
    EXPECT_EQ(scene().goal->position.x, 450.0f);
    EXPECT_EQ(scene().goal->state, GoalState::Waiting);
}

TEST_F(PlaySceneTest, FrameRunsCameraBackgroundObjectsCounterAndCaptionInOrder)
{
    Create();
    Frame();   // build
    Frame();
    const FrameRecord& frame = backend->CurrentFrame();
    std::vector<CallKind> kinds;
    // Model calls are left out because they depend on the models having loaded; their order is
    // checked by itself at the end.
    for (const RecordedCall& call : frame.calls)
        if (call.kind != CallKind::ModelOpacity && call.kind != CallKind::ModelPosition &&
            call.kind != CallKind::ModelRotation && call.kind != CallKind::ModelScale &&
            call.kind != CallKind::ModelAnimTime && call.kind != CallKind::ModelDraw)
            kinds.push_back(call.kind);
    // Each layer sets its blend before drawing and sets it again afterwards. The counter draws its
    // units digit first, then the tens digit 50 pixels to the left. The caption also puts the text
    // size back, to 20.
    const std::vector<CallKind> expected = {
        CallKind::CameraClip, CallKind::CameraPlace,
        CallKind::SetBlend, CallKind::BlitStretched, CallKind::SetBlend,
        CallKind::SetBlend, CallKind::BlitRotated, CallKind::SetBlend,   // the 0 of 30
        CallKind::SetBlend, CallKind::BlitRotated, CallKind::SetBlend,   // the 3
        CallKind::SetBlend, CallKind::SetTextSize, CallKind::DrawTextLine, CallKind::SetTextSize,
        CallKind::SetBlend,
    };
    EXPECT_EQ(kinds, expected);

    // The comparison above does not stop the test on a mismatch, so at(0) is used here: it throws
    // if the call is absent.
    const auto clip = frame.Calls(CallKind::CameraClip).at(0);
    EXPECT_FLOAT_EQ(clip.value, 0.1f);
    EXPECT_FLOAT_EQ(clip.value2, 10000.0f);
    const auto place = frame.Calls(CallKind::CameraPlace).at(0);
    EXPECT_EQ(place.vector.z, -500.0f);
    EXPECT_EQ(place.vertical + place.horizontal + place.twist, 0.0f);

    const auto background = frame.Calls(CallKind::BlitStretched).at(0);
    EXPECT_EQ(background.handle, Game.Backgrounds[static_cast<std::size_t>(Game.BackgroundIndex)]);
    EXPECT_EQ(background.x2, 1280);
    EXPECT_EQ(background.y2, 720);
    EXPECT_EQ(background.activeBlendValue, 255);

    const auto digits = frame.Calls(CallKind::BlitRotated);
    EXPECT_EQ(digits[0].handle, Game.DigitImages[0]);
    EXPECT_EQ(digits[0].x1, 1130);
    EXPECT_EQ(digits[1].handle, Game.DigitImages[3]);
    EXPECT_EQ(digits[1].x1, 1080);
    EXPECT_EQ(digits[1].y1, 670);

    const auto caption = frame.Calls(CallKind::DrawTextLine).at(0);
    EXPECT_EQ(caption.text, "残りステージ");
    EXPECT_EQ(caption.x1, 960);
    EXPECT_EQ(caption.y1, 570);
    EXPECT_EQ(caption.textSize, 50);
    EXPECT_EQ(caption.colour.r, 255);
    EXPECT_EQ(caption.colour.g, 226);
    EXPECT_EQ(caption.colour.b, 0);
    EXPECT_FALSE(caption.edge.has_value());
    EXPECT_EQ(frame.Calls(CallKind::SetTextSize).back().number, 20);

    // A plain return instead of a skip, since the checks of the 2D layers have already run and
    // should count.
    if (!ModelsLoaded()) return;
    // Opacity for the four models, then the goal, the obstacle, the piece.
    std::vector<int> order;
    // Puts two kinds of call in one list: a draw is stored as its handle and an opacity call as -1
    // minus its handle, so handle 0 gives -1 and handle 5 gives -6. Handles of zero or more thus
    // cannot be mistaken for opacities.
    for (const RecordedCall& call : frame.calls) {
        if (call.kind == CallKind::ModelOpacity) order.push_back(-1 - call.handle);
        if (call.kind == CallKind::ModelDraw) order.push_back(call.handle);
    }
    // All four opacities come before the first draw. The rail model gets its opacity but no draw,
    // as no piece has been laid.
    const std::vector<int> models = {-1 - Game.Models[playerModel], -1 - Game.Models[obstacleModel],
                                     -1 - Game.Models[goalModel],   -1 - Game.Models[railModel],
                                     Game.Models[goalModel],        Game.Models[obstacleModel],
                                     Game.Models[playerModel]};
    EXPECT_EQ(order, models);
}

TEST_F(PlaySceneTest, CounterShowsTheStagesLeft)
{
    // Stage 29 leaves 30 - 29 = 1. A single digit has no leading zero and stands at 1080, where
    // the tens digit stands in a number of two digits.
    Game.StartStage = 29;
    Create();
    Frame();
    Frame();
    const auto digits = backend->CurrentFrame().Calls(CallKind::BlitRotated);
    ASSERT_EQ(digits.size(), 1u);
    EXPECT_EQ(digits[0].handle, Game.DigitImages[1]);
    EXPECT_EQ(digits[0].x1, 1080);
}

// The caption follows the language of the game's texts; place, size and
// colour stay those of the Japanese one, which the game starts with.
struct CaptionCase {
    // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    Language language;
    const char* text;
};

const CaptionCase captionCases[] = {
    {"Japanese", Language::Japanese, "残りステージ"},
    {"English", Language::English, "Stages Left"},
};

class PlaySceneCaption : public PlaySceneTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(PlaySceneCaption, IsInTheTextsLanguage)
{
    const CaptionCase& c = GetParam();
    Game.TextLanguage = c.language;
    Create();
    Frame();   // build
    Frame();
    const auto captions = backend->CurrentFrame().Calls(CallKind::DrawTextLine);
    ASSERT_EQ(captions.size(), 1u) << c.name;
    EXPECT_EQ(captions[0].text, c.text) << c.name;
    EXPECT_EQ(captions[0].x1, 960) << c.name;
    EXPECT_EQ(captions[0].y1, 570) << c.name;
    EXPECT_EQ(captions[0].textSize, 50) << c.name;
    EXPECT_EQ(captions[0].colour.g, 226) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Languages, PlaySceneCaption, ::testing::ValuesIn(captionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaySceneTest, ObstaclesMoveBeforeThePlayersTouchTest)
{
    Create();
    Frame();
    // Stage 0's own obstacle goes, so a touch can come only from the one placed here.
    scene().field->Empty();
    // A Rise obstacle one step short of touching: its move this frame makes the touch.
    scene().field->Append(new CObstacle(-400.0f, -76.9f, 0.0f, ObstaclePattern::Rise));
    // At 76.9 the obstacle is outside the touch distance of 70, the player's size 30 plus the
    // obstacle's 40. If the player were updated first it would still be Drawing after this frame.
    Frame();
    EXPECT_EQ(scene().player->state, PlayerState::Crashed);
}

TEST_F(PlaySceneTest, FailureFadesModelsAndLayersThenRebuildsTheSameStageWithTheMusicOn)
{
    Game.StartStage = 6;
    Create();
    Frame();
    const int track = Game.MusicTracks[static_cast<std::size_t>(Game.MusicIndex)];
    const int musicIndex = Game.MusicIndex;
    scene().goal->state = GoalState::Failed;
    for (int frame = 1; frame <= 85; ++frame) {
        Frame();
        // 255 / 3 = 85 frames to reach zero. The model opacity falls by 0.02 a frame on its own
        // scale and is not held at zero: after 85 frames it is -0.7.
        ASSERT_EQ(Game.PlayAlpha, 255 - 3 * frame);
        ASSERT_NEAR(Game.PlayModelOpacity, 1.0f - 0.02f * frame, 1e-4);
        // The background already uses the value lowered in this same frame, 252 on the first.
        ASSERT_EQ(backend->CurrentFrame().Calls(CallKind::BlitStretched).at(0).activeBlendValue,
                  std::max(0, 255 - 3 * frame));
    }
    EXPECT_TRUE(Game.StageRebuild);
    Frame();   // the rebuild
    EXPECT_TRUE(backend->CurrentFrame().calls.empty());
    EXPECT_EQ(Game.CurrentStage, 6);
    EXPECT_EQ(Game.MusicIndex, musicIndex);
    // One play in all: a failure neither stops nor restarts the track, whereas a clear stops it.
    EXPECT_EQ(backend->Sound(track)->plays, 1);
    EXPECT_TRUE(backend->SoundPlaying(track));
    EXPECT_EQ(scene().field->Count(), 3);
    EXPECT_NE(scene().player, nullptr);
    // The model opacity is checked after one frame of play, not straight after the rebuild.
    Frame();
    EXPECT_EQ(Game.PlayModelOpacity, 1.0f);
    EXPECT_EQ(Game.PlayAlpha, 255);
}

TEST_F(PlaySceneTest, ClearStopsTheMusicAndTheNextStageDrawsATrackAnew)
{
    Game.StartStage = 4;
    Create();
    Frame();
    const int track = Game.MusicTracks[static_cast<std::size_t>(Game.MusicIndex)];
    scene().goal->state = GoalState::Cleared;
    for (int frame = 1; frame <= 85; ++frame) Frame();
    EXPECT_EQ(Game.CurrentStage, 5);
    EXPECT_FALSE(backend->SoundPlaying(track));
    Frame();
    // The new draw may pick the same track again, so the test asks for the current index to be
    // playing, not for a different one.
    EXPECT_TRUE(backend->SoundPlaying(Game.MusicTracks[static_cast<std::size_t>(Game.MusicIndex)]));
    EXPECT_EQ(scene().field->Count(), 3);   // stage 5's circuits
    EXPECT_EQ(Game.MusicVolume, 150);
}

TEST_F(PlaySceneTest, QuitFadesOutInEightyFiveFramesToTheClosingState)
{
    Create();
    Game.QuitRequested = true;
    Frame();   // a build frame ignores the request
    EXPECT_EQ(Game.PlayAlpha, 255);
    // 84 frames take the alpha from 255 to 3 with the scene unchanged; the 85th brings it to 0 and
    // changes the state.
    for (int frame = 1; frame < 85; ++frame) {
        Frame();
        ASSERT_EQ(Game.SceneState, playScene);
    }
    Frame();
    EXPECT_EQ(Game.SceneState, closingScene);
}

TEST_F(PlaySceneTest, QuitDuringAFailureFadeFadesTwiceAsFastAndTheRetryStillComes)
{
    Create();
    Frame();
    scene().goal->state = GoalState::Failed;
    Game.QuitRequested = true;
    // Both fades take 3, so 6 a frame: 42 frames leave 255 - 252 = 3. In frame 43 the goal's share
    // reaches 0 and asks for the rebuild, then the quit's share goes below it and sets the closing
    // state.
    for (int frame = 1; frame < 43; ++frame) {
        Frame();
        ASSERT_EQ(Game.PlayAlpha, 255 - 6 * frame);
    }
    Frame();   // the goal's fade ends first, then the quit fade
    EXPECT_TRUE(Game.StageRebuild);
    EXPECT_EQ(Game.SceneState, closingScene);
}

TEST_F(PlaySceneTest, ClearingTheLastStageLeavesForTheClearedScene)
{
    // The last stage: when its fade ends the counter returns to 0 and the scene changes in that
    // same frame.
    Game.StartStage = 29;
    Create();
    Frame();
    scene().goal->state = GoalState::Cleared;
    for (int frame = 1; frame <= 85; ++frame) Frame();
    EXPECT_EQ(Game.CurrentStage, 0);
    EXPECT_EQ(Game.SceneState, createClearedScene);
}

// A whole stage through the scene's own update: a stroke round the obstacle
// of stage 0, the ride, the clear and the next stage's build.
TEST_F(PlaySceneTest, StrokeRoundStageZerosObstacleClearsItAndBuildsStageOne)
{
    Create();
    Frame();
    // Writes stick and buttons on every call, so a confirm lasts for one frame only.
    const auto steer = [this](int x, int y, bool confirm = false) {
        Game.StickX = x;
        Game.StickY = y;
        Game.PadBits = confirm ? PadConfirm : 0;
        Frame();
    };
    for (int i = 0; i < 60; ++i) steer(0, -1000);    // up to y 180, clear of the obstacle
    // Right at y 180 until x passes 300, at 302, then down-right: 47 such steps reach (443, 39),
    // inside the zone round the goal at (450, 0). The limit of 400 frames ends the loop if the
    // head never arrives.
    for (int i = 0; i < 400 && scene().player->rail->state != RailState::Arrived; ++i) {
        const float y = scene().player->rail->position.y;
        steer(1000, scene().player->rail->position.x > 300.0f && y > 0.0f ? 1000 : 0);
    }
    ASSERT_EQ(scene().player->rail->state, RailState::Arrived);
    // The centred stick is no failure here because the head has already arrived.
    steer(0, 0, true);
    ASSERT_EQ(scene().player->state, PlayerState::Riding);
    int frames = 0;
    // The ride takes one piece a frame and some 340 were laid, so 1000 is ample and merely keeps a
    // stuck ride from looping for ever.
    while (scene().goal->state != GoalState::Cleared && frames < 1000) {
        steer(0, 0);
        ++frames;
        ASSERT_NE(scene().player->state, PlayerState::Crashed);
    }
    EXPECT_EQ(scene().goal->state, GoalState::Cleared);
    EXPECT_EQ(backend->Sound(Game.Effects[clearEffect])->plays, 1);
    for (int frame = 1; frame <= 85; ++frame) steer(0, 0);
    EXPECT_EQ(Game.CurrentStage, 1);
    Frame();
    EXPECT_EQ(scene().field->Count(), 2);
}

}  // namespace
