// The files a run of the game reads or keeps, which nothing the run writes (a
// record, a trace, a pack's proofs) may land on: the game's progress file and
// records file and every stage pack's beside them, the game's data folder,
// and each file the run reads (the stage pack played, the record replayed,
// the input script). One rule for velorin and velorin-sim alike, checked
// before anything starts.
// Links and hard links count: a name that reaches one of these files by any
// way is that file.
#pragma once

#include <string>
#include <utility>
#include <vector>

class KeptFiles {
public:
    // saveFolder holds StageData.dat, Records.txt and the packs'
    // StageData-<hash>.dat and Records-<hash>.txt ("" is the working folder);
    // dataFolder is the game's data.
    KeptFiles(std::string saveFolder, std::string dataFolder);

    // A file the run reads, and how a refusal names it ("the stage pack being played").
    void AddInput(const std::string& path, const std::string& what);

    // Why an output may not go to path, completing "... is "; empty when it may.
    std::string Clash(const std::string& path) const;

private:
    std::string saveFolder;
    std::string dataFolder;
    std::vector<std::pair<std::string, std::string>> inputs;
};
