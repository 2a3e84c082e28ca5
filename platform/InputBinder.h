// The player's bindings applied to what the devices hold, the same way on
// every backend with a real keyboard and game pad (the window and the page):
// a game key the bindings name is down while one of its player keys is, one
// they do not name reads its own key, and the player's withheld keys reach the
// game never. Pad 1's buttons follow the same rules, by their button bits.
// Keys are named by platform.h's scan codes. No device of its own: the backend
// passes a test of its physical keys, or its pad's physical button bits.
#pragma once

#include "platform/PlayerInput.h"

#include <functional>

class InputBinder {
public:
    using KeyTest = std::function<bool(int key)>;

    void SetBindings(const InputBindings& bindings);
    const InputBindings& Bindings() const { return bindings; }

    // Whether the game's key reads down, with the player's keys down as physical says.
    bool KeyIsDown(int key, const KeyTest& physical) const;
    // A key the game never sees (not even as "any key").
    bool IsWithheld(int key) const;
    // Pad 1's button bits as the game reads them, from the bits of the
    // buttons physically held; the direction bits pass as they are.
    int PadButtonBits(int physical) const;

private:
    InputBindings bindings;
};
