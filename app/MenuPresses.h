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

// The messages of a frame of such a screen; true when the window was closed,
// or a termination signal asks the game to end, which ends the screen as the
// close box does (the game then saves as it ends).
bool PumpAsideMessages();

class MenuPressReader {
public:
    // Once a frame, after its messages were pumped.
    MenuPresses Read();

private:
    int heldBits = 0;
    int heldFrames = 0;
};
