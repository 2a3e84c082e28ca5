// velorin-sim --prove FILE: the automatic player clears each stage of a stage
// pack in a run of its own, which continues at that stage from the title (a
// fresh game: the stage depends on nothing played before it), and the input
// of that run, a record with its header, goes into the pack as the stage's
// proof, under the stage's hash. One line per stage on the report; the pack
// is written back (its author's text as it was, then the proofs) even when a
// stage could not be proven, so the proofs found are kept. Main thread only;
// the automatic player forks copies of the game to look ahead.
#pragma once

#include "tools/sim/SimOptions.h"

#include <ostream>
#include <string>

class PackProver {
public:
    PackProver(const SimOptions& options, std::ostream& report);

    // 0 every stage proven and the pack written; 1 a stage not proven, or the
    // pack could not be written (Failure says which).
    int Run();
    const std::string& Failure() const { return failure; }

private:
    const SimOptions& options;
    std::ostream& report;
    std::string failure;
};
