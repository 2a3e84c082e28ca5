// The keyboard, game pad 1 and the mouse as the game reads them. Keys and
// mouse buttons are followed through the window's events (so what the
// window saw is what the game sees) and read once a frame: the backend calls
// StartEvents, HandleEvent for each event, then EndEvents, and everything read
// until the next StartEvents is that frame's input. A tap between two frames
// reads down for one frame (also for pad 1's buttons); the direction keys
// resolve as KeyAxes says. Keys that were already held when the window got
// the focus back count only once let go and pressed again, and so does
// everything held when the input is forgotten (ForgetHeldInput: keys, pad
// buttons, the stick until it is back at rest, mouse buttons). The player's
// bindings (InputBinder) stand between the devices and every reading the game
// makes; FreshPresses tells what was pressed this frame before them. Pad 1 is
// the first game controller, opened and closed as controllers are plugged in
// and out. Keys are named by the scan codes of platform.h. Owned by
// SdlBackend; main thread only.
#pragma once

#include "platform/InputBinder.h"
#include "platform/PadInput.h"
#include "platform/sdl/TapLatch.h"

#include <SDL.h>

#include <bitset>
#include <optional>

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

    // The player's side: the bindings, from the next StartEvents on; what was
    // pressed afresh in this frame's events, before any binding (a click's
    // place in window coordinates, as its event gave it); everything held
    // now counting only once let go and pressed again.
    void SetBindings(const InputBindings& bindings);
    PlayerPresses FreshPresses() const;
    void ForgetHeldInput();

    // Pad 1's stick from raw axis values (-32768..32767) to -1000..1000, with
    // the dead zone: a resting stick reads exactly 0.
    static void ScaleStick(int rawX, int rawY, int* x, int* y);

private:
    bool SdlKeyDown(SDL_Scancode code) const { return keys.IsDown(static_cast<std::size_t>(code)); }
    bool PhysicalKeyDown(int key) const;   // by the game's code, before the bindings
    void PressKey(SDL_Scancode code, bool repeat);
    void ReleaseKey(SDL_Scancode code);
    void NotePadTap(const SDL_Event& event);
    void NotePadPress(const SDL_Event& event);
    void SampleKeys();
    int PadCross() const;             // pad 1's cross (or hat) as direction bits
    PadReport PhysicalPad() const;    // pad 1's cross, buttons and stick as they are, no keyboard
    PadReport HeldPad() const;        // the same less what is held over, with this frame's taps
    PadReport Pad() const;            // HeldPad through the bindings: as the game reads it
    void PadAxes(int* x, int* y) const;
    int AxesOffRest() const;          // heldAxis bits of the pad's axes pushed now
    void OpenFirstPad();
    void ClosePad();

    TapLatch<SDL_NUM_SCANCODES> keys;
    PadInput rules;                            // direction keys, bound keys and the pad combined
    std::bitset<SDL_NUM_SCANCODES> heldOver;   // held through a focus switch, not yet let go
    int focusSettleLeft = 0;                   // frames in which a key coming down was held before
    TapLatch<32> mouseButtons;                 // by SDL button number - 1
    int padTaps = 0;                           // pad 1's button bits pressed since the frame began
    std::bitset<32> mouseHeldOver;             // mouse buttons held when the input was forgotten
    int padHeldOver = 0;                       // pad 1's cross and button bits the same way
    int axesHeldOver = 0;                      // heldAxis bits: off rest then, not back at rest since
    InputBinder binder;
    std::optional<InputBindings> nextBindings;   // taken up by the next StartEvents
    PlayerPresses presses;                     // this frame's, the click in window coordinates
    bool mouseInside = false;
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;   // a pad SDL has no controller mapping for
    SDL_JoystickID padId = -1;
};
