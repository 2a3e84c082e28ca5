/*
 * Runs the settings screen a frame at a time on its own copy of the settings. Step passes the
 * frame to Wait while a row awaits a new key or button; otherwise the pointer goes to Point, and
 * moves and confirms are handled in place. Point, arrows and confirm all end in Work, which
 * changes a value, closes the menu or starts a wait. Wait ends in TakeKey or TakeButton, or gives
 * up. note carries the outcome of the last act for display.
 */
#include "app/SettingsMenu.h"

#include "app/KeyNames.h"
#include "app/PlayerKeys.h"

#include <algorithm>

namespace {

constexpr int leftColumnX = 64;
// The left column ends at 64 + 560 = 624, which leaves 32 between the two.
constexpr int rightColumnX = 656;
constexpr int columnWidth = 560;
constexpr int firstRowY = 112;
constexpr int rowHeight = 52;
constexpr int valueOffset = 300;
constexpr int lastRowPlace = 8;    // Back and "back to defaults" stand in the ninth place

bool Holds(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Leans on the order of SettingsRow: a row added between KeyUp and Defaults lands in the right
// column.
bool OnTheRight(SettingsRow row)
{
    return row >= SettingsRow::KeyUp && row <= SettingsRow::Defaults;
}

}  // namespace

std::optional<KeyAction> KeyActionOf(SettingsRow row)
{
    if (row < SettingsRow::KeyUp || row > SettingsRow::KeyQuit) return std::nullopt;
    // The key rows must stand in the same order as KeyAction: the row four after KeyUp becomes
    // action 4, Confirm.
    return static_cast<KeyAction>(static_cast<int>(row) - static_cast<int>(SettingsRow::KeyUp));
}

std::optional<PadAction> PadActionOf(SettingsRow row)
{
    if (row == SettingsRow::PadConfirm) return PadAction::Confirm;
    if (row == SettingsRow::PadQuit) return PadAction::Quit;
    return std::nullopt;
}

SettingsMenu::SettingsMenu(const Settings& settings, bool fullScreenSwitch) : settings(settings)
{
    for (int row = 0; row <= static_cast<int>(SettingsRow::Back); ++row) {
        const auto kind = static_cast<SettingsRow>(row);
        // With this row left out, an index into rows is no longer the row's enumeration value, so
        // look the row up through rows.
        if (kind == SettingsRow::FullScreen && !fullScreenSwitch) continue;
        rows.push_back(kind);
    }
}

SettingsBox SettingsMenu::BoxOf(std::size_t index, const std::vector<SettingsRow>& rows)
{
    const SettingsRow row = rows[index];
    // Its place in its column: rows before it in the same column.
    int place = 0;
    // Counting only the rows present closes the gap of one left out. The third row of a column has
    // place 2 and y = 112 + 2 * 52 = 216.
    for (std::size_t i = 0; i < index; ++i)
        if (OnTheRight(rows[i]) == OnTheRight(row) && rows[i] != SettingsRow::Back) ++place;
    // A fixed place keeps these two level, however many rows stand above them.
    if (row == SettingsRow::Back || row == SettingsRow::Defaults) place = lastRowPlace;
    SettingsBox box;
    box.x = OnTheRight(row) ? rightColumnX : leftColumnX;
    box.y = firstRowY + place * rowHeight;
    box.width = columnWidth;
    box.height = rowHeight;
    box.valueX = box.x + valueOffset;
    return box;
}

// ---------------------------------------------------------------- a frame

void SettingsMenu::Step(const SettingsMenuInput& input)
{
    if (closed) return;
    // Kept because Work, which refuses a pad row without a pad, does not get the input.
    padConnected = input.padConnected;
    // Comes before the moves and back, so an arrow or Esc pressed now is offered as the new key
    // and does not steer the menu.
    if (waiting) {
        Wait(input);
        return;
    }
    if (input.pointer) {
        Point(input.pointerX, input.pointerY);
        return;
    }
    if (input.back) {
        closed = true;
        return;
    }
    const std::size_t count = rows.size();
    // count is added first because selected is unsigned: from row 0 of 12 this gives 11, the last
    // row.
    if (input.up) selected = (selected + count - 1) % count;
    if (input.down) selected = (selected + 1) % count;
    if (input.up || input.down) note = {};
    // Acts on the row selected after this frame's move.
    if (input.left) Work(rows[selected], -1);
    if (input.right) Work(rows[selected], +1);
    if (input.confirm) Work(rows[selected], 0);
}

void SettingsMenu::Point(int x, int y)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SettingsBox box = BoxOf(i);
        if (!box.Holds(x, y)) continue;
        selected = i;
        note = {};
        const bool volume = rows[i] == SettingsRow::Music || rows[i] == SettingsRow::Effects;
        // A volume's value is "< 70% >": its left half turns it down, its right half up.
        if (volume) {
            // For a box at x 64 the value starts at 364 and the box ends at 624, so the middle is
            // 494: 493 turns down, 494 turns up. A press left of 364 only selects the row.
            const int middle = box.valueX + (box.x + box.width - box.valueX) / 2;
            if (x >= box.valueX) Work(rows[i], x < middle ? -1 : +1);
            return;
        }
        Work(rows[i], 0);
        return;
    }
}

// direction is -1 for left, +1 for right and 0 for confirm or a press of the pointer.
void SettingsMenu::Work(SettingsRow row, int direction)
{
    note = {};
    const auto volume = [direction](int& value) {
        // Confirm steps up like right does, so 90 goes to 100 and then to 0. Left and right stop
        // at the ends, and the clamp turns 95 into 100 on the way up.
        const int step = direction < 0 ? -settingsVolumeStep : settingsVolumeStep;
        if (direction == 0 && value >= settingsVolumeFull) {
            value = 0;   // confirm goes round
            return;
        }
        value = std::clamp(value + step, 0, settingsVolumeFull);
    };
    switch (row) {
    case SettingsRow::Music: volume(settings.musicVolume); break;
    case SettingsRow::Effects: volume(settings.effectsVolume); break;
    case SettingsRow::Mute: settings.mute = !settings.mute; break;
    case SettingsRow::FullScreen: settings.fullScreen = !settings.fullScreen; break;
    case SettingsRow::FocusPause: settings.pauseWhenUnfocused = !settings.pauseWhenUnfocused; break;
    case SettingsRow::CalmEffects: settings.calmEffects = !settings.calmEffects; break;
    case SettingsRow::Language: {
        // The system's, Japanese, English, round in either direction.
        const std::optional<Language> order[] = {std::nullopt, Language::Japanese, Language::English};
        int at = 0;
        for (int i = 0; i < 3; ++i)
            if (order[i] == settings.language) at = i;
        // Adding 2 is one step back modulo 3 without a negative number: from the system's (0),
        // left gives 2, English, and right gives 1, Japanese.
        settings.language = order[(at + (direction < 0 ? 2 : 1)) % 3];
        break;
    }
    case SettingsRow::Defaults: {
        // Only the bindings go back; volumes, language and the other switches stay.
        const Settings defaults;
        settings.keys = defaults.keys;
        settings.padButtons = defaults.padButtons;
        note = {SettingsNote::Kind::DefaultsBack, row, 0};
        break;
    }
    case SettingsRow::Back:
        if (direction == 0) closed = true;
        break;
    default:
        // A key or button row waits for the new one; left and right do nothing.
        if (direction != 0) break;
        if (PadActionOf(row) && !padConnected) {
            note = {SettingsNote::Kind::NoPad, row, 0};
            break;
        }
        waiting = row;
        waitLeft = waitFrames;
        note = {KeyActionOf(row) ? SettingsNote::Kind::PressKey : SettingsNote::Kind::PressButton, row, 0};
        break;
    }
}

// ---------------------------------------------------------------- a new key

void SettingsMenu::Wait(const SettingsMenuInput& input)
{
    // Needs waiting to be set, which Step has checked.
    const SettingsRow row = *waiting;
    if (PadActionOf(row) && !input.padConnected) {
        waiting.reset();
        note = {SettingsNote::Kind::PadUnplugged, row, 0};
        return;
    }
    // Of several keys in one frame only the first counts.
    if (KeyActionOf(row) && !input.keys.empty()) {
        TakeKey(input.keys.front());
        return;
    }
    if (PadActionOf(row) && !input.padButtons.empty()) {
        TakeButton(input.padButtons.front());
        return;
    }
    // Tested after the keys and buttons, so a press on the last frame still counts. The countdown
    // drops by one for each Step without a press.
    if (input.pointer || --waitLeft <= 0) {
        waiting.reset();
        note = {SettingsNote::Kind::NothingChanged, row, 0};
    }
}

void SettingsMenu::TakeKey(int key)
{
    const SettingsRow row = *waiting;
    // The wait ends whatever comes of the key, a refusal included; row was copied out first
    // because the reset discards it.
    waiting.reset();
    if (key == settingsKey || key == timeAttackKey || key == muteKey || key == fullScreenKey) {
        note = {SettingsNote::Kind::KeyKept, row, key};
        return;
    }
    if (NameOfKey(key).empty()) {
        note = {SettingsNote::Kind::KeyNotOffered, row, key};
        return;
    }
    const auto action = static_cast<std::size_t>(*KeyActionOf(row));
    // A key another action holds is refused, not taken from it, and the note names the row that
    // holds it. The action's own keys pass.
    for (std::size_t other = 0; other < keyActionCount; ++other) {
        if (other == action || !Holds(settings.keys[other], key)) continue;
        note = {SettingsNote::Kind::KeyTaken, static_cast<SettingsRow>(static_cast<int>(SettingsRow::KeyUp) + static_cast<int>(other)), key};
        return;
    }
    // Replaces the whole list: if Up has the arrow and the number pad's 8, pressing that 8 leaves
    // only the 8.
    settings.keys[action] = {key};
    note = {SettingsNote::Kind::Bound, row, key};
}

void SettingsMenu::TakeButton(int button)
{
    const SettingsRow row = *waiting;
    waiting.reset();
    if (button == settingsPadButton || button == timeAttackPadButton) {
        note = {SettingsNote::Kind::ButtonKept, row, button};
        return;
    }
    // Buttons count from 1, so 0 is out of range as well as 25.
    if (button < 1 || button > settingsHighestPadButton) {
        note = {SettingsNote::Kind::NothingChanged, row, button};
        return;
    }
    const auto action = static_cast<std::size_t>(*PadActionOf(row));
    // The same rule as for keys: a button belongs to one action at most, and a new one replaces
    // the action's whole list.
    for (std::size_t other = 0; other < padActionCount; ++other) {
        if (other == action || !Holds(settings.padButtons[other], button)) continue;
        note = {SettingsNote::Kind::ButtonTaken, other == 0 ? SettingsRow::PadConfirm : SettingsRow::PadQuit, button};
        return;
    }
    settings.padButtons[action] = {button};
    note = {SettingsNote::Kind::Bound, row, button};
}
