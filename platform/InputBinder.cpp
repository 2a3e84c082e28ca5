#include "platform/InputBinder.h"

#include "platform/PadInput.h"

#include <algorithm>

namespace {

// Pad buttons whose bits fit in an int: 1 .. 27 (button n is 0x10 << (n - 1)).
constexpr int lastPadButton = 27;

bool IsPadButton(int number)
{
    return number >= 1 && number <= lastPadButton;
}

}  // namespace

void InputBinder::SetBindings(const InputBindings& next)
{
    bindings = next;
}

bool InputBinder::IsWithheld(int key) const
{
    return std::find(bindings.withheldKeys.begin(), bindings.withheldKeys.end(), key) != bindings.withheldKeys.end();
}

bool InputBinder::KeyIsDown(int key, const KeyTest& physical) const
{
    const auto bound = bindings.keys.find(key);
    if (bound == bindings.keys.end()) return !IsWithheld(key) && physical(key);
    return std::any_of(bound->second.begin(), bound->second.end(),
                       [&](int playerKey) { return !IsWithheld(playerKey) && physical(playerKey); });
}

int InputBinder::PadButtonBits(int physical) const
{
    // The buttons the bindings name read their player buttons; the rest read themselves.
    int bits = physical;
    for (const auto& [button, playerButtons] : bindings.padButtons)
        if (IsPadButton(button)) bits &= ~PadInput::ButtonBit(button);
    for (const auto& [button, playerButtons] : bindings.padButtons) {
        if (!IsPadButton(button)) continue;
        const bool held = std::any_of(playerButtons.begin(), playerButtons.end(), [&](int playerButton) {
            return IsPadButton(playerButton) && (physical & PadInput::ButtonBit(playerButton)) != 0;
        });
        if (held) bits |= PadInput::ButtonBit(button);
    }
    return bits;
}
