// velorin-sim: the real game on the headless backend, as fast as the machine
// allows, driven by an input script and writing a trace of every frame; or,
// with --autoplay, played by the automatic player.
#include "tools/sim/Autoplayer.h"
#include "tools/sim/Simulation.h"

#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<SimOptions> options = SimOptions::Parse({argv + 1, argv + argc}, error);
    if (!options) {
        std::fprintf(stderr, "velorin-sim: %s\n", error.c_str());
        return 2;
    }

    // Autoplay reports on standard output, so its trace goes only to a file.
    std::ofstream file;
    std::ostream* trace = options->autoplay ? nullptr : &std::cout;
    if (!options->traceFile.empty()) {
        file.open(options->traceFile, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "velorin-sim: cannot write trace file '%s'\n", options->traceFile.c_str());
            return 2;
        }
        trace = &file;
    }

    std::ios::sync_with_stdio(false);
    if (options->autoplay) {
        Autoplayer player(*options, std::cout);
        const int status = player.Run(trace);
        std::cout.flush();
        if (status != 0) std::fprintf(stderr, "velorin-sim: %s\n", player.Failure().c_str());
        return status;
    }
    const SimResult result = RunSimulation(*options, trace);
    for (const std::string& warning : result.warnings) std::fprintf(stderr, "velorin-sim: warning: %s\n", warning.c_str());
    if (result.status != 0) std::fprintf(stderr, "velorin-sim: %s\n", result.error.c_str());
    return result.status;
}
