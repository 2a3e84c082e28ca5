#include "platform/web/WebInput.h"

#include "platform/StickReading.h"
#include "platform/platform.h"

#include <algorithm>

namespace {

constexpr int keyboardInput = 0x1000;
constexpr int standardMapping = 1;

// The standard mapping's buttons by the desktop's button numbers: X 1, Y 2,
// A 3, B 4, the shoulders 5 and 6, Back 7, Start 8, the stick clicks 9 and 10,
// the guide button 11. Bit 0x10 << (n - 1) is button n.
struct ButtonNumber {
    int standardIndex;
    int number;
};
constexpr ButtonNumber standardButtons[] = {
    {2, 1}, {3, 2}, {0, 3}, {1, 4}, {4, 5}, {5, 6}, {8, 7}, {9, 8}, {10, 9}, {11, 10}, {16, 11},
};
constexpr int crossUp = 12, crossDown = 13, crossLeft = 14, crossRight = 15;
constexpr int maximumRawButtons = 24;

// Keys that never count as "any key": Caps Lock and the input-method keys,
// which a player may touch without meaning to play.
constexpr int ignoredByAnyKey[] = {KeyCapsLock, 0x70, 0x79, 0x7B};

int ButtonBitOf(int number)
{
    return 0x10 << (number - 1);
}

bool ReadsPad1(int input)
{
    return (input & 0xFF) == Pad1;
}

bool ReadsKeyboard(int input)
{
    return (input & keyboardInput) != 0;
}

int CrossAxis(bool negative, bool positive, int stick)
{
    if (negative == positive) return stick;
    return positive ? stickFullDeflection : -stickFullDeflection;
}

}  // namespace

WebInput::WebInput()
{
    keyForBit[PadConfirm] = KeyC;
}

void WebInput::Update(const PageInput& input)
{
    page = input;
    keyAxes.Sample(KeyAxes::DownBits([this](int key) { return KeyIsDown(key) != 0; }));
}

// ---------------------------------------------------------------- reading

int WebInput::KeyIsDown(int key) const
{
    return key >= 0 && key < static_cast<int>(page.keys.size()) && page.keys[key] ? 1 : 0;
}

void WebInput::PadAxes(int* x, int* y) const
{
    if (page.padKind == 0) {
        *x = 0;
        *y = 0;
        return;
    }
    ReadStick(page.padAxes[0], page.padAxes[1], x, y);
}

int WebInput::PadCross() const
{
    if (page.padKind != standardMapping) return 0;
    int bits = 0;
    if (page.padButtons[crossDown]) bits |= PadDown;
    if (page.padButtons[crossLeft]) bits |= PadLeft;
    if (page.padButtons[crossRight]) bits |= PadRight;
    if (page.padButtons[crossUp]) bits |= PadUp;
    return bits;
}

int WebInput::PadOnlyButtons() const
{
    if (page.padKind == 0) return 0;
    int bits = PadCross();
    if (page.padKind == standardMapping) {
        for (const ButtonNumber& b : standardButtons)
            if (page.padButtons[b.standardIndex]) bits |= ButtonBitOf(b.number);
    } else {
        for (int i = 0; i < maximumRawButtons; ++i)
            if (page.padButtons[i]) bits |= ButtonBitOf(i + 1);
    }
    int x = 0, y = 0;
    PadAxes(&x, &y);
    if (y >= stickDirectionThreshold) bits |= PadDown;
    if (x <= -stickDirectionThreshold) bits |= PadLeft;
    if (x >= stickDirectionThreshold) bits |= PadRight;
    if (y <= -stickDirectionThreshold) bits |= PadUp;
    return bits;
}

int WebInput::PadButtons(int input) const
{
    int bits = 0;
    if (ReadsKeyboard(input)) {
        bits |= keyAxes.Directions();
        for (const auto& [bit, key] : keyForBit)
            if (KeyIsDown(key)) bits |= bit;
    }
    if (ReadsPad1(input)) bits |= PadOnlyButtons();
    return bits;
}

void WebInput::PadStick(int input, int* x, int* y) const
{
    *x = 0;
    *y = 0;
    int cross = 0;
    if (ReadsPad1(input)) {
        PadAxes(x, y);
        cross = PadCross();
    }
    // An axis a direction key pushes reads full deflection that way; else the
    // pad's cross counts as the stick pushed all the way; else the stick.
    const int keyX = ReadsKeyboard(input) ? keyAxes.X() : 0;
    const int keyY = ReadsKeyboard(input) ? keyAxes.Y() : 0;
    *x = keyX != 0 ? keyX * stickFullDeflection : CrossAxis(cross & PadLeft, cross & PadRight, *x);
    *y = keyY != 0 ? keyY * stickFullDeflection : CrossAxis(cross & PadUp, cross & PadDown, *y);
}

void WebInput::BindPadButtonToKey(int pad, int bit, int key)
{
    if (pad != Pad1 || bit == 0) return;
    if (key <= 0)
        keyForBit.erase(bit);
    else
        keyForBit[bit] = key;
}

int WebInput::AnyInputDown(int flags) const
{
    if (flags & InputKeys) {
        std::bitset<256> pressed = page.keys;
        for (const int key : ignoredByAnyKey) pressed.reset(static_cast<std::size_t>(key));
        if (pressed.any()) return 1;
    }
    if ((flags & InputPads) && page.padKind != 0) {
        if (PadOnlyButtons() != 0) return 1;
        if (page.padAxes[4] > triggerPressedShare || page.padAxes[5] > triggerPressedShare) return 1;
        int rx = 0, ry = 0;
        ReadStick(page.padAxes[2], page.padAxes[3], &rx, &ry);
        if (rx != 0 || ry != 0) return 1;
        int x = 0, y = 0;
        PadAxes(&x, &y);
        if (x != 0 || y != 0) return 1;
    }
    return (flags & InputMouse) && page.mouseButtons != 0 ? 1 : 0;
}
