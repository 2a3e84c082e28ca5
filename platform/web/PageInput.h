// What the page's keyboard, mouse, game pad and fingers hold at one moment,
// as the browser side gathers it for one frame (WebBackend reads it, WebInput
// makes the game's input of it).
#pragma once

#include <array>
#include <bitset>
#include <vector>

// A touch lifted since the last snapshot.
struct LiftedTouch {
    double durationMs = 0.0;
    double farthest = 0.0;      // page pixels from where it came down, at most
    double x = -1.0;            // where it came down, on the game's 1280 x 720 screen
    double y = -1.0;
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

// A left click on the canvas since the last snapshot.
struct PageClick {
    bool clicked = false;
    double x = -1.0;            // where, on the game's 1280 x 720 screen (outside it in the letterbox's bars)
    double y = -1.0;
};

struct PageInput {
    std::bitset<256> keys;                 // by the game's scan codes
    int mouseButtons = 0;                  // over the canvas
    PageClick click;
    int padKind = 0;                       // 0 none, 1 standard mapping, 2 another mapping
    std::array<bool, 32> padButtons{};     // in the pad's own order
    std::array<float, 6> padAxes{};        // left x, y, right x, y (-1..1), left and right trigger (0..1)
    PageTouch touch;
};
