/*
 * Runs the settings menu in a loop of its own: each pass pumps window messages, reads the player's
 * input, steps the menu, hands changed settings to PlayerSettings, then draws and presents a
 * frame. The menu holds the working copy of the settings, and drawing only reads it. Changes on
 * the way go to Change with false; both ways out of the loop then pass the settings once more with
 * true and keep them.
 */
#include "app/SettingsScreen.h"

#include "app/PlayerKeys.h"
#include "app/PlayerSettings.h"
#include "app/SettingsWords.h"
#include "core/GameState.h"
#include "platform/PlayerInput.h"
#include "platform/PlayerScreen.h"
#include "platform/platform.h"

#include <algorithm>

namespace {

constexpr int backdropAlpha = 60;
constexpr Colour titleColour{255, 255, 255};
constexpr Colour labelColour{210, 210, 210};
constexpr Colour valueColour{255, 255, 255};
constexpr Colour selectedColour{255, 220, 90};
constexpr Colour noteColour{160, 230, 255};
constexpr Colour problemColour{255, 170, 150};
constexpr Colour helpColour{170, 170, 170};
constexpr Colour edgeColour{0, 0, 0};

}  // namespace

SettingsScreen::SettingsScreen(PlayerSettings& player)
    : player(player), menu(player.Current(), PlatformHasFullScreenSwitch())
{
}

bool SettingsScreen::Run(PlayerSettings& player)
{
    SettingsScreen screen(player);
    // What opened the screen (a key, a button held) is not read on it.
    PlatformForgetHeldInput();
    bool closed = false;
    for (;;) {
        // A closed window ends the loop before this pass reads any input, but what was changed up
        // to then is still kept below.
        if (PumpAsideMessages()) {
            closed = true;
            break;
        }
        // Copied before ReadInput, because the mute key changes the menu's settings in there,
        // ahead of Step. A copy taken after it would hide that change from the comparison.
        const Settings before = screen.menu.Current();
        screen.menu.Step(screen.ReadInput());
        if (!(screen.menu.Current() == before)) player.Change(screen.menu.Current(), false);
        // The last change has already been handed over above, so the closing pass needs no
        // drawing.
        if (screen.menu.Closed()) break;
        ClearDrawTarget();
        screen.Draw();
        PlatformPresentAsideFrame();
    }
    player.Change(screen.menu.Current(), true);
    player.Keep();
    // The keys that left the screen do not reach the game.
    PlatformForgetHeldInput();
    return !closed;
}

SettingsMenuInput SettingsScreen::ReadInput()
{
    const PlayerPresses presses = PlatformPlayerPresses();
    const MenuPresses menuPresses = pressReader.Read();
    SettingsMenuInput input;
    input.up = menuPresses.up;
    input.down = menuPresses.down;
    input.left = menuPresses.left;
    input.right = menuPresses.right;
    input.confirm = menuPresses.confirm;
    input.back = menuPresses.back;
    input.pointer = presses.pointer;
    input.pointerX = presses.pointerX;
    input.pointerY = presses.pointerY;
    // The plain keys and buttons go along with the menu presses: a row that waits for a new
    // binding needs to see keys that no action has yet.
    input.keys = presses.keys;
    input.padButtons = presses.padButtons;
    input.padConnected = presses.padConnected;
    // The mute key works here too, but never while a new key is awaited.
    if (!menu.Waiting() && std::find(presses.keys.begin(), presses.keys.end(), muteKey) != presses.keys.end()) {
        menu.ToggleMute();
    }
    return input;
}

void SettingsScreen::Draw() const
{
    const Language language = player.ScreenLanguage();
    // With no background loaded, the text stands on the target that Run has just cleared.
    if (!Game.Backgrounds.empty()) {
        SetBlend(BlendMode::Alpha, backdropAlpha);
        BlitStretched(0, 0, 1280, 720, Game.Backgrounds.front(), false);
        SetBlend(BlendMode::None, 0);
    }
    SetTextSize(40);
    DrawTextLine(64, 36, SettingsTitle(language), titleColour, edgeColour);

    SetTextSize(24);
    const Settings& settings = menu.Current();
    for (std::size_t i = 0; i < menu.Rows().size(); ++i) {
        const SettingsRow row = menu.Rows()[i];
        const SettingsBox box = menu.BoxOf(i);
        const bool selected = i == menu.Selected();
        const int textY = box.y + 12;
        DrawTextLine(box.x - 28 + 4, textY, selected ? ">" : " ", selectedColour, edgeColour);
        DrawTextLine(box.x + 4, textY, RowLabel(row, language), selected ? selectedColour : labelColour, edgeColour);
        // While a new key or button is awaited, the selected row shows dots instead of its present
        // binding.
        std::string value = selected && menu.Waiting() ? "..." : RowValue(row, settings, language);
        if (!value.empty()) DrawTextLine(box.valueX, textY, value, selected ? selectedColour : valueColour, edgeColour);
    }

    SetTextSize(22);
    std::string note = NoteText(menu.Note(), language);
    // The menu's own note goes first; the reminder that the language is fixed only fills an empty
    // line.
    if (note.empty() && player.LanguageFixed() && menu.Rows()[menu.Selected()] == SettingsRow::Language)
        note = LanguageFixedNote(language);
    if (!note.empty()) DrawTextLine(64, 590, note, noteColour, edgeColour);
    if (!player.Problem().empty()) DrawTextLine(64, 626, player.Problem(), problemColour, edgeColour);
    SetTextSize(20);
    DrawTextLine(64, 672, SettingsHelp(language), helpColour, edgeColour);
}
