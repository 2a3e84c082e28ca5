/*
 * Replays each stage's proof in a run of its own and reports the verdicts. Run counts the
 * failures, while Check sets up one replay and turns its outcome into a reason, empty for success.
 * Both look at the termination request, so a signal ends the current replay and then the whole
 * check.
 */
#include "tools/sim/ProofChecker.h"

#include "app/ProofCheck.h"
#include "platform/TerminationWatch.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/sim/RunProgressFile.h"
#include "tools/sim/Simulation.h"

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
        if (TerminationWatch::Requested()) {
            // A signal ends the whole check, not just the stage it came in.
            failure = "the check was interrupted at stage " + std::to_string(stage + 1) + " of " + std::to_string(count);
            return 1;
        }
    }
    if (failing > 0) failure = std::to_string(failing) + " of " + std::to_string(count) + " stages without a proof that holds";
    return failing > 0 ? 1 : 0;
}

std::string ProofChecker::Check(int stage, long long& clearedOn) const
{
    ProofCheck proof;
    if (!proof.Read(*options.pack, stage)) return proof.Reason();
    std::string error;
    // Each record brings its own progress, so what the previous stage's replay left is replaced or
    // removed before the game starts.
    if (!PutProgressFile(options.dir, options.progressFile, proof.Header().progress, error)) return error;

    SimOptions run = options;
    run.seed = proof.Seed(options.seed);
    // Kept outside the callback because Ended needs the last frame once the run is over.
    std::int64_t lastFrame = 0;
    const SimResult result = RunGame(run, proof.Script(), [&](HeadlessBackend& backend) {
        lastFrame = backend.FrameClock() - 1;
        return proof.Judge(lastFrame) && !TerminationWatch::Requested();
    }, proof.Header().loadingFrames);
    // Tested before the result: an interrupted replay stops early, and judging it would blame the
    // proof.
    if (TerminationWatch::Requested()) return "not checked: the check was interrupted";
    // A failing status without a message falls through to the proof's own verdict.
    if (result.status != 0 && !result.error.empty()) return "does not hold: " + result.error;
    proof.Ended(lastFrame);
    clearedOn = proof.ClearedOn();
    return proof.Reason();
}
