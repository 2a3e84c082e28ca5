// Runs the real game (entry, App, main loop, every scene) on the headless
// backend with the simulator's options, writing the trace. A run is a pure
// function of (seed, input script, files): running it again in the same
// process gives the same trace, because every run starts from the game's
// start values.
#pragma once

#include "tools/sim/SimOptions.h"

#include <ostream>
#include <string>

struct SimResult {
    int status = 0;              // 0 normal end, 2 bad arguments or script
    std::string error;           // the one-line message when status is 2
    long long frames = 0;        // main-loop frames run
};

SimResult RunSimulation(const SimOptions& options, std::ostream* trace);
