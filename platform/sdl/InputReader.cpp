#include "platform/sdl/InputReader.h"

#include "platform/StickReading.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// The game's key codes (the classic PC keyboard scan codes) and SDL's.
constexpr std::pair<int, SDL_Scancode> keyTable[] = {
    {0x01, SDL_SCANCODE_ESCAPE}, {0x02, SDL_SCANCODE_1}, {0x03, SDL_SCANCODE_2}, {0x04, SDL_SCANCODE_3},
    {0x05, SDL_SCANCODE_4}, {0x06, SDL_SCANCODE_5}, {0x07, SDL_SCANCODE_6}, {0x08, SDL_SCANCODE_7},
    {0x09, SDL_SCANCODE_8}, {0x0A, SDL_SCANCODE_9}, {0x0B, SDL_SCANCODE_0}, {0x0C, SDL_SCANCODE_MINUS},
    {0x0D, SDL_SCANCODE_EQUALS}, {0x0E, SDL_SCANCODE_BACKSPACE}, {0x0F, SDL_SCANCODE_TAB},
    {0x10, SDL_SCANCODE_Q}, {0x11, SDL_SCANCODE_W}, {0x12, SDL_SCANCODE_E}, {0x13, SDL_SCANCODE_R},
    {0x14, SDL_SCANCODE_T}, {0x15, SDL_SCANCODE_Y}, {0x16, SDL_SCANCODE_U}, {0x17, SDL_SCANCODE_I},
    {0x18, SDL_SCANCODE_O}, {0x19, SDL_SCANCODE_P}, {0x1A, SDL_SCANCODE_LEFTBRACKET},
    {0x1B, SDL_SCANCODE_RIGHTBRACKET}, {0x1C, SDL_SCANCODE_RETURN}, {0x1D, SDL_SCANCODE_LCTRL},
    {0x1E, SDL_SCANCODE_A}, {0x1F, SDL_SCANCODE_S}, {0x20, SDL_SCANCODE_D}, {0x21, SDL_SCANCODE_F},
    {0x22, SDL_SCANCODE_G}, {0x23, SDL_SCANCODE_H}, {0x24, SDL_SCANCODE_J}, {0x25, SDL_SCANCODE_K},
    {0x26, SDL_SCANCODE_L}, {0x27, SDL_SCANCODE_SEMICOLON}, {0x28, SDL_SCANCODE_APOSTROPHE},
    {0x29, SDL_SCANCODE_GRAVE}, {0x2A, SDL_SCANCODE_LSHIFT}, {0x2B, SDL_SCANCODE_BACKSLASH},
    {0x2C, SDL_SCANCODE_Z}, {0x2D, SDL_SCANCODE_X}, {0x2E, SDL_SCANCODE_C}, {0x2F, SDL_SCANCODE_V},
    {0x30, SDL_SCANCODE_B}, {0x31, SDL_SCANCODE_N}, {0x32, SDL_SCANCODE_M}, {0x33, SDL_SCANCODE_COMMA},
    {0x34, SDL_SCANCODE_PERIOD}, {0x35, SDL_SCANCODE_SLASH}, {0x36, SDL_SCANCODE_RSHIFT},
    {0x37, SDL_SCANCODE_KP_MULTIPLY}, {0x38, SDL_SCANCODE_LALT}, {0x39, SDL_SCANCODE_SPACE},
    {0x3A, SDL_SCANCODE_CAPSLOCK}, {0x3B, SDL_SCANCODE_F1}, {0x3C, SDL_SCANCODE_F2}, {0x3D, SDL_SCANCODE_F3},
    {0x3E, SDL_SCANCODE_F4}, {0x3F, SDL_SCANCODE_F5}, {0x40, SDL_SCANCODE_F6}, {0x41, SDL_SCANCODE_F7},
    {0x42, SDL_SCANCODE_F8}, {0x43, SDL_SCANCODE_F9}, {0x44, SDL_SCANCODE_F10},
    {0x45, SDL_SCANCODE_NUMLOCKCLEAR}, {0x46, SDL_SCANCODE_SCROLLLOCK}, {0x47, SDL_SCANCODE_KP_7},
    {0x48, SDL_SCANCODE_KP_8}, {0x49, SDL_SCANCODE_KP_9}, {0x4A, SDL_SCANCODE_KP_MINUS},
    {0x4B, SDL_SCANCODE_KP_4}, {0x4C, SDL_SCANCODE_KP_5}, {0x4D, SDL_SCANCODE_KP_6},
    {0x4E, SDL_SCANCODE_KP_PLUS}, {0x4F, SDL_SCANCODE_KP_1}, {0x50, SDL_SCANCODE_KP_2},
    {0x51, SDL_SCANCODE_KP_3}, {0x52, SDL_SCANCODE_KP_0}, {0x53, SDL_SCANCODE_KP_PERIOD},
    {0x57, SDL_SCANCODE_F11}, {0x58, SDL_SCANCODE_F12}, {0x70, SDL_SCANCODE_INTERNATIONAL2},
    {0x73, SDL_SCANCODE_INTERNATIONAL1}, {0x79, SDL_SCANCODE_INTERNATIONAL4},
    {0x7B, SDL_SCANCODE_INTERNATIONAL5}, {0x7D, SDL_SCANCODE_INTERNATIONAL3},
    {0x9C, SDL_SCANCODE_KP_ENTER}, {0x9D, SDL_SCANCODE_RCTRL}, {0xB5, SDL_SCANCODE_KP_DIVIDE},
    {0xB7, SDL_SCANCODE_PRINTSCREEN}, {0xB8, SDL_SCANCODE_RALT}, {0xC5, SDL_SCANCODE_PAUSE},
    {0xC7, SDL_SCANCODE_HOME}, {0xC8, SDL_SCANCODE_UP}, {0xC9, SDL_SCANCODE_PAGEUP},
    {0xCB, SDL_SCANCODE_LEFT}, {0xCD, SDL_SCANCODE_RIGHT}, {0xCF, SDL_SCANCODE_END},
    {0xD0, SDL_SCANCODE_DOWN}, {0xD1, SDL_SCANCODE_PAGEDOWN}, {0xD2, SDL_SCANCODE_INSERT},
    {0xD3, SDL_SCANCODE_DELETE}, {0xDB, SDL_SCANCODE_LGUI}, {0xDC, SDL_SCANCODE_RGUI},
    {0xDD, SDL_SCANCODE_APPLICATION},
};

// SDL's scan code of each of the game's, SDL_SCANCODE_UNKNOWN where none.
const std::array<SDL_Scancode, 256> sdlCodes = [] {
    std::array<SDL_Scancode, 256> codes{};
    codes.fill(SDL_SCANCODE_UNKNOWN);
    for (const auto& [code, scancode] : keyTable) codes[static_cast<std::size_t>(code)] = scancode;
    return codes;
}();

// The game's code of each of SDL's scan codes, 0 where none.
const std::array<int, SDL_NUM_SCANCODES> gameCodes = [] {
    std::array<int, SDL_NUM_SCANCODES> codes{};
    for (const auto& [code, scancode] : keyTable) codes[static_cast<std::size_t>(scancode)] = code;
    return codes;
}();

SDL_Scancode ToSdl(int key)
{
    if (key < 0 || key >= static_cast<int>(sdlCodes.size())) return SDL_SCANCODE_UNKNOWN;
    return sdlCodes[static_cast<std::size_t>(key)];
}

int ToGame(SDL_Scancode code)
{
    if (code < 0 || code >= SDL_NUM_SCANCODES) return 0;
    return gameCodes[static_cast<std::size_t>(code)];
}

void AddOnce(std::vector<int>& list, int value)
{
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// Keys that never count as "any key": Caps Lock and the input-method keys,
// which a player may touch without meaning to play.
bool IgnoredByAnyKey(int scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_LANG1: case SDL_SCANCODE_LANG2: case SDL_SCANCODE_LANG3:
    case SDL_SCANCODE_LANG4: case SDL_SCANCODE_LANG5: case SDL_SCANCODE_LANG6:
    case SDL_SCANCODE_LANG7: case SDL_SCANCODE_LANG8: case SDL_SCANCODE_LANG9:
    case SDL_SCANCODE_INTERNATIONAL2:   // katakana / hiragana
    case SDL_SCANCODE_INTERNATIONAL4:   // henkan
    case SDL_SCANCODE_INTERNATIONAL5:   // muhenkan
        return true;
    default:
        return false;
    }
}

constexpr int triggerThreshold = 8000;
// The pad's axes, as bits of what may be held over: the left stick (the
// game's), the right one and the triggers (which only "any input" reads).
constexpr int heldLeftStick = 1;
constexpr int heldRightStick = 2;
constexpr int heldTriggers = 4;
// After the window gets the focus back, keys held through the switch report
// themselves as pressed (at once, or with the system's key repeat, a few
// hundredths of a second later). A key coming down in these first frames
// (1/10 s) was held before; nobody clicks the window and presses a key so fast.
constexpr int focusSettleFrames = 6;

// Button n of pad 1 sets bit 0x10 << (n - 1). The face button a player presses
// to confirm (A, or the cross) is button 3, the game's confirm bit.
struct ButtonBit {
    SDL_GameControllerButton button;
    int number;
};
constexpr ButtonBit controllerButtons[] = {
    {SDL_CONTROLLER_BUTTON_X, 1}, {SDL_CONTROLLER_BUTTON_Y, 2},
    {SDL_CONTROLLER_BUTTON_A, 3}, {SDL_CONTROLLER_BUTTON_B, 4},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 5}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 6},
    {SDL_CONTROLLER_BUTTON_BACK, 7}, {SDL_CONTROLLER_BUTTON_START, 8},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 9}, {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 10},
    {SDL_CONTROLLER_BUTTON_GUIDE, 11}, {SDL_CONTROLLER_BUTTON_MISC1, 12},
};
constexpr int maximumRawButtons = 24;

// The number of a controller button, from 1; 0 for the cross and the rest.
int ControllerButtonNumber(Uint8 button)
{
    for (const ButtonBit& b : controllerButtons)
        if (b.button == button) return b.number;
    return 0;
}

// The pad bit of a controller button: its direction or its button bit; 0 for none.
int ControllerBit(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadUp;
    default: break;
    }
    const int number = ControllerButtonNumber(button);
    return number != 0 ? PadInput::ButtonBit(number) : 0;
}

int HatDirections(Uint8 hat)
{
    int bits = 0;
    if (hat & SDL_HAT_DOWN) bits |= PadDown;
    if (hat & SDL_HAT_LEFT) bits |= PadLeft;
    if (hat & SDL_HAT_RIGHT) bits |= PadRight;
    if (hat & SDL_HAT_UP) bits |= PadUp;
    return bits;
}

}  // namespace

InputReader::~InputReader()
{
    Close();
}

// ---------------------------------------------------------------- life

void InputReader::Open()
{
    keys.Clear();
    rules = PadInput();
    heldOver.reset();
    focusSettleLeft = 0;
    mouseButtons.Clear();
    padTaps = 0;
    mouseHeldOver.reset();
    padHeldOver = 0;
    axesHeldOver = 0;
    presses = PlayerPresses();
    mouseInside = SDL_GetMouseFocus() != nullptr;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        SDL_Log("INPUT: no game controller support: %s", SDL_GetError());
    OpenFirstPad();
}

void InputReader::Close()
{
    ClosePad();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputReader::OpenFirstPad()
{
    if (HasPad() || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            controller = SDL_GameControllerOpen(i);
            if (controller) padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        } else {
            joystick = SDL_JoystickOpen(i);
            if (joystick) padId = SDL_JoystickInstanceID(joystick);
        }
        if (HasPad()) return;
    }
}

void InputReader::ClosePad()
{
    if (controller) SDL_GameControllerClose(controller);
    if (joystick) SDL_JoystickClose(joystick);
    controller = nullptr;
    joystick = nullptr;
    padId = -1;
}

void InputReader::StartEvents()
{
    keys.NextFrame();
    mouseButtons.NextFrame();
    padTaps = 0;
    presses = PlayerPresses();
    if (focusSettleLeft > 0) --focusSettleLeft;
    // New bindings never change a frame's input half way through it.
    if (nextBindings) binder.SetBindings(*nextBindings);
    nextBindings.reset();
}

void InputReader::EndEvents()
{
    // What was held over and is let go now counts again when next pressed.
    const PadReport pad = PhysicalPad();
    padHeldOver &= pad.cross | pad.buttons;
    axesHeldOver &= AxesOffRest();
    SampleKeys();
}

void InputReader::SampleKeys()
{
    rules.SampleKeys([this](int key) { return KeyIsDown(key) != 0; });
}

void InputReader::PressKey(SDL_Scancode code, bool repeat)
{
    const auto index = static_cast<std::size_t>(code);
    if (heldOver.test(index)) return;
    // A key repeating that never came down, or coming down as the focus
    // returns, was held before: it counts once let go and pressed again.
    if (repeat) {
        if (!SdlKeyDown(code)) heldOver.set(index);
        return;
    }
    if (focusSettleLeft > 0) {
        heldOver.set(index);
        return;
    }
    // Also a key tapped earlier in this poll and pressed again: it stays down.
    keys.Press(index);
    if (const int key = ToGame(code)) AddOnce(presses.keys, key);
}

void InputReader::ReleaseKey(SDL_Scancode code)
{
    const auto index = static_cast<std::size_t>(code);
    if (heldOver.test(index)) {
        heldOver.reset(index);
        return;
    }
    keys.Release(index);
}

// A press of pad 1's buttons reads down on the next frame even when it was let
// go before that frame was read. Pressed again, a button held over counts.
void InputReader::NotePadTap(const SDL_Event& event)
{
    int bit = 0;
    int number = 0;
    if (controller && event.type == SDL_CONTROLLERBUTTONDOWN && event.cbutton.which == padId) {
        bit = ControllerBit(event.cbutton.button);
        number = ControllerButtonNumber(event.cbutton.button);
    }
    if (joystick && event.type == SDL_JOYBUTTONDOWN && event.jbutton.which == padId &&
        event.jbutton.button < maximumRawButtons) {
        number = event.jbutton.button + 1;
        bit = PadInput::ButtonBit(number);
    }
    padTaps |= bit;
    padHeldOver &= ~bit;
    if (number != 0) AddOnce(presses.padButtons, number);
}

void InputReader::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        PressKey(event.key.keysym.scancode, event.key.repeat != 0);
        break;
    case SDL_KEYUP:
        ReleaseKey(event.key.keysym.scancode);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // A click reaches the window only over it.
        mouseInside = true;
        if (event.button.button >= 1 && event.button.button <= 32) {
            // A button held over that comes down again was let go unseen: a fresh press.
            mouseHeldOver.reset(event.button.button - 1u);
            mouseButtons.Press(event.button.button - 1u);
        }
        if (event.button.button == SDL_BUTTON_LEFT) {
            presses.pointer = true;
            presses.pointerX = event.button.x;
            presses.pointerY = event.button.y;
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button >= 1 && event.button.button <= 32) {
            const std::size_t index = event.button.button - 1u;
            if (mouseHeldOver.test(index))
                mouseHeldOver.reset(index);
            else
                mouseButtons.Release(index);
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_ENTER) mouseInside = true;
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) mouseInside = false;
        // Losing the focus needs nothing here: SDL reports the keys then held
        // as released (a stroke then fails, as letting go would).
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focusSettleLeft = focusSettleFrames;
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_JOYBUTTONDOWN:
        NotePadTap(event);
        break;
    case SDL_JOYDEVICEADDED:
    case SDL_CONTROLLERDEVICEADDED:
        OpenFirstPad();
        break;
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMOVED:
        if (event.jdevice.which == padId) {
            ClosePad();
            OpenFirstPad();
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- reading

bool InputReader::PhysicalKeyDown(int key) const
{
    const SDL_Scancode code = ToSdl(key);
    return code != SDL_SCANCODE_UNKNOWN && SdlKeyDown(code);
}

int InputReader::KeyIsDown(int key) const
{
    return binder.KeyIsDown(key, [this](int playerKey) { return PhysicalKeyDown(playerKey); }) ? 1 : 0;
}

void InputReader::ScaleStick(int rawX, int rawY, int* x, int* y)
{
    ReadStick(rawX / 32767.0, rawY / 32767.0, x, y);
}

void InputReader::PadAxes(int* x, int* y) const
{
    int rawX = 0, rawY = 0;
    if (controller) {
        rawX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
        rawY = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    } else if (joystick && SDL_JoystickNumAxes(joystick) >= 2) {
        rawX = SDL_JoystickGetAxis(joystick, 0);
        rawY = SDL_JoystickGetAxis(joystick, 1);
    }
    ScaleStick(rawX, rawY, x, y);
}

int InputReader::PadCross() const
{
    if (controller) {
        int bits = 0;
        if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) bits |= PadDown;
        if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) bits |= PadLeft;
        if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) bits |= PadRight;
        if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP)) bits |= PadUp;
        return bits;
    }
    if (joystick && SDL_JoystickNumHats(joystick) > 0) return HatDirections(SDL_JoystickGetHat(joystick, 0));
    return 0;
}

int InputReader::AxesOffRest() const
{
    int bits = 0;
    int x = 0, y = 0;
    PadAxes(&x, &y);
    if (x != 0 || y != 0) bits |= heldLeftStick;
    if (controller) {
        ScaleStick(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX),
                   SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY), &x, &y);
        if (x != 0 || y != 0) bits |= heldRightStick;
        for (const auto axis : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
            if (SDL_GameControllerGetAxis(controller, axis) > triggerThreshold) bits |= heldTriggers;
    }
    return bits;
}

PadReport InputReader::PhysicalPad() const
{
    PadReport pad;
    pad.cross = PadCross();
    if (controller) {
        for (const ButtonBit& b : controllerButtons)
            if (SDL_GameControllerGetButton(controller, b.button)) pad.buttons |= PadInput::ButtonBit(b.number);
    } else if (joystick) {
        const int count = std::min(SDL_JoystickNumButtons(joystick), maximumRawButtons);
        for (int i = 0; i < count; ++i)
            if (SDL_JoystickGetButton(joystick, i)) pad.buttons |= PadInput::ButtonBit(i + 1);
    }
    PadAxes(&pad.stickX, &pad.stickY);
    return pad;
}

PadReport InputReader::HeldPad() const
{
    PadReport pad = PhysicalPad();
    pad.cross &= ~padHeldOver;
    pad.buttons = (pad.buttons & ~padHeldOver) | padTaps;
    if (axesHeldOver & heldLeftStick) pad.stickX = pad.stickY = 0;
    return pad;
}

PadReport InputReader::Pad() const
{
    PadReport pad = HeldPad();
    pad.buttons = binder.PadButtonBits(pad.buttons);
    return pad;
}

int InputReader::PadButtons(int input) const
{
    return rules.PadButtons(input, Pad(), [this](int key) { return KeyIsDown(key) != 0; });
}

void InputReader::PadStick(int input, int* x, int* y) const
{
    rules.PadStick(input, Pad(), x, y);
}

void InputReader::BindPadButtonToKey(int pad, int bit, int key)
{
    rules.BindPadButtonToKey(pad, bit, key);
}

// Any key but the player's own (and those nobody means to play with), any of
// the pad's buttons and axes, bound or not, and any mouse button over the
// window; less what is held over.
int InputReader::AnyInputDown(int flags) const
{
    if (flags & InputKeys) {
        for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
            if (!keys.IsDown(static_cast<std::size_t>(code)) || IgnoredByAnyKey(code)) continue;
            const int key = ToGame(static_cast<SDL_Scancode>(code));
            if (key == 0 || !binder.IsWithheld(key)) return 1;
        }
    }
    if ((flags & InputPads) && HasPad()) {
        if (PadInput::PadBits(HeldPad()) != 0) return 1;
        if ((AxesOffRest() & ~axesHeldOver) != 0) return 1;
    }
    if ((flags & InputMouse) && mouseInside && mouseButtons.Down().any()) return 1;
    return 0;
}

// ---------------------------------------------------------------- the player's side

void InputReader::SetBindings(const InputBindings& bindings)
{
    nextBindings = bindings;
}

PlayerPresses InputReader::FreshPresses() const
{
    PlayerPresses fresh = presses;
    fresh.padConnected = HasPad();
    return fresh;
}

void InputReader::ForgetHeldInput()
{
    heldOver |= keys.Held();
    keys.Clear();
    mouseHeldOver |= mouseButtons.Held();
    mouseButtons.Clear();
    const PadReport pad = PhysicalPad();
    padHeldOver |= pad.cross | pad.buttons;
    padTaps = 0;
    axesHeldOver |= AxesOffRest();
    SampleKeys();
}
