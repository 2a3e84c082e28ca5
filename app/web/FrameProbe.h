// The game's state after a frame, as one JSON object with the keys of the
// simulator's trace that a test compares: frame, scene, stage, startStage,
// progressFound, the piece and its rail head. The browser entry hands it to
// the page's test hook.
#pragma once

#include <cstdint>
#include <string>

class FrameProbe {
public:
    static std::string StateJson(std::int64_t frame);
};
