// The settings screen: the menu (SettingsMenu) read from the player's input
// and drawn with the game's own drawing calls, in frames outside the game's,
// so the game's frame clock and input records stand still while it is up.
// Each change is heard or seen at once (PlayerSettings applies it); the keys
// take effect as the screen closes. Main thread only.
#pragma once

#include "app/MenuPresses.h"
#include "app/SettingsMenu.h"

#include <string>

class PlayerSettings;

class SettingsScreen {
public:
    // Runs the screen until the player leaves it (true) or the window is
    // closed (false).
    static bool Run(PlayerSettings& player);

private:
    explicit SettingsScreen(PlayerSettings& player);
    SettingsMenuInput ReadInput();
    void Draw() const;

    PlayerSettings& player;
    SettingsMenu menu;
    MenuPressReader pressReader;
};
