/*
 * Decides whether a recorded run clears one given stage. Read rejects what can be refused without
 * playing and sets the frame limit; Judge then follows the replay frame by frame, and Ended
 * settles a replay that stopped early. Each outcome goes through Decide, where an empty reason
 * means the proof holds.
 */
#include "app/ProofCheck.h"

#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "play/CGoal.h"
#include "play/CPlayer.h"
#include "play/PlayScene.h"

#include <algorithm>

bool ProofCheck::Read(const StagePack& pack, std::int32_t stageIndex)
{
    stage = stageIndex;
    const StageProof* proof = pack.ProofOf(stage);
    if (!proof) return Decide("no proof (velorin-sim --prove writes one)");
    // Compared before the record is parsed, so a changed stage is named as the cause even if the
    // record is unreadable too.
    if (proof->stageHash != pack.StageHash(stage)) return Decide("does not hold: the stage was changed after it was proven");

    std::string error;
    std::optional<InputScript> parsed;
    if (RecordHeader::Parse(proof->record, header, error)) parsed = InputScript::Parse(proof->record, error);
    if (!parsed) return Decide("does not hold: its record cannot be read: " + error);
    script = std::move(*parsed);
    // Last input on frame 5000 stops the replay at 8000; last input on 34000 would give 37000 and
    // is cut to 36000.
    stopAt = std::min(maxFrames, script.LastFrame() + framesAfterInput);
    return true;
}

bool ProofCheck::Judge(std::int64_t frame)
{
    if (decided) return false;
    const PlayScene* scene = Game.CurrentPlayScene;
    if (Game.SceneState == playScene && scene && scene->goal && scene->player && !Game.StageRebuild) {
        if (Game.CurrentStage != stage)
            return Decide("does not hold: its record plays stage " + std::to_string(Game.CurrentStage + 1) + ", not this one");
        played = true;
        if (scene->goal->state == GoalState::Cleared) {
            clearedOn = frame;
            // The empty reason is what Holds reads as success.
            return Decide("");
        }
        if (scene->goal->state == GoalState::Failed)
            return Decide(std::string("does not hold: ") +
                          (scene->player->state == PlayerState::Crashed ? "an obstacle touches the piece"
                                                                         : "the stick is let go before the goal zone") +
                          " on frame " + std::to_string(frame));
    } else if (played) {
        // Once the stage has been in play, any frame out of play ends the check, a rebuild
        // included, so a second try does not count.
        return Decide("does not hold: play ended before the stage was cleared");
    }
    if (Game.ExitNow) return Decide("does not hold: the game ended on frame " + std::to_string(frame) + " before it reached the stage");
    // Comes after the goal tests, so a clear on the stopping frame itself still counts.
    if (frame < stopAt) return true;
    const std::string limit = std::to_string(maxFrames) + " frames (ten minutes), the most a proof may take";
    if (stopAt == maxFrames)
        return Decide(played ? "does not hold: the stage is not cleared within " + limit
                             : "does not hold: its record does not reach the stage within " + limit);
    return Decide(played ? "does not hold: the record's input ran out before the stage was cleared"
                         : "does not hold: the record's input ran out before it reached the stage");
}

void ProofCheck::Ended(std::int64_t lastFrame)
{
    if (decided) return;
    // The frame after the last one presented is where the replay broke off, so that is where the
    // script is asked for a close request.
    const std::string when = " on frame " + std::to_string(lastFrame + 1);
    if (script.At(lastFrame + 1).closeRequested) {
        Decide("does not hold: the record closes the window" + when + ", before the stage was cleared");
    } else {
        Decide("does not hold: the game ended" + when + " before the stage was cleared");
    }
}

// Returns false in every case, so Read and Judge can pass it straight back as their own answer to
// stop.
bool ProofCheck::Decide(std::string why)
{
    decided = true;
    reason = std::move(why);
    return false;
}
