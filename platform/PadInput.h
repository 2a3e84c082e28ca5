// Pad 1 as the game reads it on the backends with a real keyboard and game pad
// (the window and the page): the direction keys through KeyAxes, keyboard keys
// bound to pad bits (C confirms from the start), and the pad's own cross,
// buttons and stick. A backend samples the keys once a frame and passes what
// the pad reports; which of them wins (a direction key over the cross over the
// stick) is decided here, once for every backend. Main thread only.
#pragma once

#include "platform/KeyAxes.h"

#include <functional>
#include <map>

// What game pad 1 reports at one moment, in the game's terms.
struct PadReport {
    int cross = 0;     // the cross (or hat) as direction bits
    int buttons = 0;   // button n held sets PadInput::ButtonBit(n)
    int stickX = 0;    // the left stick through the shared dead zone, -1000..1000
    int stickY = 0;
};

class PadInput {
public:
    using KeyTest = std::function<bool(int key)>;

    PadInput();

    // The bit of pad button n (counted from 1): 0x10 << (n - 1).
    static int ButtonBit(int number);
    // The pad's own bits: its cross, its buttons and its stick past half way.
    static int PadBits(const PadReport& pad);

    // Takes one frame's keys.
    void SampleKeys(const KeyTest& isDown);
    void BindPadButtonToKey(int pad, int bit, int key);

    // What PadButtons and PadStick of platform.h read for input (Pad1, the
    // keyboard, or both) with these keys held and this report of the pad.
    int PadButtons(int input, const PadReport& pad, const KeyTest& isDown) const;
    void PadStick(int input, const PadReport& pad, int* x, int* y) const;

private:
    KeyAxes keyAxes;
    std::map<int, int> keyForBit;   // pad 1's button bits set by a keyboard key
};
