// The keyboard, game pad 1 and the mouse as the game reads them in a page,
// by the desktop's rules (PadInput, shared with the window): the direction
// keys through KeyAxes (the last pressed steers), the first connected game
// pad as pad 1 (the standard mapping's buttons numbered as the desktop
// numbers them: A or cross is button 3, the confirm button, Back 7, Start 8),
// its stick through the shared dead zone, a bound key for the confirm bit.
// A finger on a touch screen is pad 1 too (TouchStick): while it steers, its
// drag is the stick; a tap presses button 3 for one frame; the page's quit
// button is Esc for one frame.
// The page's events are gathered by the browser side, which keeps taps
// shorter than a frame; Update takes one snapshot a frame. Owned by WebBackend.
#pragma once

#include "platform/PadInput.h"

#include <array>
#include <bitset>
#include <vector>

// A touch lifted since the last snapshot.
struct LiftedTouch {
    double durationMs = 0.0;
    double farthest = 0.0;      // page pixels from where it came down, at most
};

// The page's fingers at one moment.
struct PageTouch {
    bool steering = false;      // a finger holds the stick
    double dragX = 0.0;         // its drag from where it came down, page pixels, y downwards
    double dragY = 0.0;
    double shorterSide = 0.0;   // the canvas's shorter side, page pixels
    std::vector<LiftedTouch> lifted;
    bool quit = false;          // the page's quit button was pressed
};

// What the page holds down at one moment.
struct PageInput {
    std::bitset<256> keys;                 // by the game's scan codes
    int mouseButtons = 0;                  // over the canvas
    int padKind = 0;                       // 0 none, 1 standard mapping, 2 another mapping
    std::array<bool, 32> padButtons{};     // in the pad's own order
    std::array<float, 6> padAxes{};        // left x, y, right x, y (-1..1), left and right trigger (0..1)
    PageTouch touch;
};

class WebInput {
public:
    void Update(const PageInput& input);

    int KeyIsDown(int key) const;
    int PadButtons(int input) const;
    void PadStick(int input, int* x, int* y) const;
    void BindPadButtonToKey(int pad, int bit, int key);
    int AnyInputDown(int flags) const;

private:
    PadReport Pad() const;            // pad 1 as the game names its cross, buttons and stick
    bool IsKeyDown(int key) const { return KeyIsDown(key) != 0; }

    PageInput page;
    bool tapped = false;              // a tap was lifted since the last snapshot
    PadInput rules;
};
