#include "tools/sim/Simulation.h"

#include "core/GameState.h"
#include "app/ProgramEntry.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/sim/TraceWriter.h"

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

}  // namespace

SimResult RunSimulation(const SimOptions& options, std::ostream* trace)
{
    std::optional<InputScript> script;
    if (!options.inputFile.empty()) {
        std::ifstream file(options.inputFile, std::ios::binary);
        if (!file) return Failure("cannot read input script '" + options.inputFile + "'");
        std::ostringstream text;
        text << file.rdbuf();
        std::string error;
        script = InputScript::Parse(text.str(), error);
        if (!script) return Failure(error);
    }

    std::optional<TraceWriter> writer;
    long long frames = 0;
    return RunGame(options, script, [&](HeadlessBackend& backend) {
        ++frames;
        if (trace) {
            if (!writer) writer.emplace(*trace, backend);
            writer->WriteFrame();
        }
        return frames < options.frames;
    });
}

SimResult RunGame(const SimOptions& options, const std::optional<InputScript>& script, const FrameHook& afterFrame)
{
    std::error_code error;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(options.dir, error);
    if (error) return Failure("cannot enter directory '" + options.dir + "': " + error.message());

    Game.Reset();
    auto* backend = new HeadlessBackend(options.seed);
    if (script) backend->SetInputScript(*script);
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
