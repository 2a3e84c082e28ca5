// The keyboard, game pad 1 and the mouse as the game reads them in a page,
// by the desktop's rules (PadInput, shared with the window): the direction
// keys through KeyAxes (the last pressed steers), the first connected game
// pad as pad 1 (the standard mapping's buttons numbered as the desktop
// numbers them: A or cross is button 3, the confirm button, Back 7, Start 8),
// its stick through the shared dead zone, a bound key for the confirm bit.
// A finger on a touch screen is pad 1 too (TouchStick): while it steers, its
// drag is the stick; a tap presses button 3 for one frame; the page's quit
// button is Esc for one frame. The player's bindings (InputBinder) apply to
// the keyboard and the pad's own buttons: a tap confirms and the quit button
// quits whatever the keys and buttons are bound to.
// The page's events are gathered by the browser side, which keeps taps
// shorter than a frame; Update takes one snapshot a frame. Owned by WebBackend.
#pragma once

#include "platform/InputBinder.h"
#include "platform/PadInput.h"
#include "platform/PlayerInput.h"
#include "platform/web/ForgottenInput.h"
#include "platform/web/PageInput.h"

#include <bitset>

class WebInput {
public:
    void Update(const PageInput& input);

    int KeyIsDown(int key) const;
    int PadButtons(int input) const;
    void PadStick(int input, int* x, int* y) const;
    void BindPadButtonToKey(int pad, int bit, int key);
    int AnyInputDown(int flags) const;

    // The player's side (PlayerInput.h): bindings hold from the next Update;
    // the presses are those of the last Update; forgetting holds from now.
    void SetBindings(const InputBindings& bindings) { binder.SetBindings(bindings); }
    const PlayerPresses& Presses() const { return presses; }
    void ForgetHeld();
    // Whether the last Update saw a key, a pad button, a click or a finger
    // come down afresh (a tap or a finger that steers).
    bool PressedAfresh() const { return pressedAfresh; }

private:
    void MakeGameInput();

    PageInput page;                   // the last snapshot, as the page held it
    bool tapped = false;              // a tap was lifted since the snapshot before
    bool quit = false;                // the page's quit button was pressed since then
    PlayerPresses presses;
    bool pressedAfresh = false;

    // What the game reads, made by MakeGameInput from the snapshot.
    std::bitset<256> gameKeys;
    int gameMouseButtons = 0;
    PadReport pad;
    bool padOtherAxes = false;        // a trigger or the right stick pushed

    InputBinder binder;
    ForgottenInput forgotten;
    PadInput rules;
};
