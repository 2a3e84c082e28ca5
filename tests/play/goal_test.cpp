// CGoal: construction, the play and free-play fades with what follows them
// (next stage, all-stages-cleared, retry, next attempt), and the turn that
// happens only while the goal is drawn.
#include "core/AssetIndices.h"
#include "core/SceneNumbers.h"
#include "play/CGoal.h"

#include "play/PlayFixture.h"

namespace {

// Each test here starts with the assets loaded, the play scene current and music track 2 looping,
// so a fade has something real to stop or leave running.
class GoalTest : public PlayFixture {
protected:
    void SetUp() override
    {
        // The base SetUp must run first: it resets Game and installs the new backend, and a reset
        // after the lines below would undo the scene and music choice they make.
        PlayFixture::SetUp();
        LoadAssets();
        Game.SceneState = playScene;
        Game.MusicIndex = 2;
        SoundPlay(Game.MusicTracks[2], PlayMode::Loop, true);
    }
};

TEST_F(GoalTest, StartsWaitingTurnedThirtyDegreesWithItsBox)
{
    const CGoal goal(Vec3{450.0f, 0.0f, 0.0f});
    EXPECT_EQ(goal.position.x, 450.0f);
    EXPECT_EQ(goal.extent.x, 50.0f);
    EXPECT_EQ(goal.extent.y, 70.0f);
    EXPECT_EQ(goal.extent.z, 1.0f);
    // 0.5235988 radians is 30 degrees, 30 * pi / 180.
    EXPECT_EQ(goal.rotation.y, 0.5235988f);
    EXPECT_EQ(goal.state, GoalState::Waiting);
}

struct FadeCase {
    const char* name;
    bool freePlay;
    std::int32_t outcome;
    std::int32_t startAlpha;
    std::int32_t stage;
    // The fade takes 3 off the alpha per update and ends once it is no longer positive, so 255
    // lasts 85 updates and 30 lasts 10.
    int frames;            // updates until the fade ends
    std::int32_t stageAfter;
    std::int32_t sceneAfter;
    bool musicStops;
    // A clear also lowers the volume by 2 per update from 150: after 84 updates it is 150 - 168 =
    // -18. A failure leaves it at 150.
    std::int32_t volumeBeforeEnd;   // MusicVolume on the frame before the end
};

// Stage 29 is the last, so clearing it goes back to stage 0 and changes scene. Only a clear in
// play stops the track; a free-play clear fades the volume but keeps the track running and the
// stage unchanged.
const FadeCase fadeCases[] = {
    {"ClearAdvancesTheStage", false, GoalState::Cleared, 255, 4, 85, 5, playScene, true, -18},
    {"ClearOfTheLastStageLeavesForTheClearedScene", false, GoalState::Cleared, 255, 29, 85, 0, createClearedScene, true, -18},
    {"FailureRetriesTheStageWithTheMusicOn", false, GoalState::Failed, 255, 4, 85, 4, playScene, false, 150},
    {"FadeFromBelowFullEndsSooner", false, GoalState::Failed, 30, 12, 10, 12, playScene, false, 150},
    {"FreePlayClearEndsTheAttempt", true, GoalState::Cleared, 255, 3, 85, 3, freePlayScene, false, -18},
    {"FreePlayFailureEndsTheAttempt", true, GoalState::Failed, 255, 3, 85, 3, freePlayScene, false, 150},
};

class GoalFade : public GoalTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(GoalFade, RunsItsFramesThenDecidesWhatFollows)
{
    const FadeCase& c = GetParam();
    Game.SceneState = c.freePlay ? freePlayScene : playScene;
    Game.CurrentStage = c.stage;
    (c.freePlay ? Game.FreePlayAlpha : Game.PlayAlpha) = c.startAlpha;
    CGoal goal(Vec3{450.0f, 0.0f, 0.0f});
    goal.state = c.outcome;
    const auto update = [&] { c.freePlay ? goal.UpdateFreePlay() : goal.UpdatePlay(); };

    // Stops one update short of the end, so that an early decision fails here and the volume can
    // be read just before it is put back.
    for (int frame = 1; frame < c.frames; ++frame) {
        update();
        ASSERT_EQ(goal.state, c.outcome) << c.name << " frame " << frame;
        ASSERT_FALSE(Game.StageRebuild || Game.FreePlayAttemptOver) << c.name;
    }
    EXPECT_EQ(Game.MusicVolume, c.volumeBeforeEnd) << c.name;
    update();
    EXPECT_EQ(goal.state, GoalState::Waiting) << c.name;
    EXPECT_EQ(Game.StageRebuild, !c.freePlay) << c.name;
    EXPECT_EQ(Game.FreePlayAttemptOver, c.freePlay) << c.name;
    EXPECT_EQ(Game.CurrentStage, c.stageAfter) << c.name;
    EXPECT_EQ(Game.SceneState, c.sceneAfter) << c.name;
    // Whatever the fade did to the volume, the end restores it to 150 for what plays next.
    EXPECT_EQ(Game.MusicVolume, 150) << c.name;
    EXPECT_EQ(backend->SoundPlaying(Game.MusicTracks[2]), !c.musicStops) << c.name;
    EXPECT_LE(c.freePlay ? Game.FreePlayAlpha : Game.PlayAlpha, 0) << c.name;
    // The other scene's fade value is left alone.
    EXPECT_EQ(c.freePlay ? Game.PlayAlpha : Game.FreePlayAlpha, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Goal, GoalFade, ::testing::ValuesIn(fadeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoalTest, WaitingGoalChangesNothing)
{
    Game.PlayAlpha = 255;
    Game.FreePlayAlpha = 255;
    CGoal goal(Vec3{450.0f, 0.0f, 0.0f});
    // 200 updates outlast the 85 a full fade takes, so a goal that wrongly faded while waiting
    // would have reached its end.
    for (int i = 0; i < 200; ++i) {
        goal.UpdatePlay();
        goal.UpdateFreePlay();
    }
    EXPECT_EQ(Game.PlayAlpha, 255);
    EXPECT_EQ(Game.FreePlayAlpha, 255);
    EXPECT_EQ(Game.MusicVolume, 150);
    EXPECT_FALSE(Game.StageRebuild);
}

TEST_F(GoalTest, TurnsOneDegreeEachTimeItIsDrawnAndOnlyThen)
{
    CGoal goal(Vec3{450.0f, 0.0f, 0.0f});
    goal.state = GoalState::Failed;
    Game.PlayAlpha = 255;
    // The failed state makes these updates do real fade work, which shows that the fade itself
    // does not turn the goal.
    for (int i = 0; i < 10; ++i) goal.UpdatePlay();
    EXPECT_EQ(goal.rotation.y, 0.5235988f);
    goal.Draw();
    goal.Draw();
    EXPECT_FLOAT_EQ(goal.rotation.y, 0.5235988f + 2 * 0.017453292f);
    // The rotation checks above need no model, so they still run on a build where the skip ends
    // the test.
    if (!ModelsLoaded()) GTEST_SKIP() << "no model reader on this build yet";
    const auto draws = backend->CurrentFrame().Calls(CallKind::ModelDraw);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].handle, Game.Models[goalModel]);
    EXPECT_EQ(draws[1].modelPosition.x, 450.0f);
    // The second draw carries the angle already advanced twice, so Draw turns the goal before it
    // submits the model.
    EXPECT_FLOAT_EQ(draws[1].modelRotation.y, goal.rotation.y);
    EXPECT_EQ(draws[1].modelScale.x, 1.0f);
}

}  // namespace
