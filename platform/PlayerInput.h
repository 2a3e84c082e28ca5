// The player's side of the input, apart from what the game reads: which of
// the player's keys and pad buttons hold the game's own down (the bindings
// the settings make), the keys the player keeps for themselves (settings,
// mute), and what was pressed this frame before any binding (to rebind a
// key, to click or tap the settings screen). Not game calls: the settings and
// the program's own keys make them. The bindings are applied in the backend's
// input before PadButtons, PadStick, KeyIsDown and AnyInputDown read it, so
// the game, and every input record, sees only the game's keys.
#pragma once

#include <map>
#include <vector>

struct InputBindings {
    // A game key (platform.h's scan codes) -> the player's keys that hold it
    // down. A game key not named reads its own key; one named with an empty
    // list is never down.
    std::map<int, std::vector<int>> keys;
    // Pad 1's button n (from 1) as the game reads it -> the player's buttons
    // that hold it. The same rules.
    std::map<int, std::vector<int>> padButtons;
    // The player's own keys: the game never sees them, not as a key and not
    // as "any key".
    std::vector<int> withheldKeys;

    bool operator==(const InputBindings&) const = default;
};

// What the player pressed afresh since the frame before, before any binding
// and withheld keys included, as the last PumpMessages saw it.
struct PlayerPresses {
    std::vector<int> keys;         // by platform.h's scan codes
    std::vector<int> padButtons;   // pad 1's buttons by number, from 1
    bool pointer = false;          // a left click, or a tap of a finger
    int pointerX = 0;              // where, on the game's 1280 x 720 screen
    int pointerY = 0;
    bool padConnected = false;     // pad 1 is there now
};

// Hands the bindings to the backend in use; they hold from the next
// PumpMessages. The default InputBindings{} is the game's own keys.
void PlatformSetInputBindings(const InputBindings& bindings);
PlayerPresses PlatformPlayerPresses();
// Every key, pad button, the stick and the mouse held now count for the
// game only once let go (the stick: back at rest) and pressed again: the
// keys that closed the settings screen do not reach the game.
void PlatformForgetHeldInput();
