// Reads a stage pack from its text (the format is docs/stage-packs.md). The
// text comes from the caller, which reads the file through the platform; the
// reader touches nothing else. A pack with any problem is refused whole, never
// half-read: each problem is one line "FILE:LINE:COLUMN: what was expected",
// at most maxProblems of them. Work and memory grow with the text alone, and
// the text is refused past maxBytes before anything is read.
#pragma once

#include "play/StagePack.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class StagePackReader {
public:
    static constexpr int version = 1;                 // "velorin-stages 1"
    static constexpr std::size_t maxBytes = 4 * 1024 * 1024;
    static constexpr std::size_t maxStages = 99;      // the counter's two digits
    // A Fountain spawns only while the field holds fewer than 10, so a stage
    // starts with at most that many.
    static constexpr std::size_t maxObstacles = 10;
    // Where an obstacle may start: the rail head's field (x -500..500, y
    // -280..280), with y widened to -300..300 for the floor patterns
    // (Fountain, Hop) that start below it.
    static constexpr float maxX = 500.0f;
    static constexpr float maxY = 300.0f;
    static constexpr std::size_t maxTextBytes = 200;  // a name or an author
    static constexpr std::size_t maxProblems = 20;

    // The pack, or nothing with every problem found (up to maxProblems) in
    // problems. fileName names the pack in the messages.
    static std::optional<StagePack> Read(std::string_view text, const std::string& fileName,
                                         std::vector<std::string>& problems);
};
