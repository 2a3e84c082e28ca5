// velorin-sim --check-records FILE: every best of a records file replayed,
// in the private folder the run plays in (it sees the game's data/, so the
// game's files are loaded as in the game). The game is run to its title, where
// each stage's best is checked as the records screen checks it
// (CheckStageBest); then the whole game's best is replayed from the game's
// start (WholeGameCheck). A line a best on the report, then how many hold.
// The counts (started, cleared, lost) are not checked: no record backs them.
// Main thread only.
#pragma once

#include "app/Records.h"
#include "tools/sim/SimOptions.h"

#include <ostream>
#include <string>

class RecordsChecker {
public:
    RecordsChecker(const SimOptions& options, const Records& records, std::ostream& report);

    // 0 every best holds, 1 one does not (or the check could not be made:
    // Failure says why).
    int Run();
    const std::string& Failure() const { return failure; }

private:
    // The stages' bests, from the game's title; false when the game did not get there.
    bool CheckStages();
    void CheckWholeGame();
    void Say(const std::string& what, bool holds, const std::string& how);

    const SimOptions& options;
    const Records& records;
    std::ostream& report;
    int bests = 0;
    int holding = 0;
    std::string failure;
};
