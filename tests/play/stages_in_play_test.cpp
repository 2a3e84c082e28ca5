// A stage pack in play: the stage build takes the pack's obstacles, the
// counter counts the pack's stages, clearing its last stage leads to the
// all-stages-cleared scene, and its progress file is its own, kept within its
// stages; going back to the built-in stages restores all of it.
#include "core/GameState.h"
#include "core/ProgressFile.h"
#include "core/SceneNumbers.h"
#include "play/CGoal.h"
#include "play/CObstacle.h"
#include "play/PlayScene.h"
#include "play/StagePackReader.h"
#include "play/StagesInPlay.h"

#include "play/PlayFixture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::shared_ptr<const StagePack> TwoStages()
{
    std::vector<std::string> problems;
    std::optional<StagePack> pack = StagePackReader::Read(
        "velorin-stages 1\nname Two\nauthor T\nstage\nHop 10 20\nWander -30 40\nstage\nBurst 0 0\n", "two.txt", problems);
    EXPECT_TRUE(pack);
    return std::make_shared<const StagePack>(std::move(*pack));
}

class StagesInPlay : public PlayFixture {};

TEST_F(StagesInPlay, BuildTakesThePacksObstaclesAndTheCounterCountsItsStages)
{
    LoadAssets();
    PlayStagePack(TwoStages());
    ASSERT_EQ(StageCountInPlay(), 2);
    Game.StartStage = 0;
    Game.CurrentPlayScene = new PlayScene();
    PlayScene& scene = *Game.CurrentPlayScene;
    scene.Update();   // the build
    ASSERT_EQ(scene.field->obstacles.size(), 2u);
    EXPECT_EQ(scene.field->obstacles[0]->state, ObstaclePattern::Hop);
    EXPECT_EQ(scene.field->obstacles[0]->position.x, 10.0f);
    EXPECT_EQ(scene.field->obstacles[1]->state, ObstaclePattern::Wander);
    EXPECT_EQ(scene.field->obstacles[1]->position.y, 40.0f);

    // The counter shows 2 on the first of the pack's two stages.
    scene.Update();
    const std::vector<RecordedCall> digits = backend->CurrentFrame().Calls(CallKind::BlitRotated);
    ASSERT_EQ(digits.size(), 1u);
    EXPECT_EQ(digits[0].handle, Game.DigitImages[2]);

    // Clearing the pack's last stage leads to the all-stages-cleared scene.
    Game.CurrentStage = 1;
    Game.PlayAlpha = 3;
    scene.goal->state = GoalState::Cleared;
    scene.goal->UpdatePlay();
    EXPECT_EQ(Game.SceneState, createClearedScene);
    EXPECT_EQ(Game.CurrentStage, 0);
}

TEST_F(StagesInPlay, ProgressIsThePacksOwnAndKeptWithinItsStages)
{
    const ScopedWorkDir dir;
    WriteFileText("StageData.dat", "2048");   // the game's own: stage 9
    const std::shared_ptr<const StagePack> pack = TwoStages();
    PlayStagePack(pack);
    EXPECT_EQ(ProgressFileInPlay(), pack->ProgressFileName());

    ReadProgressFile(ProgressFileInPlay(), StageCountInPlay());
    EXPECT_FALSE(Game.ProgressFileFound);   // the game's file is not the pack's
    EXPECT_EQ(Game.StartStage, 0);

    WriteFileText(pack->ProgressFileName(), "2048");
    ReadProgressFile(ProgressFileInPlay(), StageCountInPlay());
    EXPECT_TRUE(Game.ProgressFileFound);
    EXPECT_EQ(Game.StartStage, 1);          // within the pack's two stages

    ASSERT_TRUE(WriteProgressFile(ProgressFileInPlay(), ProgressOfStage(1)));
    EXPECT_EQ(ReadFileText(pack->ProgressFileName()), "256");
    EXPECT_EQ(ReadFileText("StageData.dat"), "2048");

    PlayStagePack(nullptr);
    EXPECT_EQ(StageCountInPlay(), 30);
    EXPECT_EQ(ProgressFileInPlay(), "StageData.dat");
    ReadProgressFile(ProgressFileInPlay(), StageCountInPlay());
    EXPECT_EQ(Game.StartStage, 8);
}

}  // namespace
