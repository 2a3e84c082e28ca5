// Input the player held when told to let go (the settings screen closing on
// a key): each key, pad button, mouse button, the stick and a finger that
// steers count for the game only once let go (the stick: back at rest) and
// pressed again. Works on the page's snapshots, before any binding. Owned by
// WebInput.
#pragma once

#include "platform/PadInput.h"
#include "platform/web/PageInput.h"

class ForgottenInput {
public:
    // Everything held in input and pad (pad 1 as it reports itself) is forgotten.
    void Forget(const PageInput& input, const PadReport& pad);
    // Takes what is still forgotten out of input and pad; what was let go is
    // forgotten no more.
    void Apply(PageInput& input, PadReport& pad);

private:
    std::bitset<256> keys;
    int mouseButtons = 0;
    int padButtons = 0;
    int cross = 0;
    bool stick = false;        // the left stick or a steering finger
    bool otherAxes = false;    // the triggers or the right stick
};
