// What the player holds down on one frame, as the headless backend sees it.
#pragma once

#include <bitset>

struct InputState {
    std::bitset<256> keys;         // by scan code (KeyEnter, KeyLeft, ...)
    std::bitset<16> padButtons;    // pad 1's buttons; index 0 is button 1
    int stickX = 0;                // pad 1's stick, -1000..1000
    int stickY = 0;
    bool mouseDown = false;        // left button over the window
    bool closeRequested = false;   // the window's close box

    bool operator==(const InputState&) const = default;
};
