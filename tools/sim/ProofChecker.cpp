#include "tools/sim/ProofChecker.h"

#include "core/GameState.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/InputScript.h"
#include "platform/replay/RecordHeader.h"
#include "play/CGoal.h"
#include "play/CPlayer.h"
#include "play/PlayScene.h"
#include "play/StagePack.h"
#include "tools/sim/RunProgressFile.h"
#include "tools/sim/Simulation.h"

#include <algorithm>

namespace {

constexpr int playScene = 6;
// How long a replay may run on after the record's last input before the
// stage counts as not cleared: a ride along the longest rail and the fade.
constexpr std::int64_t framesAfterInput = 3000;

std::int64_t LastInputFrame(const InputScript& script)
{
    std::int64_t last = 0;
    for (const InputScript::Rule& rule : script.rules) last = std::max(last, rule.to);
    return last;
}

}  // namespace

ProofChecker::ProofChecker(const SimOptions& options, std::ostream& report) : options(options), report(report)
{
}

int ProofChecker::Run()
{
    const int count = static_cast<int>(options.pack->stages.size());
    int failing = 0;
    for (int stage = 0; stage < count; ++stage) {
        long long clearedOn = 0;
        const std::string problem = Check(stage, clearedOn);
        report << "stage " << stage + 1 << ": ";
        if (problem.empty()) {
            report << "holds (cleared on frame " << clearedOn << ")\n";
        } else {
            ++failing;
            report << problem << "\n";
        }
        report.flush();
    }
    if (failing > 0) failure = std::to_string(failing) + " of " + std::to_string(count) + " stages without a proof that holds";
    return failing > 0 ? 1 : 0;
}

std::string ProofChecker::Check(int stage, long long& clearedOn) const
{
    const StageProof* proof = options.pack->ProofOf(stage);
    if (!proof) return "no proof (velorin-sim --prove writes one)";
    if (proof->stageHash != options.pack->StageHash(stage))
        return "does not hold: the stage was changed after it was proven";

    RecordHeader header;
    std::string error;
    std::optional<InputScript> script;
    if (RecordHeader::Parse(proof->record, header, error)) script = InputScript::Parse(proof->record, error);
    if (!script) return "does not hold: its record cannot be read: " + error;
    if (!PutProgressFile(options.dir, options.progressFile, header.progress, error)) return error;

    SimOptions run = options;
    run.seed = header.seed.value_or(options.seed);
    const std::int64_t stopAt = LastInputFrame(*script) + framesAfterInput;
    std::string outcome = "does not hold: the record's input ran out before the stage was cleared";
    bool played = false;
    const SimResult result = RunGame(run, script, [&](HeadlessBackend& backend) {
        const std::int64_t frame = backend.FrameClock() - 1;
        const PlayScene* scene = Game.CurrentPlayScene;
        if (Game.SceneState == playScene && scene && scene->goal && scene->player && !Game.StageRebuild) {
            if (Game.CurrentStage != stage) {
                outcome = "does not hold: its record plays stage " + std::to_string(Game.CurrentStage + 1) + ", not this one";
                return false;
            }
            played = true;
            if (scene->goal->state == GoalState::Cleared) {
                outcome.clear();
                clearedOn = frame;
                return false;
            }
            if (scene->goal->state == GoalState::Failed) {
                outcome = std::string("does not hold: ") +
                          (scene->player->state == PlayerState::Crashed ? "an obstacle touches the piece"
                                                                         : "the stick is let go before the goal zone") +
                          " on frame " + std::to_string(frame);
                return false;
            }
        } else if (played) {
            outcome = "does not hold: play ended before the stage was cleared";
            return false;
        }
        return frame < stopAt && !Game.ExitNow;
    }, header.loadingFrames);
    if (result.status != 0 && !result.error.empty()) return "does not hold: " + result.error;
    return outcome;
}
