// velorin-sim --prove FILE: the automatic player clears each stage of a stage
// pack in a run of its own, which continues at that stage from the title (a
// fresh game: the stage depends on nothing played before it), and the input
// of that run, a record with its header, goes into the pack as the stage's
// proof, under the stage's hash. One line per stage on the report.
//
// Nothing made or kept is lost: the pack must be replaceable before the
// proving starts; it is written once, at the end (or when a signal ends the
// proving early), its author's text as it is then with every proof made, and
// the earlier proofs of stages not proven this time that still fit their
// stage. A pack whose stages were edited meanwhile, or that cannot be written
// after all, is left alone: the pack as proven goes into a new file beside it
// (NAME-proven.txt), or, failing that, onto the report. Main thread only; the
// automatic player forks copies of the game to look ahead.
#pragma once

#include "play/StagePack.h"
#include "tools/sim/SimOptions.h"

#include <ostream>
#include <string>
#include <vector>

class PackProver {
public:
    PackProver(const SimOptions& options, std::ostream& report);

    // 0 every stage proven and the pack written; 1 a stage not proven, the
    // proving interrupted, or the proofs not in the pack (Failure says which).
    int Run();
    const std::string& Failure() const { return failure; }

private:
    enum class Written { IntoThePack, Beside, Printed };

    Written WriteProofs(const std::vector<StageProof>& found, std::string& where);
    std::string ProvenText(StagePack pack, const std::vector<StageProof>& found) const;

    const SimOptions& options;
    std::ostream& report;
    std::string failure;
};
