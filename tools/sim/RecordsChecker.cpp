#include "tools/sim/RecordsChecker.h"

#include "app/BestCheck.h"
#include "app/PlayerRecords.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "platform/PlayerScreen.h"
#include "platform/TerminationWatch.h"
#include "platform/headless/HeadlessBackend.h"
#include "play/StagesInPlay.h"
#include "tools/sim/RunProgressFile.h"
#include "tools/sim/Simulation.h"
#include "tools/sim/TimeLine.h"
#include "tools/sim/WholeGameCheck.h"

namespace {

// The game shows its title well within this; a run that does not get there
// has lost its files.
constexpr long long framesToTitle = 36'000;

}  // namespace

RecordsChecker::RecordsChecker(const SimOptions& options, const Records& records, std::ostream& report)
    : options(options), records(records), report(report)
{
}

int RecordsChecker::Run()
{
    if (!CheckStages()) return 1;
    if (records.game && !TerminationWatch::Requested()) CheckWholeGame();
    if (TerminationWatch::Requested()) {
        failure = "the check was interrupted";
        return 1;
    }
    report << holding << " of " << bests << " bests hold\n";
    report.flush();
    if (holding < bests) failure = std::to_string(bests - holding) + " of " + std::to_string(bests) + " bests do not hold";
    return holding < bests ? 1 : 0;
}

void RecordsChecker::Say(const std::string& what, bool holds, const std::string& how)
{
    ++bests;
    if (holds) ++holding;
    report << what << ": " << (holds ? "holds (" + how + ")" : "does not hold: " + how) << "\n";
    report.flush();
}

bool RecordsChecker::CheckStages()
{
    bool atTitle = false;
    long long frames = 0;
    const SimResult result = RunGame(options, std::nullopt, [&](HeadlessBackend&) {
        ++frames;
        if (TerminationWatch::Requested()) return false;
        if (Game.SceneState != titleScene) return frames < framesToTitle;
        atTitle = true;
        for (std::size_t i = 0; i < records.stages.size() && !TerminationWatch::Requested(); ++i) {
            if (!records.stages[i].best) continue;
            const auto stage = static_cast<std::int32_t>(i);
            const KeptBest& best = *records.stages[i].best;
            const std::string name = "stage " + std::to_string(stage + 1);
            if (stage >= StageCountInPlay()) {
                Say(name, false, "there is no such stage");
                continue;
            }
            const BestVerdict verdict = CheckStageBest(stage, best, StageHashInPlay(stage));
            // A check presents none of its frames, and the headless backend keeps
            // every call of a frame until it is presented: an aside frame lets
            // them go, so thirty checks take no more memory than one.
            PlatformPresentAsideFrame();
            Say(name, verdict.holds, verdict.holds ? TimeLine(best.frames) : verdict.reason);
        }
        return false;
    });
    if (result.status != 0) {
        failure = result.error.empty() ? "the game could not run" : result.error;
        return false;
    }
    if (!atTitle && !TerminationWatch::Requested()) {
        failure = "the game did not show its title within " + std::to_string(framesToTitle) + " frames";
        return false;
    }
    return true;
}

// Replayed as --replay plays a record: its seed, its progress file put in
// place first, its loading screen as long as it was.
void RecordsChecker::CheckWholeGame()
{
    WholeGameCheck check;
    if (!check.Read(*records.game)) {
        Say("whole game", false, check.Reason());
        return;
    }
    std::string error;
    if (!PutProgressFile(options.dir, options.progressFile, check.Header().progress, error)) {
        Say("whole game", false, "not checked: " + error);
        return;
    }
    SimOptions run = options;
    run.seed = check.Seed();
    std::int64_t lastFrame = 0;
    const SimResult result = RunGame(run, check.Script(), [&](HeadlessBackend& backend) {
        lastFrame = backend.FrameClock() - 1;
        return check.Judge(lastFrame) && !TerminationWatch::Requested();
    }, check.Header().loadingFrames);
    if (TerminationWatch::Requested()) return;
    if (result.status != 0 && !result.error.empty()) {
        Say("whole game", false, result.error);
        return;
    }
    check.Ended(lastFrame);
    Say("whole game", check.Holds(), check.Holds() ? TimeLine(records.game->frames) : check.Reason());
}
