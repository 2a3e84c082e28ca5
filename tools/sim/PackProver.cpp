#include "tools/sim/PackProver.h"

#include "app/StagePackFile.h"
#include "platform/ProcessEnvironment.h"
#include "platform/TerminationWatch.h"
#include "platform/headless/QuotedToken.h"
#include "platform/platform.h"
#include "play/StagePack.h"
#include "play/StagePackText.h"
#include "tools/sim/Autoplayer.h"
#include "tools/sim/WholeFileWrite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The automatic player names stages from 0 ("stage 3: ..."); the report's
// line already names the stage, from 1.
std::string WithoutStageNumber(const std::string& message, int stage)
{
    const std::string named = "stage " + std::to_string(stage);
    if (message.rfind(named + ": ", 0) == 0) return message.substr(named.size() + 2);
    if (message.rfind(named + " ", 0) == 0) return message.substr(named.size() + 1);
    return message;
}

// Why the pack could not be replaced once proven, found before the proving
// starts: the file must open for writing, and its folder must take a new file
// (the new text is written beside it, then renamed over it).
std::string ReplaceProblem(const std::string& path)
{
    const fs::path file = PathOfUtf8(path);
    if (!std::fstream(file, std::ios::in | std::ios::out | std::ios::binary))
        return "the file cannot be opened for writing";
    fs::path probe = fs::absolute(file).parent_path() / (".velorin-prove-" + std::to_string(CurrentProcessId()));
    if (!std::ofstream(probe, std::ios::binary)) return "its folder does not take new files";
    std::error_code code;
    fs::remove(probe, code);
    return "";
}

// A name beside the pack that no file has yet: "NAME-proven.txt", then
// "NAME-proven-2.txt" and on.
fs::path FreeNameBeside(const std::string& path)
{
    const fs::path pack = PathOfUtf8(path);
    const std::string stem = Utf8OfPath(pack.stem());
    const std::string extension = pack.extension().empty() ? ".txt" : Utf8OfPath(pack.extension());
    std::error_code code;
    for (int number = 1;; ++number) {
        const fs::path name =
            pack.parent_path() / PathOfUtf8(stem + "-proven" + (number > 1 ? "-" + std::to_string(number) : "") + extension);
        if (!fs::exists(fs::symlink_status(name, code))) return name;
    }
}

// Whether two packs have the same stages, whatever their comments, names and proofs.
bool SameStages(const StagePack& one, const StagePack& other)
{
    if (one.stages.size() != other.stages.size()) return false;
    for (std::size_t stage = 0; stage < one.stages.size(); ++stage)
        if (one.StageHash(static_cast<std::int32_t>(stage)) != other.StageHash(static_cast<std::int32_t>(stage))) return false;
    return true;
}

}  // namespace

PackProver::PackProver(const SimOptions& options, std::ostream& report) : options(options), report(report)
{
}

int PackProver::Run()
{
    if (const std::string problem = ReplaceProblem(options.proveFile); !problem.empty()) {
        failure = "cannot write the proofs into " + QuotedToken(options.proveFile) + ": " + problem + "; nothing was proven";
        return 1;
    }
    const int count = static_cast<int>(options.pack->stages.size());
    std::vector<StageProof> found;
    int unproven = 0;
    int reached = 0;
    for (int stage = 0; stage < count && !TerminationWatch::Requested(); ++stage) {
        SimOptions run = options;
        run.autoplay = true;
        run.firstStage = stage;
        run.lastStage = stage;
        run.endWhenCleared = true;
        std::ostringstream quiet;   // the automatic player's own lines; the report has one line a stage
        Autoplayer player(run, quiet);
        const int status = player.Run(nullptr);
        ++reached;
        report << "stage " << stage + 1 << ": ";
        if (status == 0) {
            const int attempts = player.AttemptsAt(stage);
            report << "proven in " << attempts << " attempt" << (attempts == 1 ? "" : "s") << "\n";
            found.push_back({stage, options.pack->StageHash(stage), player.RecordText()});
        } else {
            ++unproven;
            report << "not proven: " << WithoutStageNumber(player.Failure(), stage) << "\n";
        }
        report.flush();
    }
    const bool interrupted = TerminationWatch::Requested();

    std::string where;
    const Written written = WriteProofs(found, where);
    if (written == Written::Printed) return 1;
    report << (interrupted ? "interrupted at stage " + std::to_string(reached) + " of " + std::to_string(count) + ": " : "")
           << found.size() << " of " << count << " stages proven; the proofs are in " << where << "\n";
    if (interrupted) {
        failure = "the proving was interrupted; the proofs made before it are kept";
    } else if (unproven > 0) {
        failure = std::to_string(unproven) + " of " + std::to_string(count) + " stages not proven";
    } else if (written == Written::Beside) {
        failure = "the proofs are not in " + QuotedToken(options.proveFile) + " but beside it";
    }
    return interrupted || unproven > 0 || written != Written::IntoThePack ? 1 : 0;
}

// The pack as it is now with the new proofs in it: a stage proven now takes
// its new proof; any other keeps the proof it has, when that was made on the
// stage as it stands.
std::string PackProver::ProvenText(StagePack pack, const std::vector<StageProof>& found) const
{
    std::vector<StageProof> proofs;
    for (std::int32_t stage = 0; stage < static_cast<std::int32_t>(pack.stages.size()); ++stage) {
        const auto made = std::find_if(found.begin(), found.end(), [&](const StageProof& p) { return p.stage == stage; });
        const StageProof* earlier = pack.ProofOf(stage);
        if (made != found.end()) {
            proofs.push_back(*made);
        } else if (earlier && earlier->stageHash == pack.StageHash(stage)) {
            proofs.push_back(*earlier);
        }
    }
    pack.proofs = std::move(proofs);
    return ProvenPackText(pack);
}

PackProver::Written PackProver::WriteProofs(const std::vector<StageProof>& found, std::string& where)
{
    // The pack is read again: an edit saved while the proving ran is kept. When
    // its stages are still the ones proven, the proofs go into the text as it
    // is now; otherwise the pack is left as it is and the proofs go beside it.
    std::vector<std::string> problems;
    const std::shared_ptr<const StagePack> now = ReadStagePackFile(options.proveFile, problems);
    std::string why;
    if (!now) {
        why = "it cannot be read now (" + (problems.empty() ? std::string("?") : problems.front()) + ")";
    } else if (!SameStages(*now, *options.pack)) {
        why = "its stages were changed while it was being proven";
    } else {
        std::string reason;
        if (ReplaceFileContents(options.proveFile, ProvenText(*now, found), reason)) {
            where = QuotedToken(options.proveFile);
            return Written::IntoThePack;
        }
        why = "writing it failed: " + reason;
    }

    // The proofs are not lost: the pack as proven, in a new file beside it.
    const std::string text = ProvenText(*options.pack, found);
    const fs::path beside = FreeNameBeside(options.proveFile);
    std::string reason;
    if (WriteWholeFile(Utf8OfPath(beside), text, reason)) {
        where = QuotedToken(Utf8OfPath(beside)) + " (" + QuotedToken(options.proveFile) + " was left as it is: " + why + ")";
        return Written::Beside;
    }
    report << "# " << QuotedToken(options.proveFile) << " was left as it is (" << why << "), and " << QuotedToken(Utf8OfPath(beside))
           << " could not be written (" << reason << "); the pack as proven follows\n"
           << text;
    report.flush();
    failure = "cannot write the proofs into " + QuotedToken(options.proveFile) + " (" + why + ") nor beside it (" + reason +
              "): they were printed on standard output";
    return Written::Printed;
}
