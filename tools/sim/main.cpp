// velorin-sim: the real game on the headless backend, as fast as the machine
// allows, driven by an input script and writing a trace of every frame; or,
// with --autoplay, played by the automatic player.
#include "platform/headless/QuotedToken.h"
#include "tools/sim/Autoplayer.h"
#include "tools/sim/PrivateFolder.h"
#include "tools/sim/Simulation.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

namespace fs = std::filesystem;

constexpr int badArguments = 2;

int Refuse(const std::string& message)
{
    std::fprintf(stderr, "velorin-sim: %s\n", message.c_str());
    return badArguments;
}

// Where --record will write, checked before the run: its folder must exist.
std::string RecordProblem(const std::string& record)
{
    if (record.empty()) return "";
    const fs::path folder = fs::path(record).parent_path();
    std::error_code code;
    if (!folder.empty() && !fs::is_directory(folder, code))
        return "cannot write the record " + QuotedToken(record) + ": no folder " + QuotedToken(folder.string());
    if (fs::is_directory(record, code)) return "cannot write the record " + QuotedToken(record) + ": it is a folder";
    return "";
}

// Autoplay needs the game's data/ in the folder it plays in.
std::string DataProblem(const fs::path& folder)
{
    std::error_code code;
    if (!fs::is_directory(folder, code)) return "";   // the run names the missing folder itself
    if (fs::is_directory(folder / "data", code)) return "";
    return "no data/ folder in " + QuotedToken(folder.string()) + ", so there is nothing to play";
}

}  // namespace

int main(int argc, char** argv)
{
    std::string error;
    std::optional<SimOptions> options = SimOptions::Parse({argv + 1, argv + argc}, error);
    if (!options) return Refuse(error);
    if (options->help) {
        std::fputs(SimOptions::Usage(), stdout);
        return 0;
    }
    if (const std::string problem = RecordProblem(options->recordFile); !problem.empty()) return Refuse(problem);

    // Autoplay without --dir plays in a folder of its own, so the caller's
    // StageData.dat is never touched.
    std::unique_ptr<PrivateFolder> scratch;
    if (options->autoplay) {
        if (const std::string problem = DataProblem(options->dir); !problem.empty()) return Refuse(problem);
        if (!options->dirGiven) {
            scratch = std::make_unique<PrivateFolder>(fs::path(options->dir) / "data", error);
            if (scratch->Path().empty()) return Refuse(error);
            options->dir = scratch->Path().string();
        }
    }

    // Autoplay reports on standard output, so its trace goes only to a file.
    std::ofstream file;
    std::ostream* trace = options->autoplay ? nullptr : &std::cout;
    if (!options->traceFile.empty()) {
        file.open(options->traceFile, std::ios::binary);
        if (!file) return Refuse("cannot write trace file " + QuotedToken(options->traceFile));
        trace = &file;
    }

    std::ios::sync_with_stdio(false);
    if (options->autoplay) {
        Autoplayer player(*options, std::cout);
        const int status = player.Run(trace);
        std::cout.flush();
        if (status != 0 && !player.Failure().empty()) std::fprintf(stderr, "velorin-sim: %s\n", player.Failure().c_str());
        return status;
    }
    const SimResult result = RunSimulation(*options, trace);
    for (const std::string& warning : result.warnings) std::fprintf(stderr, "velorin-sim: warning: %s\n", warning.c_str());
    if (result.status != 0 && !result.error.empty()) std::fprintf(stderr, "velorin-sim: %s\n", result.error.c_str());
    return result.status;
}
