// The player's bindings (InputBindings) applied to what the devices hold: a
// game key reads the player's keys bound to it, or else its own key; pad 1's
// buttons likewise; the player's own keys (withheld) never reach the game.
// Shared by the backends with a keyboard and a pad. Main thread only.
#pragma once

#include "platform/PlayerInput.h"

#include <functional>

class InputBinder {
public:
    // The highest pad button a binding may name or be read from.
    static constexpr int highestPadButton = 24;

    void Set(const InputBindings& bindings);

    // Whether the game's key gameKey is down, physicalDown telling which of
    // the player's keys are (by the same scan codes).
    bool KeyDown(int gameKey, const std::function<bool(int)>& physicalDown) const;
    // Pad 1's bits as the game reads them, from the bits the pad holds: each
    // button (PadInput::ButtonBit) from the player's buttons bound to it; the
    // cross's bits as they are.
    int PadBits(int physicalBits) const;
    // One of the player's own keys, which the game never sees.
    bool Withheld(int key) const;

private:
    InputBindings bindings;
};
