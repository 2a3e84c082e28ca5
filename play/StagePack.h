// A stage pack: stages made by players, played instead of the thirty built-in
// ones. Each stage is its obstacles in the order they are built (the order sets
// each obstacle's place in the field, which Burst and Circuit use), all in the
// plane z = 0. A pack may carry, per stage, a proof that it can be won: the
// input of a run that clears it, as an input record. Plain data: the reader
// (StagePackReader) makes it from text, StagePackText writes it back.
#pragma once

#include "play/StageTable.h"

#include <cstdint>
#include <string>
#include <vector>

// The input that clears one stage: a whole record (header and script) of a run
// that continues at that stage, with the stage's hash when it was proven, so a
// stage edited since no longer counts as proven.
struct StageProof {
    std::int32_t stage = 0;       // 0-based
    std::string stageHash;        // StagePack::StageHash of the stage as proven
    std::string record;           // the record's text, line ends included
};

// A coordinate as packs write it: the shortest text that reads back as the same float.
std::string CoordinateText(float value);

struct StagePack {
    std::string name;
    std::string author;
    std::vector<std::vector<StageObstacle>> stages;   // a row's `stage` is its stage's index
    std::vector<StageProof> proofs;                   // in stage order, at most one a stage
    std::string stagesText;   // the text as written up to its first proof (the whole text without proofs)

    // The thirty stages of the game, from the stage table, as a pack.
    static StagePack BuiltIn();

    // Sixteen hex digits naming a stage's obstacles (patterns and places, in
    // order): the same for the same stage whatever the text's spacing,
    // comments or number spelling.
    std::string StageHash(std::int32_t stage) const;
    // The same over every stage in order: what the pack's progress is kept under.
    std::string ContentHash() const;
    // "StageData-<content hash>.dat": the pack's progress file, beside the game's own.
    std::string ProgressFileName() const;

    // The proof of a stage, or null.
    const StageProof* ProofOf(std::int32_t stage) const;
};
