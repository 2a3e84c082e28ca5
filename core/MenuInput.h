// How menus read Up and Down: as levels, not presses. An arrow key or the
// stick pushed that way (the stick samples of this frame) counts.
#pragma once

#include "core/GameState.h"
#include "platform/platform.h"

inline bool MenuUpHeld()
{
    return KeyIsDown(KeyUp) == 1 || Game.StickY < 0;
}

inline bool MenuDownHeld()
{
    return KeyIsDown(KeyDown) == 1 || Game.StickY > 0;
}
