// The title's Continue caption: highlighted (state 1, alpha 255) by Down or a
// downward stick, but only when a progress file was found; dimmed (state 0,
// alpha 50) by Up or an upward stick; fades once the menu is confirmed or quit
// is requested. TitleScene owns it and draws it as a billboard with alpha.
#pragma once

#include "play/Object.h"

#include <cstdint>

class CContinued : public Object {
public:
    CContinued(Vec3 position, std::int32_t state, std::int32_t alpha);

    // One frame of menu input (key and stick levels, not presses) and fading.
    void Update();

    std::int32_t alpha = 0;   // falls below 0 while fading out; SetBlend clamps it
};
