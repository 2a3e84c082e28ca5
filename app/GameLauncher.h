// velorin's run in the real window as its command line asks: plain play, play
// with its input recorded (--record FILE), or a record played back (--replay
// FILE). It puts the recorder or the replayer around the SDL backend, seeds the
// random generator (--seed, the clock otherwise), and runs the program. main
// and the GUI tests share it; the tests watch and drive the game in afterFrame.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct LaunchOptions {
    std::optional<std::uint64_t> seed;   // RandomInclusive's seed; the clock's when not given
    std::string recordFile;              // --record: where the input goes
    std::string replayFile;              // --replay: the record to play back
};

// Runs the game; returns 0 when it ran, or 2 when a record cannot be read or
// written, with a one-line message in error. A record made by another version
// is played all the same, with a warning on standard error.
int LaunchGame(const LaunchOptions& options, const std::function<bool()>& afterFrame, std::string& error);
