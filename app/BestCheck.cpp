/*
 * Writes time-attack records as text and replays them to test a kept best. Mismatched or
 * unreadable records are turned down before the game is put aside. The rest are played frame by
 * frame until the attempt is decided or the frame limit passes.
 */
#include "app/BestCheck.h"

#include "GameVersion.h"
#include "app/GameAside.h"
#include "app/StageAttempt.h"
#include "platform/headless/InputScript.h"
#include "platform/replay/RecordHeader.h"
#include "platform/replay/ScriptedInput.h"
#include "play/PlayScene.h"

#include <algorithm>
#include <optional>

std::string AttemptRecordText(std::int32_t stage, const std::string& script)
{
    return "# Velorin time-attack record: one attempt at a stage, as a fresh game continuing there plays it.\n"
           "# Frame 0 makes the stage's play; velorin-sim --check-records replays it.\n"
           "# version: " + std::string(GameVersion) + "\n"
           "# seed: " + std::to_string(StageAttempt::seed) + "\n"
           "# stage: " + std::to_string(stage + 1) + "\n" + script;
}

BestVerdict CheckStageBest(std::int32_t stage, const KeptBest& best, const std::string& stageHash)
{
    BestVerdict verdict;
    if (best.stageHash != stageHash) {
        verdict.reason = "the stage was changed after this best was made";
        return verdict;
    }
    RecordHeader header;
    std::string error;
    std::optional<InputScript> script;
    if (RecordHeader::Parse(best.record, header, error)) script = InputScript::Parse(best.record, error);
    if (!script) {
        verdict.reason = "its record cannot be read: " + error;
        return verdict;
    }
    // Records count stages from 1, the parameter from 0: stage 4 must stand as 5 in the header.
    if (header.stage != stage + 1) {
        verdict.reason = "its record is not a time-attack record of this stage";
        return verdict;
    }
    // A record that names no seed is taken to use time attack's.
    if (header.seed.value_or(StageAttempt::seed) != StageAttempt::seed) {
        verdict.reason = "its record names another seed than time attack's";
        return verdict;
    }
    const std::int64_t stopAt = std::min(StageAttempt::maxFrames, script->LastFrame() + StageAttempt::framesAfterInput);

    // Declared before front and attempt, so it is destroyed after them and restores the game last.
    const GameAside aside;
    ScriptedFront front(*script, true);
    StageAttempt attempt(stage);
    for (;;) {
        front.Input().SetFrame(attempt.Frame());
        attempt.PlayFrame();
        const StageAttempt::Outcome outcome = attempt.Judge();
        if (outcome == StageAttempt::Outcome::Cleared) {
            verdict.replayed = attempt.Time();
            // Only the exact time holds: a best of 600 frames whose replay clears in 599 fails
            // too.
            verdict.holds = attempt.Time() == best.frames;
            if (!verdict.holds)
                verdict.reason = "its record clears the stage in " + std::to_string(attempt.Time()) + " frames, not " +
                                 std::to_string(best.frames);
            break;
        }
        if (outcome == StageAttempt::Outcome::Lost) {
            verdict.reason = "its record loses the stage on frame " + std::to_string(attempt.Frame() - 1);
            break;
        }
        if (outcome == StageAttempt::Outcome::Over) {
            verdict.reason = "its record leaves the stage on frame " + std::to_string(attempt.Frame() - 1);
            break;
        }
        // Tested after the outcome, so a clear on the last frame played still counts.
        if (attempt.Frame() > stopAt) {
            verdict.reason = "its record does not clear the stage within " + std::to_string(stopAt) + " frames";
            break;
        }
    }
    // The replay's scene ends here; the null keeps GameAside's destructor, which deletes the
    // current scene, from freeing it twice.
    delete Game.CurrentPlayScene;
    Game.CurrentPlayScene = nullptr;
    return verdict;
}
