/*
 * Hides input that was held when Forget ran until it is released. Each Apply first narrows the
 * remembered state to what is still held, then takes that out of the snapshot, so it has to see
 * every snapshot: a release it misses leaves the next press hidden.
 */
#include "platform/web/ForgottenInput.h"

#include "platform/StickReading.h"

namespace {

bool OtherAxesHeld(const PageInput& input)
{
    if (input.padKind == 0) return false;
    int x = 0, y = 0;
    ReadStick(input.padAxes[2], input.padAxes[3], &x, &y);
    return x != 0 || y != 0 || input.padAxes[4] > triggerPressedShare || input.padAxes[5] > triggerPressedShare;
}

bool StickHeld(const PageInput& input, const PadReport& pad)
{
    return pad.stickX != 0 || pad.stickY != 0 || input.touch.steering;
}

}  // namespace

void ForgottenInput::Forget(const PageInput& input, const PadReport& pad)
{
    keys = input.keys;
    mouseButtons = input.mouseButtons;
    padButtons = pad.buttons;
    cross = pad.cross;
    stick = StickHeld(input, pad);
    otherAxes = OtherAxesHeld(input);
}

void ForgottenInput::Apply(PageInput& input, PadReport& pad)
{
    keys &= input.keys;
    input.keys &= ~keys;
    // With buttons 3 forgotten and 1 still held, the mask becomes 1; once 0 is read it is 0, and
    // the next press counts.
    mouseButtons &= input.mouseButtons;
    input.mouseButtons &= ~mouseButtons;
    padButtons &= pad.buttons;
    pad.buttons &= ~padButtons;
    cross &= pad.cross;
    pad.cross &= ~cross;
    stick = stick && StickHeld(input, pad);
    if (stick) {
        pad.stickX = pad.stickY = 0;
        input.touch.steering = false;
    }
    otherAxes = otherAxes && OtherAxesHeld(input);
    // Axes 0 and 1 are the left stick, which the stick flag covers.
    if (otherAxes)
        for (std::size_t axis = 2; axis < input.padAxes.size(); ++axis) input.padAxes[axis] = 0.0f;
}
