// The keys and the pad buttons the player keeps for themselves, outside the
// game: they open the settings or time attack from the title, mute anywhere, and switch the
// window to full screen. The game never reads them, so none of them can be
// bound to one of its actions.
#pragma once

constexpr int settingsKey = 0x3C;          // F2, on the title
constexpr int muteKey = 0x32;              // M, anywhere
constexpr int fullScreenKey = 0x57;        // F11, the window's own switch
constexpr int settingsPadButton = 2;       // Y (the triangle), on the title
constexpr int timeAttackKey = 0x3D;        // F3, on the title
constexpr int timeAttackPadButton = 1;     // X (the square), on the title
