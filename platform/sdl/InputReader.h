// The keyboard, game pad 1 and the mouse as the game reads them. Keys and
// mouse buttons are followed through the window's events (so what the
// window saw is what the game sees) and read once a frame: the backend calls
// StartEvents, HandleEvent for each event, then EndEvents, and everything read
// until the next StartEvents is that frame's input. A tap between two frames
// reads down for one frame (also for pad 1's buttons); the direction keys
// resolve as KeyAxes says. Keys that were already held when the window got
// the focus back count only once let go and pressed again. Pad 1 is the first
// game controller, opened and closed as controllers are plugged in and out.
// Keys are named by the scan codes of platform.h. Owned by SdlBackend; main
// thread only.
#pragma once

#include "platform/PadInput.h"
#include "platform/sdl/TapLatch.h"

#include <SDL.h>

#include <bitset>

class InputReader {
public:
    InputReader() = default;
    ~InputReader();
    InputReader(const InputReader&) = delete;
    InputReader& operator=(const InputReader&) = delete;

    void Open();
    void Close();
    // One frame's events: StartEvents, HandleEvent for each (keys, mouse
    // buttons, focus, controllers), EndEvents.
    void StartEvents();
    void HandleEvent(const SDL_Event& event);
    void EndEvents();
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
    bool SdlKeyDown(SDL_Scancode code) const { return keys.IsDown(static_cast<std::size_t>(code)); }
    void PressKey(SDL_Scancode code, bool repeat);
    void ReleaseKey(SDL_Scancode code);
    void NotePadTap(const SDL_Event& event);
    int PadCross() const;           // pad 1's cross (or hat) as direction bits
    PadReport Pad() const;          // pad 1's cross, buttons and stick, no keyboard
    void PadAxes(int* x, int* y) const;
    void OpenFirstPad();
    void ClosePad();

    TapLatch<SDL_NUM_SCANCODES> keys;
    PadInput rules;                            // direction keys, bound keys and the pad combined
    std::bitset<SDL_NUM_SCANCODES> heldOver;   // held through a focus switch, not yet let go
    int focusSettleLeft = 0;                   // frames in which a key coming down was held before
    TapLatch<32> mouseButtons;                 // by SDL button number - 1
    int padTaps = 0;                           // pad 1's button bits pressed since the frame began
    bool mouseInside = false;
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;   // a pad SDL has no controller mapping for
    SDL_JoystickID padId = -1;
};
