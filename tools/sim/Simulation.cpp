#include "tools/sim/Simulation.h"

#include "GameVersion.h"
#include "core/GameState.h"
#include "app/ProgramEntry.h"
#include "assets/LoadingScene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/replay/RecordHeader.h"
#include "tools/sim/TraceWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

SimResult Failure(const std::string& message)
{
    SimResult result;
    result.status = 2;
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

}  // namespace

SimResult RunSimulation(const SimOptions& options, std::ostream* trace)
{
    std::optional<InputScript> script;
    RecordHeader header;
    if (!options.inputFile.empty()) {
        std::ifstream file(options.inputFile, std::ios::binary);
        if (!file) return Failure("cannot read input script '" + options.inputFile + "'");
        std::ostringstream text;
        text << file.rdbuf();
        std::string error;
        if (!RecordHeader::Parse(text.str(), header, error)) return Failure(error);
        script = InputScript::Parse(text.str(), error);
        if (!script) return Failure(error);
    }

    SimOptions run = options;
    std::vector<std::string> warnings;
    if (options.replay) {
        if (header.seed && !options.seedGiven) run.seed = *header.seed;
        if (!header.seed && !options.seedGiven) warnings.push_back("the record names no seed: seed " + std::to_string(run.seed));
        if (header.progressGiven && !PutProgressFile(options.dir, header.progress))
            return Failure("cannot write the progress file in '" + options.dir + "'");
    }
    if (!header.version.empty() && header.version != GameVersion)
        warnings.push_back("the record was made by Velorin " + header.version + ", this is " + GameVersion +
                           ": it may not replay the same");

    std::optional<TraceWriter> writer;
    long long frames = 0;
    std::int64_t loadingFrames = 0;
    SimResult result = RunGame(
        run, script,
        [&](HeadlessBackend& backend) {
            ++frames;
            loadingFrames = backend.StartedThreadFrames();
            if (trace) {
                if (!writer) writer.emplace(*trace, backend);
                writer->WriteFrame();
            }
            return frames < options.frames;
        },
        header.loadingFrames);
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
    if (error) return Failure("cannot enter directory '" + options.dir + "': " + error.message());

    Game.Reset();
    auto* backend = new HeadlessBackend(options.seed);
    if (script) backend->SetInputScript(*script);
    // The loader thread shows the logo while the music loads, then fades it out:
    // the loads buy whatever the fade leaves of the record's loading screen.
    if (loadingFrames) backend->framesForAllLoads = std::max<std::int64_t>(0, *loadingFrames - LogoFadeFrames);
    PlatformUseBackend(std::unique_ptr<PlatformBackend>(backend));

    SimResult result;
    RunProgram([&]() {
        ++result.frames;
        return afterFrame(*backend);
    });

    PlatformUseBackend(nullptr);
    Game.Reset();
    std::filesystem::current_path(previous, error);
    return result;
}
