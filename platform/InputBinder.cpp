/*
 * Turns what the player's devices hold into the game's keys and pad bits, using the bindings last
 * given to Set. Keys pass the withheld test before the device is asked; pad bits are rebuilt
 * button by button, and unbound ones pass through.
 */
#include "platform/InputBinder.h"

#include "platform/PadInput.h"

#include <algorithm>

namespace {

bool IsPadButton(int number)
{
    return number >= 1 && number <= InputBinder::highestPadButton;
}

}  // namespace

void InputBinder::Set(const InputBindings& given)
{
    bindings = given;
}

bool InputBinder::KeyDown(int gameKey, const std::function<bool(int)>& physicalDown) const
{
    const auto heldBy = [&](int key) { return !Withheld(key) && physicalDown(key); };
    const auto bound = bindings.keys.find(gameKey);
    if (bound == bindings.keys.end()) return heldBy(gameKey);
    return std::any_of(bound->second.begin(), bound->second.end(), heldBy);
}

int InputBinder::PadBits(int physicalBits) const
{
    int bits = physicalBits;
    for (const auto& [button, playerButtons] : bindings.padButtons) {
        if (!IsPadButton(button)) continue;
        const int bit = PadInput::ButtonBit(button);
        // Cleared first, then set from physicalBits rather than bits, so swaps work: with 1 bound
        // to 2 and 2 to 1, holding 2 (0x20) yields 0x10.
        bits &= ~bit;
        for (const int playerButton : playerButtons)
            if (IsPadButton(playerButton) && (physicalBits & PadInput::ButtonBit(playerButton)) != 0) bits |= bit;
    }
    return bits;
}

bool InputBinder::Withheld(int key) const
{
    return std::find(bindings.withheldKeys.begin(), bindings.withheldKeys.end(), key) != bindings.withheldKeys.end();
}
