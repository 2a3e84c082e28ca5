/*
 * Holds one copy of the player's settings and passes each part on to the platform or the game.
 * Load comes first, because ApplyAll hands over whatever the copy holds. After that, Change
 * applies only the parts that differ, while the mute key changes the copy and writes it straight
 * away. Opening the settings screen uses up the turn, and the notices left by muting or by the
 * store count down as they are drawn.
 */
#include "app/PlayerSettings.h"

#include "app/PlayerKeys.h"
#include "app/SettingsBindings.h"
#include "app/SettingsScreen.h"
#include "app/SettingsWords.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "platform/PlayerInput.h"
#include "platform/PlayerScreen.h"
#include "platform/PlayerVolumes.h"
#include "platform/SystemLanguage.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int noticeFrames = 120;          // the mute notice, 2 seconds
constexpr int problemNoticeFrames = 600;   // a problem with the store, 10 seconds
constexpr int textSize = 20;
constexpr Colour noticeColour{255, 255, 255};
constexpr Colour problemColour{255, 170, 150};
constexpr Colour edgeColour{0, 0, 0};

// The title's corner button: its words, and where a click or tap reaches it.
constexpr int buttonLeft = 1010;
constexpr int buttonTop = 660;
constexpr int buttonTextX = 1040;
constexpr int buttonTextY = 678;

bool Holds(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

PlayerSettings::PlayerSettings(SettingsStore& store, std::optional<Language> languageOfRun)
    : store(store), languageOfRun(languageOfRun)
{
}

void PlayerSettings::Load()
{
    store.Read(settings);
    TakeProblems();
}

void PlayerSettings::TakeProblems()
{
    for (const std::string& line : store.TakeProblems()) {
        std::fprintf(stderr, "velorin: %s\n", line.c_str());
        problem = line;
        problemFrames = problemNoticeFrames;
    }
}

// The run's own language wins, then the saved one, then the system's. With no saved language the
// system is asked on each call, so nothing is written into the settings.
Language PlayerSettings::ScreenLanguage() const
{
    if (languageOfRun) return *languageOfRun;
    return settings.language.value_or(SystemLanguage());
}

// ---------------------------------------------------------------- applying

void PlayerSettings::ApplyAll()
{
    ApplyVolumes();
    ApplyLanguage();
    ApplyFocusPause();
    PlatformSetInputBindings(InputBindingsOf(settings));
    // Switched only when the window is not already in the wanted state, and not at all where the
    // platform has no switch.
    if (PlatformHasFullScreenSwitch() && PlatformIsFullScreen() != settings.fullScreen)
        PlatformSetFullScreen(settings.fullScreen);
    Game.CalmEffects = settings.calmEffects;
}

void PlayerSettings::ApplyVolumes() const
{
    PlatformSetPlayerVolumes({settings.musicVolume, settings.effectsVolume, settings.mute});
}

void PlayerSettings::ApplyLanguage() const
{
    Game.TextLanguage = ScreenLanguage();
}

void PlayerSettings::ApplyFocusPause() const
{
    // The pause carries its text with it, so it has to be set again when the language changes, not
    // only when the option does.
    SetFocusPause(settings.pauseWhenUnfocused, FocusPauseLines(ScreenLanguage()));
}

void PlayerSettings::Change(const Settings& changed, bool keys)
{
    // Copied before the assignment, since the comparisons below need the old values. Moving only
    // the music volume, for example, sets the volumes again and leaves the language, pause and
    // screen mode alone.
    const Settings before = settings;
    settings = changed;
    if (changed.musicVolume != before.musicVolume || changed.effectsVolume != before.effectsVolume ||
        changed.mute != before.mute)
        ApplyVolumes();
    if (changed.language != before.language) {
        ApplyLanguage();
        ApplyFocusPause();
    }
    if (changed.pauseWhenUnfocused != before.pauseWhenUnfocused) ApplyFocusPause();
    if (changed.fullScreen != before.fullScreen && PlatformHasFullScreenSwitch()) PlatformSetFullScreen(changed.fullScreen);
    Game.CalmEffects = settings.calmEffects;
    // Bindings are not compared here: the caller says whether they changed, and without that flag
    // new ones are stored but not yet in force.
    if (keys) PlatformSetInputBindings(InputBindingsOf(settings));
}

void PlayerSettings::Keep()
{
    store.Write(settings);
    TakeProblems();
}

// ---------------------------------------------------------------- between frames

PlayerSettings::Turn PlayerSettings::BeforeFrame()
{
    const PlayerPresses presses = PlatformPlayerPresses();
    // Runs before the scene is looked at, so muting works outside the title too.
    MuteOnKey(presses);
    if (Game.SceneState != titleScene) return Turn::GameFrame;
    // Only the left and top edges are tested, so the area reaches to the window's corner; the
    // records button ends at row 660, where this one begins.
    const bool button = presses.pointer && presses.pointerX >= buttonLeft && presses.pointerY >= buttonTop;
    if (!button && !Holds(presses.keys, settingsKey) && !Holds(presses.padButtons, settingsPadButton))
        return Turn::GameFrame;
    // The window's own switch may have changed the screen since.
    if (PlatformHasFullScreenSwitch()) settings.fullScreen = PlatformIsFullScreen();
    return SettingsScreen::Run(*this) ? Turn::SettingsShown : Turn::WindowClosed;
}

void PlayerSettings::MuteOnKey(const PlayerPresses& presses)
{
    if (!Holds(presses.keys, muteKey)) return;
    settings.mute = !settings.mute;
    ApplyVolumes();
    // Pressing again while the notice is up restarts its 120 frames with the new state.
    muteNoticeFrames = noticeFrames;
    Keep();
}

void PlayerSettings::DrawOver()
{
    SetTextSize(textSize);
    if (Game.SceneState == titleScene)
        DrawTextLine(buttonTextX, buttonTextY, SettingsButtonText(ScreenLanguage()), noticeColour, edgeColour);
    DrawNotices();
}

void PlayerSettings::DrawNotices()
{
    const Language language = ScreenLanguage();
    // Set here as well as in DrawOver, because this can be called on its own and must not depend
    // on the size last used.
    SetTextSize(textSize);
    if (muteNoticeFrames > 0) {
        --muteNoticeFrames;
        DrawTextLine(buttonTextX, 16, MuteNotice(settings.mute, language), noticeColour, edgeColour);
    }
    if (problemFrames > 0) {
        --problemFrames;
        DrawTextLine(16, 16, problem, problemColour, edgeColour);
    }
}
