// The player's keys and pad buttons as the platform binds them to the game's.
// Each action has the game's own keys (Up: the up arrow and the number pad's
// 8); a game key the player kept still reads itself, one the player dropped
// reads nothing, and the player's new keys hold the action's first game key
// down. So with the defaults nothing is bound, and a record holds the game's
// keys whatever the player pressed. The mute and settings keys are withheld.
#pragma once

#include "app/Settings.h"
#include "platform/PlayerInput.h"

InputBindings InputBindingsOf(const Settings& settings);
