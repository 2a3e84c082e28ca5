/*
 * Plays one run of the game on the headless backend and turns its outcome into a status, an error
 * line and warnings. ReadSimInput supplies the script and header; RunSimulation applies the
 * header, builds a frame hook that writes the trace and counts frames, and passes it to RunGame.
 * RunGame sets up the shared game state, the working directory and the backend, and undoes them in
 * a fixed order. Because that state belongs to the whole process, runs must follow one another and
 * not overlap.
 */
#include "tools/sim/Simulation.h"

#include "GameVersion.h"
#include "core/GameState.h"
#include "app/ProgramEntry.h"
#include "assets/LoadingScene.h"
#include "platform/AssetFile.h"
#include "platform/ProcessEnvironment.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/QuotedToken.h"
#include "platform/replay/RecordHeader.h"
#include "play/StagesInPlay.h"
#include "tools/sim/RunProgressFile.h"
#include "tools/sim/RunRecords.h"
#include "tools/sim/TraceWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// The default status 2 suits what goes wrong before the game plays. The result is a new one, so
// its frame count is 0 and warnings gathered so far are not in it.
SimResult Failure(const std::string& message, int status = 2)
{
    SimResult result;
    result.status = status;
    result.error = message;
    return result;
}

// The frames the run's loading screen is stretched to: the record's, as long
// as --frames lets the run go that far.
std::optional<std::int64_t> LoadingToRun(const SimOptions& options, const RecordHeader& header)
{
    // No value leaves the backend's own loading time alone. A record of 500 frames under --frames
    // 300 gives 300, and the shortfall is reported after the run.
    if (!header.loadingFrames) return std::nullopt;
    return std::min(*header.loadingFrames, options.frames);
}

}  // namespace

bool ReadSimInput(const SimOptions& options, SimInput& input, std::string& error)
{
    // No file is a success: the script stays unset and the run has no input.
    if (options.inputFile.empty()) return true;
    const std::string option = options.replay ? "--replay" : "--input";
    const AssetFile file = ReadAssetFile(options.inputFile, InputScript::maxScriptBytes);
    if (!file.Read()) {
        error = file.Refusal(option + " " + QuotedToken(options.inputFile));
        return false;
    }
    // The same bytes are parsed twice, header first, so a bad header is reported ahead of a bad
    // rule. This happens for --input as well, so a header's version and loading time count there
    // too; its seed and progress file are used by --replay alone.
    if (!RecordHeader::Parse(file.bytes, input.header, error)) return false;
    input.script = InputScript::Parse(file.bytes, error);
    return input.script.has_value();
}

SimResult RunSimulation(const SimOptions& options, std::ostream* trace, RunRecords* records)
{
    SimInput input;
    std::string error;
    if (!ReadSimInput(options, input, error)) return Failure(error);
    return RunSimulation(options, input, trace, records);
}

SimResult RunSimulation(const SimOptions& options, const SimInput& input, std::ostream* trace, RunRecords* records)
{
    const RecordHeader& header = input.header;
    // A copy, because the record's seed may have to replace the one in the caller's const options.
    SimOptions run = options;
    std::vector<std::string> warnings;
    if (options.replay) {
        if (header.seed && !options.seedGiven) run.seed = *header.seed;
        if (!header.seed && !options.seedGiven) warnings.push_back("the record names no seed: seed " + std::to_string(run.seed));
        std::string error;
        // Done before RunGame changes directory, while a relative options.dir still starts from
        // the caller's folder, and before the game could read the old progress.
        if (header.progressGiven && !PutProgressFile(options.dir, options.progressFile, header.progress, error)) return Failure(error);
    }
    if (!header.version.empty() && header.version != GameVersion)
        warnings.push_back("the record was made by Velorin " + header.version + ", this is " + GameVersion +
                           ": it may not replay the same");
    if (header.loadingUnknown)
        warnings.push_back("the record does not say how long its loading screen took (loading: unknown): "
                           "the frames after it may not line up");

    // The first line is pushed out at once, so a trace that cannot be written
    // at all is an error of the arguments; one that fails later ends the run.
    std::optional<TraceWriter> writer;
    // These outlive the hook, which captures them by reference. Frames count from 1, so 0 in
    // traceFailedAt means no failure.
    long long frames = 0;
    std::int64_t loadingFrames = 0;
    long long traceFailedAt = 0;
    int traceError = 0;
    const std::optional<std::int64_t> loading = LoadingToRun(options, header);
    SimResult result = RunGame(
        run, input.script,
        [&](HeadlessBackend& backend) {
            ++frames;
            // Copied out on each frame, because the backend is no longer available once RunGame
            // returns and the final warnings need the last value.
            loadingFrames = backend.StartedThreadFrames();
            if (trace) {
                // Built on the first frame, since the writer needs the backend and RunGame creates
                // that itself.
                if (!writer) writer.emplace(*trace, backend);
                writer->WriteFrame();
                if (frames == 1) trace->flush();
                if (!*trace) {
                    traceFailedAt = frames;
                    // Read straight after the failed write, before another call can change errno.
                    traceError = errno;
                    return false;
                }
            }
            // The frame just played is already counted: with --frames 3 the hook returns true
            // after frames 1 and 2 and false after 3, so exactly three are played.
            return frames < options.frames;
        },
        loading, records);
    // Output still buffered may fail only now. The flush is skipped when a write already failed,
    // which keeps the first failure's frame and reason.
    if (trace && traceFailedAt == 0 && !trace->flush()) {
        traceFailedAt = frames;
        traceError = errno;
    }
    if (traceFailedAt != 0) {
        const std::string where = options.traceFile.empty() ? "standard output" : QuotedToken(options.traceFile);
        const std::string reason = traceError != 0 ? std::string(": ") + std::strerror(traceError) : "";
        // A failure at frame 1 means the destination did not work from the start, status 2. One at
        // frame 250 comes from a run under way, status 1. Either replaces the game's own result.
        if (traceFailedAt == 1) return Failure("cannot write the trace to " + where + reason);
        return Failure("writing the trace to " + where + " failed after frame " + std::to_string(traceFailedAt) + reason, 1);
    }
    // loading is set only if the header has loadingFrames, so the dereference holds. The first
    // case is a screen cut by --frames; the second is one asked for in full that still took a
    // different number of frames.
    if (loading && result.status == 0 && *loading < *header.loadingFrames)
        warnings.push_back("the record's loading screen of " + std::to_string(*header.loadingFrames) +
                           " frames is longer than --frames " + std::to_string(options.frames) + ": it took " +
                           std::to_string(loadingFrames) + " here, so the frames after it do not line up");
    else if (loading && result.status == 0 && loadingFrames != *header.loadingFrames)
        warnings.push_back("the loading screen took " + std::to_string(loadingFrames) + " frames, the record's " +
                           std::to_string(*header.loadingFrames) + ": the frames after it do not line up");
    warnings.insert(warnings.end(), result.warnings.begin(), result.warnings.end());
    result.warnings = warnings;
    return result;
}

SimResult RunGame(const SimOptions& options, const std::optional<InputScript>& script, const FrameHook& afterFrame,
                  std::optional<std::int64_t> loadingFrames, RunRecords* records)
{
    std::error_code error;
    // Taken before the change below, so the caller's folder can be restored at the end. If
    // entering options.dir fails, the return comes before the game state or the backend is
    // touched.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(PathOfUtf8(options.dir), error);
    if (error) return Failure("cannot enter directory " + QuotedToken(options.dir) + ": " + error.message());

    // The reset comes first so that it cannot undo the language and the pack set after it.
    Game.Reset();
    Game.TextLanguage = options.language;
    PlayStagePack(options.pack);
    auto* backend = new HeadlessBackend(options.seed);
    if (script) backend->SetInputScript(*script);
    // The loader thread shows the logo while the music loads, then fades it out:
    // the loads buy whatever the fade leaves of the record's loading screen.
    if (loadingFrames) backend->framesForAllLoads = std::max<std::int64_t>(0, *loadingFrames - LogoFadeFrames);
    // Ownership moves here and then on to the platform, through the recorder if there is one. The
    // raw pointer stays for the hook and must not be used once the backend is taken out below.
    std::unique_ptr<PlatformBackend> installed(backend);
    if (records) installed = records->Start(std::move(installed), options.seed);
    PlatformUseBackend(std::move(installed));

    SimResult result;
    // The game says why on standard error when it ends with a status of its own.
    result.status = RunProgram([&]() {
        // Counted before the hook runs, so the frame on which the hook ends the run is included.
        ++result.frames;
        return afterFrame(*backend);
    }, nullptr, records ? &records->Player() : nullptr);

    // The recorder stops while the backend it stands in front of is still installed.
    if (records) records->Stop();
    PlatformUseBackend(nullptr);
    Game.Reset();
    // Restored last, so relative paths used while the recorder and backend shut down still resolve
    // in options.dir.
    std::filesystem::current_path(previous, error);
    return result;
}
