// The presses a screen of the player's own (settings, time attack) reads from
// the game's keys and pad each frame: a direction pressed, or held long enough
// to repeat every few frames; confirm (or Start) and the quit keys (Esc,
// Backspace, the pad's Back) pressed afresh.
#pragma once

struct MenuPresses {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool confirm = false;
    bool back = false;
};

class MenuPressReader {
public:
    // Once a frame, after its messages were pumped.
    MenuPresses Read();

private:
    int heldBits = 0;
    int heldFrames = 0;
};
