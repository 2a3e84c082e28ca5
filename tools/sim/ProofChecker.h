// velorin-sim --check FILE: replays the proof of every stage of a stage pack
// (the record --prove wrote) and says, one line a stage, whether it still
// holds: the stage is as it was proven (its hash) and the record's input,
// replayed from the game's start with the record's seed and progress file,
// clears it. A replay is cheap: no search, one run of a few thousand frames.
#pragma once

#include "tools/sim/SimOptions.h"

#include <ostream>
#include <string>

class ProofChecker {
public:
    ProofChecker(const SimOptions& options, std::ostream& report);

    // 0 every stage's proof holds; 1 one has none or does not hold.
    int Run();
    const std::string& Failure() const { return failure; }

private:
    // Empty when the proof of the stage holds; otherwise why not.
    std::string Check(int stage, long long& clearedOn) const;

    const SimOptions& options;
    std::ostream& report;
    std::string failure;
};
