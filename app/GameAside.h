// The game as it stands, put aside while frames are played outside it (time
// attack, watching a kept best, checking one) and put back as it was: every
// value of the game, where the random generator stands, and the music that
// was playing; a play scene the game holds waits untouched. The play scene
// those frames made is destroyed. So the game
// goes on afterwards as if they had never been, and a record of the game's
// own frames replays the same. Main thread only.
#pragma once

#include "core/GameState.h"
#include "platform/PlatformBackend.h"

#include <vector>

class GameAside {
public:
    GameAside();
    ~GameAside();
    GameAside(const GameAside&) = delete;
    GameAside& operator=(const GameAside&) = delete;

    // The game as it was put aside.
    const GameValues& Kept() const { return kept; }

private:
    GameValues kept;
    RandomPosition random;
    std::vector<bool> musicPlaying;   // by track
};
