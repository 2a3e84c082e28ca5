// A copy of the running game, made with fork() between two frames. The copy
// goes on from exactly that frame, just as a run of the whole input script
// from the start would (a run is a pure function of seed, script and files),
// tries something out, sends one report back through a pipe and ends; the
// original waits for the report and goes on as if nothing had happened.
// The copy must not write to anything it shares with the original (the
// trace, standard output): it ends with Finish, which skips every flush.
// Windows has no fork(): there the copy is a new process of the same program
// and command line that replays the run from its start, given the reports of
// the copies before it so that it takes every decision the original took,
// until it reaches this copy's Start (tools/sim/windows/ForkedRun.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class ForkedRun {
public:
    enum class Side { Copy, Original };

    // Forks the process. In the copy returns Copy: the caller gives the copy
    // its task and lets the game run on. In the original waits for the copy to
    // finish and returns Original with the copy's report (empty if the copy
    // died without one, and then `error` says how).
    Side Start(std::string& report, std::string& error);

    // In the copy: sends the report and ends the process at once.
    [[noreturn]] void Finish(const std::string& report);

    // Whether this process is a copy that replays the run from its start
    // (Windows); it then writes nothing the original writes (the trace).
    static bool ReplayingCopy();

private:
    int writeEnd = -1;                  // the copy's end of the pipe
    std::vector<std::string> reports;   // Windows: every copy's report so far, in order
    std::size_t starts = 0;             // Windows: Start calls so far
};
