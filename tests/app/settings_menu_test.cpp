// The settings screen's menu without drawing (stepped with made-up input),
// and the player's keys as the platform binds them to the game's.
#include "app/PlayerKeys.h"
#include "app/SettingsBindings.h"
#include "app/SettingsMenu.h"
#include "app/SettingsWords.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// These tests drive the menu one frame at a time: each builds a SettingsMenuInput, passes it to
// Step and reads the outcome back through Current, Note, Waiting and Closed. Choose brings a row
// under the selection and confirms it, which flips a toggle, starts a wait for a key or button, or
// works the row in some other way. The bindings tests need no menu; they put keys and buttons into
// a Settings and compare the whole maps that InputBindingsOf derives from it.
constexpr int keyW = 0x11;
constexpr int keyA = 0x1E;
constexpr int keyCapsLock = 0x3A;

SettingsMenuInput Pressing(std::vector<int> keys)
{
    SettingsMenuInput input;
    input.keys = std::move(keys);
    return input;
}

SettingsMenuInput Confirm()
{
    SettingsMenuInput input;
    input.confirm = true;
    return input;
}

// Moves the selection down to row and confirms it.
void Choose(SettingsMenu& menu, SettingsRow row)
{
    const auto& rows = menu.Rows();
    // A row the menu does not offer gives rows.size(), which the next line refuses. That assertion
    // returns from Choose alone, so the calling test still runs on.
    const auto at = static_cast<std::size_t>(std::find(rows.begin(), rows.end(), row) - rows.begin());
    ASSERT_LT(at, rows.size());
    // Only down is pressed, so a row above the selection is reached only if the selection wraps
    // round. A row already selected takes no step at all.
    while (menu.Selected() != at) {
        SettingsMenuInput down;
        down.down = true;
        menu.Step(down);
    }
    // This input has no pad connected, so choosing a pad row through here meets the menu as a
    // player without a pad would.
    menu.Step(Confirm());
}

// ---------------------------------------------------------------- bindings

TEST(SettingsBindings, TheDefaultsBindNothingButTheProgramsOwnKeys)
{
    const InputBindings bindings = InputBindingsOf(Settings{});
    EXPECT_TRUE(bindings.keys.empty());
    EXPECT_TRUE(bindings.padButtons.empty());
    // The comparison is of vectors, so the order of the withheld keys counts as well as their
    // presence.
    EXPECT_EQ(bindings.withheldKeys, (std::vector<int>{settingsKey, timeAttackKey, muteKey}));
}

TEST(SettingsBindings, NewKeysHoldTheActionsGameKeyAndDroppedOnesReadNothing)
{
    Settings settings;
    settings.keys[static_cast<std::size_t>(KeyAction::Up)] = {keyW};
    settings.keys[static_cast<std::size_t>(KeyAction::Left)] = {KeyNum4, keyA};
    settings.keys[static_cast<std::size_t>(KeyAction::Quit)] = {KeyBackspace};
    settings.padButtons[static_cast<std::size_t>(PadAction::Confirm)] = {1};
    const InputBindings bindings = InputBindingsOf(settings);
    // Each entry maps a key the game reads to the physical keys that now hold it. An empty list
    // makes that key read nothing, and a key without an entry still reads as itself.
    const std::map<int, std::vector<int>> keys = {
        {KeyUp, {keyW}}, {KeyNum8, {}}, {keyW, {}},      // W is Up now, and no longer itself
        {KeyLeft, {keyA}}, {keyA, {}},                  // the number pad's 4 stays itself
        {KeyEscape, {}},                                // Backspace alone quits
    };
    EXPECT_EQ(bindings.keys, keys);
    // Button 1 holds the game's confirm button; Start no longer confirms.
    const std::map<int, std::vector<int>> buttons = {{3, {1}}, {8, {}}, {1, {}}};
    EXPECT_EQ(bindings.padButtons, buttons);
}

TEST(SettingsBindings, TheProgramsOwnKeysNeverReachAnAction)
{
    Settings settings;
    // Once the mute key is left out, Enter is all that remains for confirm. Enter already is the
    // game's key, so no entry is needed.
    settings.keys[static_cast<std::size_t>(KeyAction::Confirm)] = {KeyEnter, muteKey};
    EXPECT_TRUE(InputBindingsOf(settings).keys.empty());
}

// ---------------------------------------------------------------- the menu

TEST(SettingsMenu, VolumesStepByTenWithinTheirRangeAndTogglesFlip)
{
    // The steps below act on the music volume without choosing a row first, so they rely on the
    // selection starting there.
    SettingsMenu menu(Settings{}, true);
    SettingsMenuInput left;
    left.left = true;
    // Twelve steps of ten could take off 120, more than the range holds. The single step right
    // must then give exactly 10, which shows that nothing was counted below 0.
    for (int i = 0; i < 12; ++i) menu.Step(left);
    EXPECT_EQ(menu.Current().musicVolume, 0);
    SettingsMenuInput right;
    right.right = true;
    menu.Step(right);
    EXPECT_EQ(menu.Current().musicVolume, 10);
    Choose(menu, SettingsRow::Mute);
    EXPECT_TRUE(menu.Current().mute);
    // Confirm moves the language on just as right does. The cycle is Japanese, English, then no
    // language set, which nullopt stands for.
    Choose(menu, SettingsRow::Language);
    EXPECT_EQ(menu.Current().language, Language::Japanese);
    menu.Step(right);
    EXPECT_EQ(menu.Current().language, Language::English);
    menu.Step(right);
    EXPECT_EQ(menu.Current().language, std::nullopt);
    EXPECT_FALSE(menu.Closed());
}

TEST(SettingsMenu, TheFullScreenRowIsOfferedOnlyWhereTheProgramSwitchesIt)
{
    const auto has = [](const SettingsMenu& menu) {
        // Comparing with 1 also catches a row listed twice, which a plain search would miss.
        return std::count(menu.Rows().begin(), menu.Rows().end(), SettingsRow::FullScreen) == 1;
    };
    EXPECT_TRUE(has(SettingsMenu(Settings{}, true)));
    EXPECT_FALSE(has(SettingsMenu(Settings{}, false)));
}

TEST(SettingsMenu, ANewKeyIsTakenOrRefusedInWords)
{
    struct Case {
        const char* what;
        int key;
        SettingsNote::Kind note;
        std::vector<int> upKeys;   // afterwards
    };
    // Up starts with KeyUp and KeyNum8. A key that is taken replaces both, while a refused one
    // must leave both in place.
    const Case cases[] = {
        {"a free key", keyW, SettingsNote::Kind::Bound, {keyW}},
        {"another action's key", KeyEnter, SettingsNote::Kind::KeyTaken, {KeyUp, KeyNum8}},
        {"the mute key", muteKey, SettingsNote::Kind::KeyKept, {KeyUp, KeyNum8}},
        {"the settings key", settingsKey, SettingsNote::Kind::KeyKept, {KeyUp, KeyNum8}},
        {"the full-screen key", fullScreenKey, SettingsNote::Kind::KeyKept, {KeyUp, KeyNum8}},
        {"a key not offered", keyCapsLock, SettingsNote::Kind::KeyNotOffered, {KeyUp, KeyNum8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own menu, so the W bound by the first case cannot affect the keys
        // expected by the later ones.
        SettingsMenu menu(Settings{}, true);
        Choose(menu, SettingsRow::KeyUp);
        ASSERT_TRUE(menu.Waiting());
        EXPECT_EQ(menu.Note().kind, SettingsNote::Kind::PressKey);
        // One step with a key ends the wait whether the key is bound or refused; trying again
        // takes another confirm.
        menu.Step(Pressing({c.key}));
        EXPECT_FALSE(menu.Waiting());
        EXPECT_EQ(menu.Note().kind, c.note);
        EXPECT_EQ(menu.Current().Keys(KeyAction::Up), c.upKeys);
        EXPECT_FALSE(NoteText(menu.Note(), Language::English).empty());
        EXPECT_FALSE(NoteText(menu.Note(), Language::Japanese).empty());
    }
}

TEST(SettingsMenu, TheWaitForAKeyEndsWithNothingChangedAfterFiveSecondsOrAClick)
{
    SettingsMenu menu(Settings{}, true);
    Choose(menu, SettingsRow::KeyConfirm);
    // Counting from 1 makes waitFrames - 1 empty steps, the last moment at which the menu must
    // still wait. The one step after the loop ends it.
    for (int frame = 1; frame < SettingsMenu::waitFrames; ++frame) menu.Step({});
    EXPECT_TRUE(menu.Waiting());
    menu.Step({});
    EXPECT_FALSE(menu.Waiting());
    EXPECT_EQ(menu.Note().kind, SettingsNote::Kind::NothingChanged);

    Choose(menu, SettingsRow::KeyConfirm);
    SettingsMenuInput click;
    click.pointer = true;
    menu.Step(click);
    EXPECT_FALSE(menu.Waiting());
    // The whole settings are compared, so neither the timeout nor the click may have changed
    // another row either.
    EXPECT_EQ(menu.Current(), Settings{});
}

TEST(SettingsMenu, APadButtonNeedsAPadAndAPadUnpluggedWhileAwaitedChangesNothing)
{
    SettingsMenuInput noPad;
    SettingsMenu menu(Settings{}, true);
    Choose(menu, SettingsRow::PadConfirm);   // no pad
    EXPECT_FALSE(menu.Waiting());
    EXPECT_EQ(menu.Note().kind, SettingsNote::Kind::NoPad);

    SettingsMenuInput pad;
    pad.padConnected = true;
    menu.Step(pad);
    // Copied from pad so that the pad stays connected during the confirm; without it the answer
    // would be NoPad again.
    SettingsMenuInput confirm = pad;
    confirm.confirm = true;
    menu.Step(confirm);
    ASSERT_TRUE(menu.Waiting());
    // Losing the pad during the wait has its own note, distinct from NoPad, which answers a
    // confirm made without one.
    menu.Step(noPad);                        // unplugged
    EXPECT_FALSE(menu.Waiting());
    EXPECT_EQ(menu.Note().kind, SettingsNote::Kind::PadUnplugged);

    const std::pair<int, SettingsNote::Kind> presses[] = {
        {7, SettingsNote::Kind::ButtonTaken},           // quit's
        {settingsPadButton, SettingsNote::Kind::ButtonKept},
        {timeAttackPadButton, SettingsNote::Kind::ButtonKept},
        {4, SettingsNote::Kind::Bound},
    };
    // One menu serves all the presses, and each press ends its wait, so every button needs a fresh
    // confirm. The button that binds comes last, and the check after the loop finds it alone.
    for (const auto& [button, kind] : presses) {
        menu.Step(pad);
        menu.Step(confirm);
        SettingsMenuInput press = pad;
        press.padButtons = {button};
        menu.Step(press);
        EXPECT_EQ(menu.Note().kind, kind) << "button " << button;
    }
    EXPECT_EQ(menu.Current().PadButtons(PadAction::Confirm), (std::vector<int>{4}));
}

TEST(SettingsMenu, BackToDefaultsRestoresTheKeysAndButtonsOnly)
{
    Settings changed;
    changed.keys[0] = {keyW};
    changed.padButtons[1] = {4};
    changed.musicVolume = 30;
    SettingsMenu menu(changed, true);
    Choose(menu, SettingsRow::Defaults);
    // Starting from defaults and setting only the volume makes the comparison cover both halves:
    // the key and button are restored, and the 30 is kept.
    Settings expected;
    expected.musicVolume = 30;
    EXPECT_EQ(menu.Current(), expected);
}

TEST(SettingsMenu, ClicksAndTapsWorkTheRowTheyLandOn)
{
    SettingsMenu menu(Settings{}, false);
    const auto boxOf = [&](SettingsRow row) {
        const auto& rows = menu.Rows();
        // There is no check for a missing row here, so callers may ask only for rows this menu
        // offers; it is built without the full-screen row.
        return menu.BoxOf(static_cast<std::size_t>(std::find(rows.begin(), rows.end(), row) - rows.begin()));
    };
    const auto tap = [&](int x, int y) {
        SettingsMenuInput input;
        input.pointer = true;
        input.pointerX = x;
        input.pointerY = y;
        menu.Step(input);
    };
    const SettingsBox effects = boxOf(SettingsRow::Effects);
    tap(effects.valueX + 2, effects.y + 2);                  // "<": down
    EXPECT_EQ(menu.Current().effectsVolume, 90);
    tap(effects.x + effects.width - 2, effects.y + 2);       // ">": up
    EXPECT_EQ(menu.Current().effectsVolume, 100);
    const SettingsBox pause = boxOf(SettingsRow::FocusPause);
    // The last pixel line inside the box, since y + height is already outside. A toggle flips
    // wherever its row is tapped, with no arrow to aim at.
    tap(pause.x + 1, pause.y + pause.height - 1);
    EXPECT_FALSE(menu.Current().pauseWhenUnfocused);
    tap(5, 5);                                               // nowhere
    EXPECT_FALSE(menu.Closed());
    const SettingsBox back = boxOf(SettingsRow::Back);
    tap(back.x + 10, back.y + 10);
    EXPECT_TRUE(menu.Closed());
}

TEST(SettingsMenu, NoTwoRowsOverlapAndAllStandOnTheScreen)
{
    // Built with the full-screen row, so the longer list of rows has to fit.
    const SettingsMenu menu(Settings{}, true);
    for (std::size_t i = 0; i < menu.Rows().size(); ++i) {
        const SettingsBox a = menu.BoxOf(i);
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= 1280 && a.y + a.height <= 590) << i;
        for (std::size_t j = i + 1; j < menu.Rows().size(); ++j) {
            const SettingsBox b = menu.BoxOf(j);
            // Boxes may share an edge: one ending at y 100 and another starting at 100 are apart,
            // because the end is not part of the box.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

TEST(SettingsMenu, TheQuitKeysLeaveButNotWhileAKeyIsAwaited)
{
    SettingsMenu menu(Settings{}, true);
    Choose(menu, SettingsRow::KeyDown);
    SettingsMenuInput back;
    back.back = true;
    // Esc arrives both as the back action and as a raw key in the same step. The wait must look at
    // the key first, or the menu would close.
    back.keys = {KeyEscape};
    menu.Step(back);                      // Esc is quit's own key: refused, not a way out
    EXPECT_FALSE(menu.Closed());
    EXPECT_EQ(menu.Note().kind, SettingsNote::Kind::KeyTaken);
    // The refusal ended the wait, so the same back action without a key now closes the menu.
    back.keys.clear();
    menu.Step(back);
    EXPECT_TRUE(menu.Closed());
}

}  // namespace
