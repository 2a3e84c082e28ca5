// The player's records for the stages played (the thirty of the game, or one
// stage pack's): per stage, how often it was started, cleared and lost, and
// the best time-attack time; for the whole game, the best time from New Start
// to the all-stages-cleared screen. Every best is kept with the input record
// that made it, so that a replay can show it holds. Plain data: RecordsText
// reads and writes it, a RecordsStore keeps it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A best time and the run that made it.
struct KeptBest {
    std::int64_t frames = 0;   // the time, in game frames (60 a second)
    std::string stageHash;     // a stage's best: StagePack::StageHash of the stage as played; empty for the whole game
    std::string record;        // the input record (header and script), line ends included

    bool operator==(const KeptBest&) const = default;
};

struct StageTally {
    std::int64_t started = 0;
    std::int64_t cleared = 0;
    std::int64_t lost = 0;
    std::optional<KeptBest> best;   // time attack's best

    bool operator==(const StageTally&) const = default;
};

struct Records {
    std::string stagesHash;                 // StagePack::ContentHash of the stages these are for
    std::vector<StageTally> stages;         // by stage index (0-based); may be shorter than the stages played
    std::optional<KeptBest> game;           // New Start to the all-stages-cleared screen

    bool operator==(const Records&) const = default;

    // The tally of a stage, made (with zeros) when it is not there yet.
    StageTally& Stage(std::size_t stage)
    {
        if (stages.size() <= stage) stages.resize(stage + 1);
        return stages[stage];
    }
};
