// The settings screen's choices and what the player's input does to them, one
// frame at a time, without drawing: rows in two columns (sound, screen and
// language on the left; keys and pad buttons on the right; Back and "back to
// defaults" under them), a selected row, a value changed by left and right,
// a row worked by confirm or by a click or tap on it, and the wait for a new
// key or pad button. A key or button another action has, or one the player
// keeps for the program (settings, mute, full screen), is refused in words
// and nothing changes. Back, or the quit keys, closes the screen.
#pragma once

#include "app/Settings.h"

#include <optional>
#include <string>
#include <vector>

enum class SettingsRow {
    Music, Effects, Mute, FullScreen, Language, FocusPause, CalmEffects,
    KeyUp, KeyDown, KeyLeft, KeyRight, KeyConfirm, KeyQuit, PadConfirm, PadQuit,
    Defaults, Back,
};

// One frame of the player's input, as the screen reads it.
struct SettingsMenuInput {
    bool up = false;          // pressed this frame, or held long enough to repeat
    bool down = false;
    bool left = false;
    bool right = false;
    bool confirm = false;     // pressed this frame
    bool back = false;
    bool pointer = false;     // a click or a tap, at pointerX, pointerY on the 1280 x 720 screen
    int pointerX = 0;
    int pointerY = 0;
    std::vector<int> keys;        // keys pressed afresh, before any binding
    std::vector<int> padButtons;  // pad 1's buttons pressed afresh
    bool padConnected = false;
};

// What the screen says under the rows.
struct SettingsNote {
    enum class Kind {
        None, PressKey, PressButton, Bound, KeyTaken, ButtonTaken, KeyKept, ButtonKept,
        KeyNotOffered, NoPad, PadUnplugged, NothingChanged, DefaultsBack,
    };
    Kind kind = Kind::None;
    SettingsRow row = SettingsRow::Back;   // the row being bound, or the one that has the key
    int key = 0;                           // the key or button it is about

    bool operator==(const SettingsNote&) const = default;
};

// Where a row stands on the screen.
struct SettingsBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int valueX = 0;       // where its value starts
    bool Holds(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

class SettingsMenu {
public:
    // A wait for a key or a button ends with "nothing changed" after 5 seconds.
    static constexpr int waitFrames = 300;

    SettingsMenu(const Settings& settings, bool fullScreenSwitch);

    void Step(const SettingsMenuInput& input);
    // The mute key, pressed on the screen.
    void ToggleMute() { settings.mute = !settings.mute; }

    bool Closed() const { return closed; }
    const Settings& Current() const { return settings; }
    const std::vector<SettingsRow>& Rows() const { return rows; }
    std::size_t Selected() const { return selected; }
    bool Waiting() const { return waiting.has_value(); }
    const SettingsNote& Note() const { return note; }

    static SettingsBox BoxOf(std::size_t index, const std::vector<SettingsRow>& rows);
    SettingsBox BoxOf(std::size_t index) const { return BoxOf(index, rows); }

private:
    void Wait(const SettingsMenuInput& input);
    void TakeKey(int key);
    void TakeButton(int button);
    void Work(SettingsRow row, int direction);   // direction: -1 left, +1 right, 0 confirm
    void Point(int x, int y);

    Settings settings;
    std::vector<SettingsRow> rows;
    std::size_t selected = 0;
    std::optional<SettingsRow> waiting;
    int waitLeft = 0;
    bool padConnected = false;
    SettingsNote note;
    bool closed = false;
};

// Which key action or pad action a row binds; nothing for the other rows.
std::optional<KeyAction> KeyActionOf(SettingsRow row);
std::optional<PadAction> PadActionOf(SettingsRow row);
