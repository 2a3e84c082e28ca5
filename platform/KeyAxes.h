// The arrow keys and the number pad's 2 4 6 8 read as a stick, the same way on
// every backend. Of the keys held on one axis, the one pressed most recently
// decides; letting it go hands the axis back to a key still held, so rolling
// from one key to its opposite never reads as letting go. Keys are followed
// frame by frame: a backend calls Sample once a frame with the keys down on
// that frame. Keys that went down on the same frame count as pressed together,
// and then Right (or Down) decides, so a replay of the frames gives the same
// answer as the play it was recorded from. Main thread only.
#pragma once

#include "platform/platform.h"

#include <array>
#include <cstdint>

class KeyAxes {
public:
    // The direction keys in the order Sample's bits give them: each axis's
    // negative keys first, so that its positive keys win a same-frame tie.
    static constexpr std::array<int, 8> keys = {
        KeyLeft, KeyNum4, KeyRight, KeyNum6,   // x: left, then right
        KeyUp, KeyNum8, KeyDown, KeyNum2,      // y: up, then down
    };

    // The bits Sample takes, from a test of one key by its code.
    template <typename IsDown>
    static unsigned DownBits(IsDown isDown)
    {
        unsigned bits = 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (isDown(keys[i])) bits |= 1u << i;
        return bits;
    }

    // Takes one frame's direction keys: bit i set while keys[i] is down.
    // Sampling the same keys again changes nothing.
    void Sample(unsigned down);

    // Where the keys push each axis: -1 (left, up), 0 (no key held) or 1 (right, down).
    int X() const { return Axis(0); }
    int Y() const { return Axis(4); }
    // The same as the PadButtons direction bits (PadLeft, PadRight, PadUp, PadDown).
    int Directions() const;

private:
    int Axis(int first) const;

    std::array<std::uint64_t, keys.size()> pressedOn{};   // press number while held, 0 while up
    std::uint64_t presses = 0;
    unsigned sampled = 0;
};
