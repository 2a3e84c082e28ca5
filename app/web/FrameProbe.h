// The game's state after a frame, as one JSON object with the keys of the
// simulator's trace that a test compares: frame, scene, stage, startStage,
// progressFound, the language of the game's texts ("ja" or "en"), the piece
// and its rail head, and the frame's work time. The
// browser entry hands it to the page's test hook.
#pragma once

#include "platform/PlayerInput.h"

#include <cstdint>
#include <string>

class FrameProbe {
public:
    // With presses, the player's presses of the frame too (a test of the
    // page's input asks for them): "presses": {keys, padButtons, pointer: [x, y] or null}.
    static std::string StateJson(std::int64_t frame, double workMs, const PlayerPresses* presses = nullptr);
    // For benchmarks: the running stage's rail head gets count pieces at once
    // (a zigzag across the field) and counts as arrived, so they stay drawn.
    static bool LayRail(int count);
};
