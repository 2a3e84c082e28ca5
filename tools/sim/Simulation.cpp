#include "tools/sim/Simulation.h"

#include "GameVersion.h"
#include "core/GameState.h"
#include "app/ProgramEntry.h"
#include "assets/LoadingScene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/QuotedToken.h"
#include "platform/replay/RecordHeader.h"
#include "tools/sim/TraceWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr std::size_t readPiece = 64 * 1024;

SimResult Failure(const std::string& message, int status = 2)
{
    SimResult result;
    result.status = status;
    result.error = message;
    return result;
}

// The progress file a record started from, in dir: its content, or no file.
bool PutProgressFile(const std::string& dir, const std::optional<std::string>& content)
{
    const std::filesystem::path path = std::filesystem::path(dir) / ProgressFileName;
    if (!content) {
        std::error_code error;
        std::filesystem::remove(path, error);
        return !error;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << *content;
    return static_cast<bool>(file);
}

// The script's text, refused when it is no file or larger than a script may be.
bool ReadScriptText(const std::string& path, std::string& text, std::string& error)
{
    std::error_code code;
    if (std::filesystem::is_directory(path, code)) {
        error = "--input " + QuotedToken(path) + " is a folder, not a script";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read input script " + QuotedToken(path);
        return false;
    }
    std::string piece(readPiece, '\0');
    while (file.read(piece.data(), static_cast<std::streamsize>(piece.size())) || file.gcount() > 0) {
        text.append(piece.data(), static_cast<std::size_t>(file.gcount()));
        if (text.size() > InputScript::maxScriptBytes) {
            error = "input script " + QuotedToken(path) + " is larger than " +
                    std::to_string(InputScript::maxScriptBytes) + " bytes";
            return false;
        }
    }
    if (file.bad()) {
        error = "cannot read input script " + QuotedToken(path) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

SimResult RunSimulation(const SimOptions& options, std::ostream* trace)
{
    std::optional<InputScript> script;
    RecordHeader header;
    if (!options.inputFile.empty()) {
        std::string text;
        std::string error;
        if (!ReadScriptText(options.inputFile, text, error)) return Failure(error);
        if (!RecordHeader::Parse(text, header, error)) return Failure(error);
        script = InputScript::Parse(text, error);
        if (!script) return Failure(error);
    }

    SimOptions run = options;
    std::vector<std::string> warnings;
    if (options.replay) {
        if (header.seed && !options.seedGiven) run.seed = *header.seed;
        if (!header.seed && !options.seedGiven) warnings.push_back("the record names no seed: seed " + std::to_string(run.seed));
        if (header.progressGiven && !PutProgressFile(options.dir, header.progress))
            return Failure("cannot write the progress file in " + QuotedToken(options.dir));
    }
    if (!header.version.empty() && header.version != GameVersion)
        warnings.push_back("the record was made by Velorin " + header.version + ", this is " + GameVersion +
                           ": it may not replay the same");

    // The first line is pushed out at once, so a trace that cannot be written
    // at all is an error of the arguments; one that fails later ends the run.
    std::optional<TraceWriter> writer;
    long long frames = 0;
    std::int64_t loadingFrames = 0;
    long long traceFailedAt = 0;
    int traceError = 0;
    SimResult result = RunGame(
        run, script,
        [&](HeadlessBackend& backend) {
            ++frames;
            loadingFrames = backend.StartedThreadFrames();
            if (trace) {
                if (!writer) writer.emplace(*trace, backend);
                writer->WriteFrame();
                if (frames == 1) trace->flush();
                if (!*trace) {
                    traceFailedAt = frames;
                    traceError = errno;
                    return false;
                }
            }
            return frames < options.frames;
        },
        header.loadingFrames);
    if (trace && traceFailedAt == 0 && !trace->flush()) {
        traceFailedAt = frames;
        traceError = errno;
    }
    if (traceFailedAt != 0) {
        const std::string where = options.traceFile.empty() ? "standard output" : QuotedToken(options.traceFile);
        const std::string reason = traceError != 0 ? std::string(": ") + std::strerror(traceError) : "";
        if (traceFailedAt == 1) return Failure("cannot write the trace to " + where + reason);
        return Failure("writing the trace to " + where + " failed after frame " + std::to_string(traceFailedAt) + reason, 1);
    }
    if (header.loadingFrames && result.status == 0 && loadingFrames != *header.loadingFrames)
        warnings.push_back("the loading screen took " + std::to_string(loadingFrames) + " frames, the record's " +
                           std::to_string(*header.loadingFrames) + ": the frames after it do not line up");
    warnings.insert(warnings.end(), result.warnings.begin(), result.warnings.end());
    result.warnings = warnings;
    return result;
}

SimResult RunGame(const SimOptions& options, const std::optional<InputScript>& script, const FrameHook& afterFrame,
                  std::optional<std::int64_t> loadingFrames)
{
    std::error_code error;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(options.dir, error);
    if (error) return Failure("cannot enter directory " + QuotedToken(options.dir) + ": " + error.message());

    Game.Reset();
    Game.TextLanguage = options.language;
    auto* backend = new HeadlessBackend(options.seed);
    if (script) backend->SetInputScript(*script);
    // The loader thread shows the logo while the music loads, then fades it out:
    // the loads buy whatever the fade leaves of the record's loading screen.
    if (loadingFrames) backend->framesForAllLoads = std::max<std::int64_t>(0, *loadingFrames - LogoFadeFrames);
    PlatformUseBackend(std::unique_ptr<PlatformBackend>(backend));

    SimResult result;
    // The game says why on standard error when it ends with a status of its own.
    result.status = RunProgram([&]() {
        ++result.frames;
        return afterFrame(*backend);
    });

    PlatformUseBackend(nullptr);
    Game.Reset();
    std::filesystem::current_path(previous, error);
    return result;
}
