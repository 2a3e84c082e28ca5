// What a frame of play did to the player's records, read from the game's
// state after the frame: a stage started (built, for its first try or a retry
// after a loss), cleared or lost; a New Start's play made, and the
// all-stages-cleared screen asked for. The same for the game's own frames and
// for time attack's. It only looks: nothing here changes the game.
#pragma once

#include <cstdint>
#include <optional>

struct PlayEvents {
    std::optional<std::int32_t> started;   // the stage, 0-based
    std::optional<std::int32_t> cleared;
    std::optional<std::int32_t> lost;
    bool newStartMade = false;             // the play scene of a New Start was made on this frame
    bool allCleared = false;               // the last stage's clear asked for the all-stages-cleared screen
};

class PlayWatch {
public:
    PlayEvents AfterFrame();

private:
    bool inPlay = false;
    std::int32_t goalState = 0;
    std::int32_t scene = -1;
};
