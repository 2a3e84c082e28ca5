// Whether a kept best holds: its record, replayed as a time-attack attempt
// (the game's logic alone: nothing drawn or heard, the player's devices not
// read), clears its stage on the very frame its time says. One rule for the
// game's records screen and for velorin-sim --check-records. The game is put
// aside meanwhile and comes back as it was.
#pragma once

#include "app/Records.h"

#include <cstdint>
#include <string>

struct BestVerdict {
    bool holds = false;
    std::string reason;          // why not, in plain words; empty when it holds
    std::int64_t replayed = -1;  // the time the replay made, when it cleared
};

// A time-attack record's text: its header (the game's version, the seed,
// the stage) and its script.
std::string AttemptRecordText(std::int32_t stage, const std::string& script);

// stageHash: the stage as it stands now (a best made on another stage does not hold).
BestVerdict CheckStageBest(std::int32_t stage, const KeptBest& best, const std::string& stageHash);
