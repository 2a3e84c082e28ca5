/*
 * Turns the keys and pad buttons held in each frame into menu presses. Read compares them with the
 * bits kept from its last call: confirm and back answer only to a fresh press, while directions
 * also repeat.
 */
#include "app/MenuPresses.h"

#include "platform/TerminationWatch.h"
#include "platform/platform.h"

namespace {

// A direction held this long repeats, every few frames.
constexpr int repeatAfter = 24;
constexpr int repeatEvery = 6;

constexpr int directionBits = PadUp | PadDown | PadLeft | PadRight;
constexpr int confirmBit = 0x10000;   // the reader's own bits, beside the pad's directions
constexpr int backBit = 0x20000;

}  // namespace

bool PumpAsideMessages()
{
    return PumpMessages() != 0 || TerminationWatch::Requested();
}

MenuPresses MenuPressReader::Read()
{
    const int pad = PadButtons(InputKeyboardAndPad1);
    int bits = pad & directionBits;
    if (pad & (PadConfirm | PadStart)) bits |= confirmBit;
    if ((pad & PadBack) || KeyIsDown(KeyEscape) == 1 || KeyIsDown(KeyBackspace) == 1) bits |= backBit;

    const int pressed = bits & ~heldBits;
    const int directions = bits & directionBits;
    // Counts calls with an unchanged set of directions; adding or dropping one starts again at 0.
    heldFrames = (directions != 0 && directions == (heldBits & directionBits)) ? heldFrames + 1 : 0;
    heldBits = bits;
    // The press itself counts as 0, so repeats fall on 24, 30, 36 and so on.
    const bool repeat = heldFrames >= repeatAfter && (heldFrames - repeatAfter) % repeatEvery == 0;
    const int moving = pressed | (repeat ? directions : 0);

    MenuPresses presses;
    presses.up = (moving & PadUp) != 0;
    presses.down = (moving & PadDown) != 0;
    presses.left = (moving & PadLeft) != 0;
    presses.right = (moving & PadRight) != 0;
    presses.confirm = (pressed & confirmBit) != 0;
    presses.back = (pressed & backBit) != 0;
    return presses;
}
