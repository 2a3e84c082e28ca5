// What velorin-sim checks and prepares before the game starts, so that a run
// either starts on sound ground or is refused with one line (exit status 2)
// before any file is touched: the folder it runs in and its data/, the input
// it reads (a regular file, read whole; a stage pack, checked whole; the
// records file --check-records checks, read whole), the files it writes (never
// what KeptFiles keeps, nor the trace and the record on one file), the
// progress file it is to replace, and, for --replay and --autoplay without
// --dir and for --prove, --check and --check-records always, a private folder
// to play in.
// Owned by main for the whole run: the private folder goes with it.
#pragma once

#include "app/RecordsText.h"
#include "tools/sim/PrivateFolder.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/Simulation.h"

#include <memory>
#include <string>
#include <vector>

class RunSetup {
public:
    // Checks everything and reads the input; may point options.dir at a
    // private folder. False with a one-line message.
    bool Prepare(SimOptions& options, std::string& error);

    const SimInput& Input() const { return input; }
    // The records file --check-records checks, as read.
    const Records& RecordsToCheck() const { return recordsToCheck.records; }
    // One-line notes for standard error before the run (what it will replace).
    const std::vector<std::string>& Notes() const { return notes; }

private:
    std::string OutputProblem(const SimOptions& options) const;

    SimInput input;
    RecordsReading recordsToCheck;
    std::vector<std::string> notes;
    std::unique_ptr<PrivateFolder> scratch;
};
