// What a player sets for the game, apart from the game's own state: the
// volumes, mute, full screen, the keys and pad buttons of the game's actions,
// the language, the pause when the window loses the focus and calm effects.
// Plain values with the game's own behaviour as defaults; SettingsText reads
// and writes them as text, SettingsFile keeps them in the player's file.
#pragma once

#include "platform/platform.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

// The actions a player binds keyboard keys to, in the order bindings are
// checked against each other.
enum class KeyAction { Up, Down, Left, Right, Confirm, Quit };
constexpr std::size_t keyActionCount = 6;

// The actions a player binds pad buttons to (pad 1's buttons, counted from 1).
enum class PadAction { Confirm, Quit };
constexpr std::size_t padActionCount = 2;

// Volumes run 0 .. 100 in steps of 10.
constexpr int settingsVolumeFull = 100;
constexpr int settingsVolumeStep = 10;
// At most this many keys (or buttons) for one action.
constexpr std::size_t settingsMostBindings = 4;
// Pad buttons a player may name: as many as the backends read.
constexpr int settingsHighestPadButton = 24;

struct Settings {
    using Bindings = std::vector<int>;   // scan codes, or pad button numbers

    int musicVolume = settingsVolumeFull;
    int effectsVolume = settingsVolumeFull;
    bool mute = false;
    bool fullScreen = false;

    // What the game reads today: the arrow keys and the number pad's 8 4 6 2
    // move, Enter confirms, Esc and Backspace quit.
    std::array<Bindings, keyActionCount> keys = {
        Bindings{KeyUp, KeyNum8}, Bindings{KeyDown, KeyNum2}, Bindings{KeyLeft, KeyNum4},
        Bindings{KeyRight, KeyNum6}, Bindings{KeyEnter}, Bindings{KeyEscape, KeyBackspace},
    };
    // Button 3 (A, the cross) and Start confirm; Back quits.
    std::array<Bindings, padActionCount> padButtons = {Bindings{3, 8}, Bindings{7}};

    std::optional<Language> language;   // nothing: the system's
    bool pauseWhenUnfocused = true;
    bool calmEffects = false;

    const Bindings& Keys(KeyAction action) const { return keys[static_cast<std::size_t>(action)]; }
    const Bindings& PadButtons(PadAction action) const { return padButtons[static_cast<std::size_t>(action)]; }

    bool operator==(const Settings&) const = default;
};
