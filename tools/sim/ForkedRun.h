// A copy of the running game, made with fork() between two frames. The copy
// goes on from exactly that frame, just as a run of the whole input script
// from the start would (a run is a pure function of seed, script and files),
// tries something out, sends one report back through a pipe and ends; the
// original waits for the report and goes on as if nothing had happened.
// The copy must not write to anything it shares with the original (the
// trace, standard output): it ends with Finish, which skips every flush.
// Windows has no fork(): there the copy is a new process of the same program
// and command line, handed a resume text the caller makes (the input so far,
// the frame, the task); it plays that input up to the frame, which reaches the
// same state, and takes up the task there (tools/sim/windows/ForkedRun.cpp).
#pragma once

#include <functional>
#include <optional>
#include <string>

class ForkedRun {
public:
    enum class Side { Copy, Original };

    // Forks the process. In the copy returns Copy: the caller gives the copy
    // its task and lets the game run on. In the original waits for the copy to
    // finish and returns Original with the copy's report (empty if the copy
    // died without one, and then `error` says how). A termination request
    // (TerminationWatch) before or while it waits ends the copy at once: the
    // report is empty and `error` is "interrupted". A copy never outlives its
    // original. `resume` is called only where a copy starts anew (Windows),
    // for what the copy needs to get here.
    Side Start(const std::function<std::string()>& resume, std::string& report, std::string& error);

    // In the copy: sends the report and ends the process at once.
    [[noreturn]] void Finish(const std::string& report);

    // In a copy started anew (Windows): the resume text its original made.
    // Nothing in the original, and always nothing where copies are forked.
    static std::optional<std::string> Resume();

    // Whether this process is a copy (forked, or started anew): a copy keeps
    // nothing of its own, so what the run alone keeps (the player's records)
    // asks first.
    static bool InCopy();

private:
    int writeEnd = -1;   // the copy's end of the pipe
};
