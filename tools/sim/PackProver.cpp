#include "tools/sim/PackProver.h"

#include "platform/headless/QuotedToken.h"
#include "platform/platform.h"
#include "play/StagePack.h"
#include "play/StagePackText.h"
#include "tools/sim/Autoplayer.h"

#include <sstream>

namespace {

// The automatic player names stages from 0 ("stage 3: ..."); the report's
// line already names the stage, from 1.
std::string WithoutStageNumber(const std::string& message, int stage)
{
    const std::string named = "stage " + std::to_string(stage);
    if (message.rfind(named + ": ", 0) == 0) return message.substr(named.size() + 2);
    if (message.rfind(named + " ", 0) == 0) return message.substr(named.size() + 1);
    return message;
}

}  // namespace

PackProver::PackProver(const SimOptions& options, std::ostream& report) : options(options), report(report)
{
}

int PackProver::Run()
{
    StagePack proven = *options.pack;
    proven.proofs.clear();
    int unproven = 0;
    const int count = static_cast<int>(proven.stages.size());
    for (int stage = 0; stage < count; ++stage) {
        SimOptions run = options;
        run.autoplay = true;
        run.firstStage = stage;
        run.lastStage = stage;
        run.endWhenCleared = true;
        std::ostringstream quiet;   // the automatic player's own lines; the report has one line a stage
        Autoplayer player(run, quiet);
        const int status = player.Run(nullptr);
        report << "stage " << stage + 1 << ": ";
        if (status == 0) {
            const int attempts = player.AttemptsAt(stage);
            report << "proven in " << attempts << " attempt" << (attempts == 1 ? "" : "s") << "\n";
            proven.proofs.push_back({stage, proven.StageHash(stage), player.RecordText()});
        } else {
            ++unproven;
            report << "not proven: " << WithoutStageNumber(player.Failure(), stage) << "\n";
        }
        report.flush();
    }

    std::string reason;
    if (!ReplaceFileContents(options.proveFile, ProvenPackText(proven), reason)) {
        failure = "cannot write the proofs into " + QuotedToken(options.proveFile) + ": " + reason;
        return 1;
    }
    report << proven.proofs.size() << " of " << count << " stages proven; the proofs are in "
           << QuotedToken(options.proveFile) << "\n";
    if (unproven > 0) failure = std::to_string(unproven) + " of " + std::to_string(count) + " stages not proven";
    return unproven > 0 ? 1 : 0;
}
