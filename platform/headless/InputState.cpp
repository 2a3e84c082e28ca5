#include "platform/headless/InputState.h"

#include "platform/platform.h"

#include <algorithm>

namespace {

constexpr int fullDeflection = 1000;

int Axis(bool negative, bool positive, int stick)
{
    if (negative || positive) return (positive - negative) * fullDeflection;
    return std::clamp(stick, -fullDeflection, fullDeflection);
}

}  // namespace

void InputState::Stick(int* x, int* y) const
{
    *x = Axis(keys[KeyLeft] || keys[KeyNum4], keys[KeyRight] || keys[KeyNum6], stickX);
    *y = Axis(keys[KeyUp] || keys[KeyNum8], keys[KeyDown] || keys[KeyNum2], stickY);
}

int InputState::PadBits(int confirmKey) const
{
    int x = 0;
    int y = 0;
    Stick(&x, &y);
    int bits = 0;
    if (y > 0) bits |= PadDown;
    if (x < 0) bits |= PadLeft;
    if (x > 0) bits |= PadRight;
    if (y < 0) bits |= PadUp;
    for (std::size_t button = 0; button < padButtons.size(); ++button)
        if (padButtons[button]) bits |= 0x10 << button;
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
