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
constexpr int screenWidth = 1280;
constexpr int screenHeight = 720;

// Keys that never count as "any key": Caps Lock and the input-method keys,
// which a player may touch without meaning to play.
constexpr int ignoredByAnyKey[] = {KeyCapsLock, 0x70, 0x79, 0x7B};

// Pad 1 as it reports itself, by the game's names of its cross, buttons and stick.
PadReport PadOf(const PageInput& page)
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
    return pad;
}

bool OnScreen(double x, double y)
{
    return x >= 0.0 && x < screenWidth && y >= 0.0 && y < screenHeight;
}

}  // namespace

void WebInput::Update(const PageInput& input)
{
    const PageInput before = page;
    page = input;
    tapped = false;
    presses = PlayerPresses{};
    presses.padConnected = page.padKind != 0;
    for (std::size_t key = 0; key < page.keys.size(); ++key)
        if (page.keys[key] && !before.keys[key]) presses.keys.push_back(static_cast<int>(key));
    const int freshButtons = PadOf(page).buttons & ~PadOf(before).buttons;
    for (int number = 1; number <= maximumRawButtons; ++number)
        if (freshButtons & PadInput::ButtonBit(number)) presses.padButtons.push_back(number);
    if (page.click.clicked && OnScreen(page.click.x, page.click.y)) {
        presses.pointer = true;
        presses.pointerX = static_cast<int>(page.click.x);
        presses.pointerY = static_cast<int>(page.click.y);
    }
    for (const LiftedTouch& touch : page.touch.lifted) {
        if (!IsTap(touch.durationMs, touch.farthest, page.touch.shorterSide)) continue;
        tapped = true;
        if (!OnScreen(touch.x, touch.y)) continue;
        presses.pointer = true;
        presses.pointerX = static_cast<int>(touch.x);
        presses.pointerY = static_cast<int>(touch.y);
    }
    // The quit button is a tap of Esc: down for this frame, as a key tapped between two frames is.
    quit = page.touch.quit;
    const bool freshMouse = (page.mouseButtons & ~before.mouseButtons) != 0;
    const bool freshFinger = page.touch.steering && !before.touch.steering;
    pressedAfresh = !presses.keys.empty() || freshButtons != 0 || page.click.clicked || freshMouse || tapped ||
                    freshFinger || quit;
    MakeGameInput();
}

void WebInput::ForgetHeld()
{
    forgotten.Forget(page, PadOf(page));
    tapped = false;
    quit = false;
    MakeGameInput();
}

// The game's keys and pad from the snapshot: what is forgotten taken out,
// the bindings applied, then the touch controls on top.
void WebInput::MakeGameInput()
{
    PageInput held = page;
    pad = PadOf(held);
    forgotten.Apply(held, pad);
    gameMouseButtons = held.mouseButtons;
    for (std::size_t key = 0; key < gameKeys.size(); ++key)
        gameKeys[key] = binder.KeyIsDown(static_cast<int>(key), [&held](int physical) {
            return physical >= 0 && physical < static_cast<int>(held.keys.size()) && held.keys[static_cast<std::size_t>(physical)];
        });
    if (quit) gameKeys.set(static_cast<std::size_t>(KeyEscape));
    pad.buttons = binder.PadButtonBits(pad.buttons);
    // A finger that steers stands in for the pad's stick; a tap is a press of the confirm button.
    if (held.touch.steering)
        TouchStick(held.touch.dragX, held.touch.dragY, held.touch.shorterSide, &pad.stickX, &pad.stickY);
    if (tapped) pad.buttons |= PadInput::ButtonBit(confirmButton);
    padOtherAxes = false;
    if (held.padKind != 0) {
        int rx = 0, ry = 0;
        ReadStick(held.padAxes[2], held.padAxes[3], &rx, &ry);
        padOtherAxes = rx != 0 || ry != 0 || held.padAxes[4] > triggerPressedShare || held.padAxes[5] > triggerPressedShare;
    }
    rules.SampleKeys([this](int key) { return KeyIsDown(key) != 0; });
}

// ---------------------------------------------------------------- reading

int WebInput::KeyIsDown(int key) const
{
    return key >= 0 && key < static_cast<int>(gameKeys.size()) && gameKeys[static_cast<std::size_t>(key)] ? 1 : 0;
}

int WebInput::PadButtons(int input) const
{
    return rules.PadButtons(input, pad, [this](int key) { return KeyIsDown(key) != 0; });
}

void WebInput::PadStick(int input, int* x, int* y) const
{
    rules.PadStick(input, pad, x, y);
}

void WebInput::BindPadButtonToKey(int pad, int bit, int key)
{
    rules.BindPadButtonToKey(pad, bit, key);
}

int WebInput::AnyInputDown(int flags) const
{
    if (flags & InputKeys) {
        std::bitset<256> pressed = gameKeys;
        for (const int key : ignoredByAnyKey) pressed.reset(static_cast<std::size_t>(key));
        if (pressed.any()) return 1;
    }
    if (flags & InputPads) {
        if (PadInput::PadBits(pad) != 0 || pad.stickX != 0 || pad.stickY != 0 || padOtherAxes) return 1;
    }
    return (flags & InputMouse) && gameMouseButtons != 0 ? 1 : 0;
}
