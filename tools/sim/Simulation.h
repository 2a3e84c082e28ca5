// Runs the real game (entry, App, main loop, every scene) on the headless
// backend with the simulator's options, writing the trace. A run is a pure
// function of (seed, input script, files): running it again in the same
// process gives the same trace, because every run starts from the game's
// start values.
#pragma once

#include "platform/headless/InputScript.h"
#include "tools/sim/SimOptions.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class HeadlessBackend;

struct SimResult {
    int status = 0;              // 0 normal end, 1 the game's own failure (a save) or a trace
                                 // that failed mid-run, 2 bad arguments, script or files
    std::string error;           // the one-line message; empty when the game gave its own
    long long frames = 0;        // main-loop frames run
    std::vector<std::string> warnings;   // one-line notes for standard error (a record's version, ...)
};

SimResult RunSimulation(const SimOptions& options, std::ostream* trace);

// Called after every main-loop frame has been presented; returning false ends
// the run there, as closing the window would.
using FrameHook = std::function<bool(HeadlessBackend& backend)>;

// The run itself: enters options.dir, starts the game from its start values on
// a fresh backend seeded with options.seed and following `script` (no input
// without one), calls afterFrame after every frame, and restores the shared
// state and the working directory at the end. Ignores options.frames: the
// hook decides when to stop. With loadingFrames (a record's), the loading
// screen lasts that many frames, as it did in the run that made the record.
SimResult RunGame(const SimOptions& options, const std::optional<InputScript>& script, const FrameHook& afterFrame,
                  std::optional<std::int64_t> loadingFrames = std::nullopt);
