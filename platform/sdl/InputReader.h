// The keyboard, game pad 1 and the mouse as the game reads them. Keys and
// mouse buttons are followed through the window's events (so what the
// window saw is what the game sees); pad 1 is the first game controller,
// opened and closed as controllers are plugged in and out. Keys are named by
// the scan codes of platform.h. Owned by SdlBackend; main thread only.
#pragma once

#include <SDL.h>

#include <bitset>
#include <map>

class InputReader {
public:
    InputReader() = default;
    ~InputReader();
    InputReader(const InputReader&) = delete;
    InputReader& operator=(const InputReader&) = delete;

    void Open();
    void Close();
    // Follows one window event: keys, mouse buttons, focus, controllers.
    void HandleEvent(const SDL_Event& event);
    bool HasPad() const { return controller != nullptr || joystick != nullptr; }

    int KeyIsDown(int key) const;
    int PadButtons(int input) const;
    void PadStick(int input, int* x, int* y) const;
    void BindPadButtonToKey(int pad, int bit, int key);
    int AnyInputDown(int flags) const;

    // Pad 1's stick from raw axis values (-32768..32767) to -1000..1000, with
    // the dead zone: a resting stick reads exactly 0.
    static void ScaleStick(int rawX, int rawY, int* x, int* y);

private:
    bool SdlKeyDown(SDL_Scancode code) const { return keys.test(static_cast<std::size_t>(code)); }
    int KeyboardDirections() const;
    int PadCross() const;           // pad 1's cross (or hat) as direction bits
    int PadOnlyButtons() const;     // pad 1's directions and buttons, no keyboard
    void PadAxes(int* x, int* y) const;
    void OpenFirstPad();
    void ClosePad();

    std::bitset<SDL_NUM_SCANCODES> keys;
    Uint32 mouseButtons = 0;
    bool mouseInside = false;
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;   // a pad SDL has no controller mapping for
    SDL_JoystickID padId = -1;
    std::map<int, int> keyForBit;       // pad 1's button bits set by a keyboard key
};
