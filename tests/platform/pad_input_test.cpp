// Pad 1 as the window and the page read it: which of a direction key, the
// pad's cross and its stick wins, what the keyboard alone and the pad alone
// see, and keys bound to pad bits.
#include "platform/PadInput.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Input selector for the row where the pad reports a cross direction, a button and a full stick,
// yet only the key may count.
constexpr int keyboardOnly = 0x1000;

// One row: the devices' state, then the expected stick and bits. Positive y is down: KeyNum2 gives
// 1000, PadUp gives -1000.
struct Case {
    const char* name;
    int input;
    std::set<int> keys;
    PadReport pad;
    int x, y;
    int bits;
};

// The stick takes one winner per axis, while the bits gather each source. In CrossOverStick the
// cross's down beats the stick's -900, so y is 1000, but the stick still adds PadUp; x has no
// cross direction and keeps 300. A stick sets a bit from 500 on: -500 gives PadLeft, 499 gives
// nothing.
const Case cases[] = {
    {"Nothing", InputKeyboardAndPad1, {}, {}, 0, 0, 0},
    {"KeyOverCross", InputKeyboardAndPad1, {KeyLeft}, {PadRight, 0, 0, 0}, -1000, 0, PadLeft | PadRight},
    {"KeyOnOneAxisCrossOnTheOther", InputKeyboardAndPad1, {KeyRight}, {PadUp, 0, 0, 0}, 1000, -1000,
     PadRight | PadUp},
    {"CrossOverStick", InputKeyboardAndPad1, {}, {PadDown, 0, 300, -900}, 300, 1000, PadDown | PadUp},
    {"BothCrossDirectionsLeaveTheStick", InputKeyboardAndPad1, {}, {PadLeft | PadRight, 0, 420, 0}, 420, 0,
     PadLeft | PadRight},
    {"StickPastHalfSetsBits", Pad1, {}, {0, 0, -500, 499}, -500, 499, PadLeft},
    {"KeyboardAloneSeesNoPad", keyboardOnly, {KeyNum2}, {PadLeft, 0x40, -1000, 0}, 0, 1000, PadDown},
    {"PadAloneSeesNoKeys", Pad1, {KeyUp, KeyC}, {0, 0x80, 0, 0}, 0, 0, 0x80},
    {"ConfirmKeyIsC", InputKeyboardAndPad1, {KeyC}, {}, 0, 0, PadConfirm},
};

TEST(PadInput, KeysCrossAndStick)
{
    for (const Case& c : cases) {
        PadInput input;
        // PadStick takes no key reader, so the keys must be sampled first; PadButtons reads them
        // through its own argument.
        input.SampleKeys([&](int key) { return c.keys.count(key) != 0; });
        // Neither 7 is an expected value, so a PadStick that leaves an output unwritten fails even
        // in the rows expecting 0.
        int x = 7, y = 7;
        input.PadStick(c.input, c.pad, &x, &y);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
        EXPECT_EQ(input.PadButtons(c.input, c.pad, [&](int key) { return c.keys.count(key) != 0; }), c.bits)
            << c.name;
    }
}

TEST(PadInput, BoundKeysFollowTheGame)
{
    PadInput input;
    const auto enterDown = [](int key) { return key == KeyEnter; };
    EXPECT_EQ(input.PadButtons(InputKeyboardAndPad1, {}, enterDown), 0);
    input.BindPadButtonToKey(Pad1, PadConfirm, KeyEnter);
    EXPECT_EQ(input.PadButtons(InputKeyboardAndPad1, {}, enterDown), PadConfirm);
    // Were the pad number ignored, key 0 would undo the Enter binding here, as it does for pad 1
    // below.
    input.BindPadButtonToKey(Pad1 + 1, PadConfirm, 0);   // only pad 1 takes bindings
    EXPECT_EQ(input.PadButtons(InputKeyboardAndPad1, {}, enterDown), PadConfirm);
    input.BindPadButtonToKey(Pad1, PadConfirm, 0);
    EXPECT_EQ(input.PadButtons(InputKeyboardAndPad1, {}, enterDown), 0);
}

TEST(PadInput, ButtonBitsCountFromOne)
{
    EXPECT_EQ(PadInput::ButtonBit(1), 0x10);
    EXPECT_EQ(PadInput::ButtonBit(3), PadConfirm);
    EXPECT_EQ(PadInput::ButtonBit(7), PadBack);
    EXPECT_EQ(PadInput::ButtonBit(8), PadStart);
}

}  // namespace
