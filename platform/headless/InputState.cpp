/*
 * Turns one frame's held keys, buttons and stick into the readings a caller polls. Stick and
 * PadBits resolve direction through the same Axis rule, so they agree on it for the same axes.
 */
#include "platform/headless/InputState.h"

#include "platform/KeyAxes.h"
#include "platform/platform.h"

#include <algorithm>

namespace {

constexpr int fullDeflection = 1000;

int Axis(int keyDirection, int stick)
{
    // A pushing key wins over the stick outright: direction -1 with the stick at 700 gives -1000.
    if (keyDirection != 0) return keyDirection * fullDeflection;
    return std::clamp(stick, -fullDeflection, fullDeflection);
}

}  // namespace

unsigned InputState::DirectionKeys() const
{
    return KeyAxes::DownBits([this](int key) { return keys[key]; });
}

void InputState::Stick(const KeyAxes& axes, int* x, int* y) const
{
    *x = Axis(axes.X(), stickX);
    *y = Axis(axes.Y(), stickY);
}

int InputState::PadBits(const KeyAxes& axes, int confirmKey) const
{
    int x = 0;
    int y = 0;
    Stick(axes, &x, &y);
    int bits = 0;
    // There is no dead zone: a deflection of 1 already sets a direction bit.
    if (y > 0) bits |= PadDown;
    if (x < 0) bits |= PadLeft;
    if (x > 0) bits |= PadRight;
    if (y < 0) bits |= PadUp;
    for (std::size_t button = 0; button < padButtons.size(); ++button)
        if (padButtons[button]) bits |= 0x10 << button;
    // The bitset's operator[] checks no bounds, so a confirmKey outside 0..255 must be turned away
    // first.
    if (confirmKey >= 0 && confirmKey < static_cast<int>(keys.size()) && keys[confirmKey]) bits |= PadConfirm;
    return bits;
}

bool InputState::AnyDown(int flags) const
{
    if (flags & InputKeys) {
        std::bitset<256> pressed = keys;
        pressed.reset(KeyCapsLock);
        if (pressed.any()) return true;
    }
    if ((flags & InputPads) && (padButtons.any() || stickX != 0 || stickY != 0)) return true;
    return (flags & InputMouse) && mouseDown;
}
