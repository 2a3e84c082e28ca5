#include "tools/sim/RunSetup.h"

#include "platform/headless/QuotedToken.h"
#include "app/KeptFiles.h"
#include "platform/FileIdentity.h"
#include "platform/ProcessEnvironment.h"
#include "app/StagePackFile.h"
#include "tools/sim/RecordsToCheck.h"
#include "tools/sim/RunProgressFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The folder the game runs in must be one, before anything else is looked at.
std::string FolderProblem(const std::string& dir)
{
    std::error_code code;
    const bool folder = fs::is_directory(PathOfUtf8(dir), code);
    if (folder) return "";
    return "cannot enter directory " + QuotedToken(dir) + ": " + (code ? code.message() : std::strerror(ENOTDIR));
}

// The game without its data/ runs on, saying so for every file it misses.
std::string DataProblem(const std::string& dir)
{
    std::error_code code;
    if (fs::is_directory(PathOfUtf8(dir) / "data", code)) return "";
    return "no data/ folder in " + QuotedToken(dir) + ", so there is nothing to play (--no-data runs without it)";
}

// Where --record will write: its folder must exist.
std::string RecordFolderProblem(const std::string& record)
{
    if (record.empty()) return "";
    const fs::path folder = PathOfUtf8(record).parent_path();
    std::error_code code;
    if (!folder.empty() && !fs::is_directory(folder, code))
        return "cannot write the record " + QuotedToken(record) + ": no folder " + QuotedToken(Utf8OfPath(folder));
    if (fs::is_directory(PathOfUtf8(record), code))
        return "cannot write the record " + QuotedToken(record) + ": it is a folder";
    return "";
}

// What the run reads and keeps, which none of its outputs may overwrite: the
// progress files and data/ of the folder it runs in (the caller's, not a
// private one), and its input.
KeptFiles KeptBy(const SimOptions& options)
{
    KeptFiles kept(options.dir, Utf8OfPath(PathOfUtf8(options.dir) / "data"));
    if (options.proveFile.empty()) kept.AddInput(options.PackFile(), "the stage pack being played");
    kept.AddInput(options.inputFile, options.replay ? "the record being replayed" : "the input script being read");
    return kept;
}

std::string ClashOf(const std::string& option, const std::string& path, const KeptFiles& kept)
{
    const std::string clash = kept.Clash(path);
    return clash.empty() ? "" : option + " " + QuotedToken(path) + " is " + clash;
}

// The pack the run plays, read whole: a broken one is refused with a line per
// problem; an autoplay range must lie within its stages.
bool ReadPack(SimOptions& options, std::string& error)
{
    if (options.PackFile().empty()) return true;
    std::vector<std::string> problems;
    options.pack = ReadStagePackFile(options.PackFile(), problems);
    if (!options.pack) {
        for (const std::string& problem : problems) error += (error.empty() ? "" : "\n") + problem;
        return false;
    }
    options.progressFile = options.pack->ProgressFileName();
    const int count = static_cast<int>(options.pack->stages.size());
    if (!options.stagesGiven) {
        options.lastStage = count - 1;
    } else if (options.lastStage >= count) {
        error = "--stages needs A-B with 0 <= A <= B <= " + std::to_string(count - 1) + " for the " +
                std::to_string(count) + " stages of " + QuotedToken(options.PackFile()) + ", not " +
                QuotedToken(std::to_string(options.firstStage) + "-" + std::to_string(options.lastStage));
        return false;
    }
    return true;
}

// The stage --time-attack plays must be one of the stages played.
std::string TimeAttackStageProblem(const SimOptions& options)
{
    if (options.timeAttackStage == 0) return "";
    const int count = options.pack ? static_cast<int>(options.pack->stages.size()) : stageCount;
    if (options.timeAttackStage <= count) return "";
    const std::string played = options.pack ? "the " + std::to_string(count) + " stages of " + QuotedToken(options.PackFile())
                                            : "the game's " + std::to_string(count) + " stages";
    return "--time-attack needs a stage from 1 to " + std::to_string(count) + " of " + played + ", not " +
           std::to_string(options.timeAttackStage);
}

}  // namespace

bool RunSetup::Prepare(SimOptions& options, std::string& error)
{
    // 1. The folder, then what the run reads and writes: all before any file is touched.
    error = FolderProblem(options.dir);
    if (!error.empty() || !ReadPack(options, error) || !ReadSimInput(options, input, error)) return false;
    if (!options.checkRecordsFile.empty() && !ReadRecordsToCheck(options, recordsToCheck, notes, error)) return false;
    error = TimeAttackStageProblem(options);
    if (error.empty()) error = OutputProblem(options);
    if (error.empty()) error = RecordFolderProblem(options.recordFile);
    if (error.empty() && !options.noData) error = DataProblem(options.dir);
    if (!error.empty()) return false;

    // 2. The progress file a replay or the autoplay puts in place of the folder's.
    // Checking a records file replays a whole game from its record's progress too.
    const bool proving = !options.proveFile.empty() || !options.checkFile.empty() || !options.checkRecordsFile.empty();
    if (!options.autoplay && !options.replay && !proving) return true;
    // Proving and checking put a progress file in place for every stage: always
    // in a folder of their own, so the player's progress and records are never touched.
    if (options.dirGiven && !proving) {
        const bool replacesSave = options.autoplay || input.header.progressGiven;
        error = replacesSave ? ProgressFileProblem(options.dir, options.progressFile) : "";
        if (!error.empty()) return false;
        if (options.replay && replacesSave)
            notes.push_back("--replay replaces the progress file " + QuotedToken(ProgressFilePath(options.dir, options.progressFile)) +
                            (input.header.progress ? " with the record's " + RecordHeader::QuoteProgress(input.header.progress)
                                                   : ": the record had none, so it is removed"));
        return true;
    }

    // 3. Without --dir, or proving: a folder of the run's own that sees this one's data/.
    scratch = std::make_unique<PrivateFolder>(PathOfUtf8(options.dir) / "data", error);
    if (scratch->Path().empty()) return false;
    options.dir = Utf8OfPath(scratch->Path());
    return true;
}

std::string RunSetup::OutputProblem(const SimOptions& options) const
{
    const KeptFiles kept = KeptBy(options);
    // The pack --prove writes its proofs into.
    if (!options.proveFile.empty()) {
        if (std::string clash = ClashOf("--prove", options.proveFile, kept); !clash.empty()) return clash;
    }
    if (!options.traceFile.empty()) {
        if (std::string clash = ClashOf("--trace", options.traceFile, kept); !clash.empty()) return clash;
    }
    if (!options.recordFile.empty()) {
        if (std::string clash = ClashOf("--record", options.recordFile, kept); !clash.empty()) return clash;
    }
    if (!options.traceFile.empty() && !options.recordFile.empty()) {
        const FileIdentity trace(options.traceFile);
        // Both on standard output or one pipe is the caller's choice; one file would hold only the last.
        if (trace.RegularOrNew() && trace.Same(FileIdentity(options.recordFile)))
            return "--trace and --record name the same file " + QuotedToken(options.recordFile);
    }
    return "";
}
