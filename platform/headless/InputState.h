// What the player holds down on one frame, as a backend without a real
// keyboard or pad sees it, and how the platform's input readings follow from it.
#pragma once

#include <bitset>

class KeyAxes;

struct InputState {
    std::bitset<256> keys;         // by scan code (KeyEnter, KeyLeft, ...)
    std::bitset<16> padButtons;    // pad 1's buttons; index 0 is button 1
    int stickX = 0;                // pad 1's stick, -1000..1000
    int stickY = 0;
    bool mouseDown = false;        // left button over the window
    bool closeRequested = false;   // the window's close box

    bool operator==(const InputState&) const = default;

    // The direction keys held, as KeyAxes::Sample takes them.
    unsigned DirectionKeys() const;
    // The stick reading of keyboard and pad 1: the arrow keys (and number-pad
    // 2 4 6 8) give full deflection, as the axes that follow them from frame to
    // frame resolve them; an axis no key pushes reads the pad's stick.
    void Stick(const KeyAxes& axes, int* x, int* y) const;
    // The pad bits of keyboard and pad 1: directions from Stick, button n at
    // 0x10 << (n - 1), and the confirm bit also from confirmKey.
    int PadBits(const KeyAxes& axes, int confirmKey) const;
    // Any key but Caps Lock, any pad input, a mouse button: by the flags asked.
    bool AnyDown(int flags) const;
};
