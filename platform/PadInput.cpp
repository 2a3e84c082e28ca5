/*
 * Merges keyboard and pad 1 into the button bits and stick position the game reads. Direction keys
 * come from keyAxes as SampleKeys last left it, while bound keys are tested through isDown at the
 * moment of the call, so SampleKeys has to run first in each frame. The input argument selects
 * which of the two devices take part.
 */
#include "platform/PadInput.h"

#include "platform/StickReading.h"
#include "platform/platform.h"

namespace {

constexpr int keyboardInput = 0x1000;

bool ReadsPad1(int input)
{
    return (input & 0xFF) == Pad1;
}

bool ReadsKeyboard(int input)
{
    return (input & keyboardInput) != 0;
}

// One axis of the pad's cross: full deflection when one of its two directions is held.
int CrossAxis(bool negative, bool positive, int stick)
{
    // Neither direction held, or both at once, leaves the axis to the stick.
    if (negative == positive) return stick;
    return positive ? stickFullDeflection : -stickFullDeflection;
}

}  // namespace

PadInput::PadInput()
{
    keyForBit[PadConfirm] = KeyC;
}

int PadInput::ButtonBit(int number)
{
    // Button 1 is 0x10 and button 3 is 0x40; the four bits below are left to the directions.
    return 0x10 << (number - 1);
}

int PadInput::PadBits(const PadReport& pad)
{
    int bits = pad.cross | pad.buttons;
    if (pad.stickY >= stickDirectionThreshold) bits |= PadDown;
    if (pad.stickX <= -stickDirectionThreshold) bits |= PadLeft;
    if (pad.stickX >= stickDirectionThreshold) bits |= PadRight;
    if (pad.stickY <= -stickDirectionThreshold) bits |= PadUp;
    return bits;
}

void PadInput::SampleKeys(const KeyTest& isDown)
{
    keyAxes.Sample(KeyAxes::DownBits(isDown));
}

void PadInput::BindPadButtonToKey(int pad, int bit, int key)
{
    if (pad != Pad1 || bit == 0) return;
    // A bit has at most one key: binding again replaces it, and a key of 0 or less removes it, the
    // default KeyC included.
    if (key <= 0)
        keyForBit.erase(bit);
    else
        keyForBit[bit] = key;
}

int PadInput::PadButtons(int input, const PadReport& pad, const KeyTest& isDown) const
{
    int bits = 0;
    if (ReadsKeyboard(input)) {
        bits |= keyAxes.Directions();
        for (const auto& [bit, key] : keyForBit)
            if (isDown(key)) bits |= bit;
    }
    if (ReadsPad1(input)) bits |= PadBits(pad);
    return bits;
}

void PadInput::PadStick(int input, const PadReport& pad, int* x, int* y) const
{
    // Without pad 1 in input its readings count as zero, so x and y are still written.
    const bool readsPad = ReadsPad1(input);
    const int stickX = readsPad ? pad.stickX : 0;
    const int stickY = readsPad ? pad.stickY : 0;
    const int cross = readsPad ? pad.cross : 0;
    // An axis a direction key pushes reads full deflection that way; else the
    // pad's cross counts as the stick pushed all the way; else the stick.
    const int keyX = ReadsKeyboard(input) ? keyAxes.X() : 0;
    const int keyY = ReadsKeyboard(input) ? keyAxes.Y() : 0;
    *x = keyX != 0 ? keyX * stickFullDeflection : CrossAxis(cross & PadLeft, cross & PadRight, stickX);
    *y = keyY != 0 ? keyY * stickFullDeflection : CrossAxis(cross & PadUp, cross & PadDown, stickY);
}
