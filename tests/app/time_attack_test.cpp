// Time attack's attempts: each starts as a fresh game continuing at its stage,
// so it meets the same obstacles whatever was played before; the record kept
// with a clear replays to the same time, and a best that does not is refused
// with the reason; checking one leaves the game as it was.
#include "app/BestCheck.h"
#include "app/GameAside.h"
#include "app/PlayerRecords.h"
#include "app/StageAttempt.h"
#include "core/SceneNumbers.h"
#include "platform/PlatformBackend.h"
#include "platform/replay/InputRecorder.h"
#include "play/CObstacle.h"
#include "play/PlayScene.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Round the obstacle at the origin of stage 1: up, right, and down-right into
// the goal zone, then confirm; frames of an attempt, whose first stage frame is 2.
std::string RoundStroke()
{
    std::ostringstream script;
    script << "7-89 Stick:0,-1000\n90-303 Stick:1000,0\n304-375 Stick:1000,1000\n379-381 Enter\n";
    return script.str();
}

class TimeAttack : public HeadlessTest {
protected:
    // Plays an attempt with the devices following script frame by frame, as
    // the screen does; its record and how it ended.
    struct Played {
        StageAttempt::Outcome outcome = StageAttempt::Outcome::Running;
        std::int64_t time = 0;
        std::string record;
    };
    Played PlayAttempt(std::int32_t stage, const std::string& script, std::int64_t frames = 1200)
    {
        std::string error;
        backend->SetInputScript(*InputScript::Parse(script, error));
        const std::int64_t start = backend->FrameClock();
        InputScript input;
        StageAttempt attempt(stage);
        Played played;
        while (attempt.Frame() < frames) {
            EXPECT_EQ(backend->FrameClock() - start, attempt.Frame());
            input.Append(attempt.Frame(), InputRecorder::ReadDevices(*backend));
            attempt.PlayFrame();
            const StageAttempt::Outcome outcome = attempt.Judge();
            backend->PresentFrame();
            if (outcome == StageAttempt::Outcome::Cleared || outcome == StageAttempt::Outcome::Lost) {
                played.outcome = outcome;
                played.time = attempt.Time();
                break;
            }
        }
        played.record = AttemptRecordText(stage, input.ToText());
        return played;
    }

    // Where the stage's obstacles are after a number of frames of an attempt with no input.
    std::vector<float> ObstaclesAfter(std::int32_t stage, int frames)
    {
        StageAttempt attempt(stage);
        for (int i = 0; i < frames; ++i) {
            attempt.PlayFrame();
            attempt.Judge();
        }
        std::vector<float> places;
        for (const CObstacle* obstacle : Game.CurrentPlayScene->field->obstacles) {
            places.push_back(obstacle->position.x);
            places.push_back(obstacle->position.y);
        }
        return places;
    }
};

}  // namespace

TEST_F(TimeAttack, AClearIsTimedFromTheStagesFirstFrameAndItsRecordReplaysToTheSameTime)
{
    const Played played = PlayAttempt(0, RoundStroke());
    ASSERT_EQ(played.outcome, StageAttempt::Outcome::Cleared);
    // The ride starts after confirm (frame 379) and takes a piece a frame.
    EXPECT_GT(played.time, 378);
    EXPECT_LT(played.time, 379 + 400);
    EXPECT_NE(played.record.find("# stage: 1\n"), std::string::npos) << played.record;

    const KeptBest best{played.time, StageHashInPlay(0), played.record};
    const BestVerdict verdict = CheckStageBest(0, best, StageHashInPlay(0));
    EXPECT_TRUE(verdict.holds) << verdict.reason;
    EXPECT_EQ(verdict.replayed, played.time);
}

TEST_F(TimeAttack, ABestWhoseRecordDoesNotClearInItsTimeIsRefusedWithTheReason)
{
    const Played played = PlayAttempt(0, RoundStroke());
    ASSERT_EQ(played.outcome, StageAttempt::Outcome::Cleared);
    const std::string hash = StageHashInPlay(0);
    std::string withoutConfirm = played.record;
    withoutConfirm.erase(withoutConfirm.rfind("379-381 Enter\n"));
    std::string crashing = AttemptRecordText(0, "7-400 Stick:1000,0\n401-403 Enter\n");

    struct Case {
        const char* what;
        std::int32_t stage;
        KeptBest best;
        std::string reasonHas;
    };
    const Case cases[] = {
        {"a time faster than its record", 0, {played.time - 1, hash, played.record}, "clears the stage in"},
        {"a stage changed since", 0, {played.time, "0000000000000000", played.record}, "changed"},
        {"another stage's record", 1, {played.time, StageHashInPlay(1), played.record}, "not a time-attack record of this stage"},
        {"a record cut before confirm", 0, {played.time, hash, withoutConfirm}, "does not clear the stage within"},
        {"a stroke into the obstacle", 0, {played.time, hash, crashing}, "loses the stage"},
        {"junk", 0, {played.time, hash, "# stage: 1\n12 Jump\n"}, "cannot be read"},
    };
    for (const Case& c : cases) {
        const BestVerdict verdict = CheckStageBest(c.stage, c.best, c.stage == 0 ? hash : StageHashInPlay(c.stage));
        EXPECT_FALSE(verdict.holds) << c.what;
        EXPECT_NE(verdict.reason.find(c.reasonHas), std::string::npos) << c.what << ": " << verdict.reason;
    }
}

TEST_F(TimeAttack, EveryAttemptMeetsTheSameObstaclesWhateverWasPlayedBefore)
{
    // Stage 7 hops by the random generator, stage 9 bounces by the fixed-seed
    // one, and stage 10's Circuit obstacles start one after another.
    for (const std::int32_t stage : {6, 8, 9}) {
        const std::vector<float> fresh = ObstaclesAfter(stage, 300);
        PlatformSeedRandom(12345);
        Game.FixedRandomState = 777;
        Game.CircuitDelay = 99;
        (void)ObstaclesAfter(stage + 1, 123);
        EXPECT_EQ(ObstaclesAfter(stage, 300), fresh) << "stage " << stage + 1;
    }
}

TEST_F(TimeAttack, CheckingABestLeavesTheGameAndItsRandomGeneratorAsTheyWere)
{
    const Played played = PlayAttempt(0, RoundStroke());
    ASSERT_EQ(played.outcome, StageAttempt::Outcome::Cleared);
    delete Game.CurrentPlayScene;
    Game.CurrentPlayScene = nullptr;

    Game.SceneState = titleScene;
    Game.StartStage = 4;
    Game.CircuitDelay = 42;
    Game.FixedRandomState = 4242;
    PlatformSeedRandom(99);
    const BestVerdict verdict = CheckStageBest(0, {played.time, StageHashInPlay(0), played.record}, StageHashInPlay(0));
    EXPECT_TRUE(verdict.holds) << verdict.reason;
    EXPECT_EQ(Game.SceneState, titleScene);
    EXPECT_EQ(Game.StartStage, 4);
    EXPECT_EQ(Game.CircuitDelay, 42u);
    EXPECT_EQ(Game.FixedRandomState, 4242u);
    EXPECT_EQ(Game.CurrentPlayScene, nullptr);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(RandomInclusive(1000));
    PlatformSeedRandom(99);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(RandomInclusive(1000), draws[static_cast<std::size_t>(i)]);
}
