// Runs the real game (entry, App, main loop, every scene) on the headless
// backend with the simulator's options, writing the trace. A run is a pure
// function of (seed, input script, files): running it again in the same
// process gives the same trace, because every run starts from the game's
// start values.
#pragma once

#include "platform/headless/InputScript.h"
#include "platform/replay/RecordHeader.h"
#include "tools/sim/SimOptions.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class HeadlessBackend;
class RunRecords;

struct SimResult {
    int status = 0;              // 0 normal end, 1 the game's own failure (a save) or a trace
                                 // that failed mid-run, 2 bad arguments, script or files
    std::string error;           // the one-line message; empty when the game gave its own
    long long frames = 0;        // main-loop frames run
    std::vector<std::string> warnings;   // one-line notes for standard error (a record's version, ...)
};

// What --input or --replay names: the script and the record's header (empty
// without a file).
struct SimInput {
    std::optional<InputScript> script;
    RecordHeader header;
};

// Reads options.inputFile, which must be a regular file of at most
// InputScript::maxScriptBytes (a pipe or a device is refused before it is
// opened, so it can neither block nor run on for ever); false with a one-line
// message when it cannot be read or is no valid script or header.
bool ReadSimInput(const SimOptions& options, SimInput& input, std::string& error);

// Runs the input: with options.replay, the header's seed (unless --seed was
// given) and its progress file, put in options.dir first; a record's loading
// screen lasts as long as the record's, but never more than options.frames.
// records, when given, keeps the player's records of the run (RunRecords).
SimResult RunSimulation(const SimOptions& options, const SimInput& input, std::ostream* trace,
                        RunRecords* records = nullptr);

// ReadSimInput and RunSimulation in one.
SimResult RunSimulation(const SimOptions& options, std::ostream* trace, RunRecords* records = nullptr);

// Called after every main-loop frame has been presented; returning false ends
// the run there, as closing the window would.
using FrameHook = std::function<bool(HeadlessBackend& backend)>;

// The run itself: enters options.dir, starts the game from its start values on
// a fresh backend seeded with options.seed and following `script` (no input
// without one), calls afterFrame after every frame, and restores the shared
// state and the working directory at the end. Ignores options.frames: the
// hook decides when to stop. With loadingFrames (a record's), the loading
// screen lasts that many frames, as it did in the run that made the record.
// With records, the player's records are kept as the game keeps them, the
// recorder in front of the backend (the hook is still handed the headless
// backend itself).
SimResult RunGame(const SimOptions& options, const std::optional<InputScript>& script, const FrameHook& afterFrame,
                  std::optional<std::int64_t> loadingFrames = std::nullopt, RunRecords* records = nullptr);
