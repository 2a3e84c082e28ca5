#include "platform/web/WebInput.h"

#include "platform/StickReading.h"
#include "platform/platform.h"
#include "platform/web/TouchStick.h"

#include <algorithm>

namespace {

constexpr int standardMapping = 1;

// The standard mapping's buttons by the desktop's button numbers: X 1, Y 2,
// A 3, B 4, the shoulders 5 and 6, Back 7, Start 8, the stick clicks 9 and 10,
// the guide button 11.
struct ButtonNumber {
    int standardIndex;
    int number;
};
constexpr ButtonNumber standardButtons[] = {
    {2, 1}, {3, 2}, {0, 3}, {1, 4}, {4, 5}, {5, 6}, {8, 7}, {9, 8}, {10, 9}, {11, 10}, {16, 11},
};
constexpr int crossUp = 12, crossDown = 13, crossLeft = 14, crossRight = 15;
constexpr int maximumRawButtons = 24;
constexpr int confirmButton = 3;

// Keys that never count as "any key": Caps Lock and the input-method keys,
// which a player may touch without meaning to play.
constexpr int ignoredByAnyKey[] = {KeyCapsLock, 0x70, 0x79, 0x7B};

}  // namespace

void WebInput::Update(const PageInput& input)
{
    page = input;
    tapped = std::any_of(page.touch.lifted.begin(), page.touch.lifted.end(), [this](const LiftedTouch& touch) {
        return IsTap(touch.durationMs, touch.farthest, page.touch.shorterSide);
    });
    // The quit button is a tap of Esc: down for this frame, as a key tapped between two frames is.
    if (page.touch.quit) page.keys.set(static_cast<std::size_t>(KeyEscape));
    rules.SampleKeys([this](int key) { return IsKeyDown(key); });
}

// ---------------------------------------------------------------- reading

int WebInput::KeyIsDown(int key) const
{
    return key >= 0 && key < static_cast<int>(page.keys.size()) && page.keys[key] ? 1 : 0;
}

PadReport WebInput::Pad() const
{
    PadReport pad;
    if (page.padKind == standardMapping) {
        if (page.padButtons[crossDown]) pad.cross |= PadDown;
        if (page.padButtons[crossLeft]) pad.cross |= PadLeft;
        if (page.padButtons[crossRight]) pad.cross |= PadRight;
        if (page.padButtons[crossUp]) pad.cross |= PadUp;
        for (const ButtonNumber& b : standardButtons)
            if (page.padButtons[b.standardIndex]) pad.buttons |= PadInput::ButtonBit(b.number);
    } else if (page.padKind != 0) {
        for (int i = 0; i < maximumRawButtons; ++i)
            if (page.padButtons[i]) pad.buttons |= PadInput::ButtonBit(i + 1);
    }
    if (page.padKind != 0) ReadStick(page.padAxes[0], page.padAxes[1], &pad.stickX, &pad.stickY);
    // A finger that steers stands in for the pad's stick; a tap is a press of the confirm button.
    if (page.touch.steering)
        TouchStick(page.touch.dragX, page.touch.dragY, page.touch.shorterSide, &pad.stickX, &pad.stickY);
    if (tapped) pad.buttons |= PadInput::ButtonBit(confirmButton);
    return pad;
}

int WebInput::PadButtons(int input) const
{
    return rules.PadButtons(input, Pad(), [this](int key) { return IsKeyDown(key); });
}

void WebInput::PadStick(int input, int* x, int* y) const
{
    rules.PadStick(input, Pad(), x, y);
}

void WebInput::BindPadButtonToKey(int pad, int bit, int key)
{
    rules.BindPadButtonToKey(pad, bit, key);
}

int WebInput::AnyInputDown(int flags) const
{
    if (flags & InputKeys) {
        std::bitset<256> pressed = page.keys;
        for (const int key : ignoredByAnyKey) pressed.reset(static_cast<std::size_t>(key));
        if (pressed.any()) return 1;
    }
    if (flags & InputPads) {
        const PadReport pad = Pad();
        if (PadInput::PadBits(pad) != 0 || pad.stickX != 0 || pad.stickY != 0) return 1;
    }
    if ((flags & InputPads) && page.padKind != 0) {
        if (page.padAxes[4] > triggerPressedShare || page.padAxes[5] > triggerPressedShare) return 1;
        int rx = 0, ry = 0;
        ReadStick(page.padAxes[2], page.padAxes[3], &rx, &ry);
        if (rx != 0 || ry != 0) return 1;
    }
    return (flags & InputMouse) && page.mouseButtons != 0 ? 1 : 0;
}
