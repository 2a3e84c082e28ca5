// The player's settings while the game runs: read from their store at start,
// applied to the platform (volumes, key bindings, the focus pause, full
// screen, the language unless the command line chose it), changed by the
// mute key anywhere and by the settings screen, reached from the title by
// F2, the pad's Y, or a click or tap on the title's corner button. Everything
// here happens between the game's frames or on top of them: the game's logic
// never sees it. Problems with the store are said on standard error and on
// the screen, once each. Main thread only.
#pragma once

#include "app/Settings.h"
#include "app/SettingsStore.h"
#include "platform/PlayerInput.h"
#include "platform/platform.h"

#include <optional>
#include <string>

class PlayerSettings {
public:
    // languageOfRun: the language the command line chose, which holds for
    // this run whatever the settings say.
    PlayerSettings(SettingsStore& store, std::optional<Language> languageOfRun);

    // Reads the store; before the window opens.
    void Load();
    bool FullScreenAtStart() const { return settings.fullScreen; }
    // Hands everything to the platform; once it has started.
    void ApplyAll();

    enum class Turn { GameFrame, SettingsShown, WindowClosed };
    // Before a game frame, after its messages were pumped: the mute key, and
    // on the title the way to the settings screen (which then runs whole, in
    // its own frames, and the game frame is not played).
    Turn BeforeFrame();
    // After the game frame is drawn: the title's settings button, the mute
    // notice and the store's problems, on top.
    void DrawOver();
    // The mute key, wherever the player's own screens read presses, and the
    // notices it and the store's problems leave, drawn on top.
    void MuteOnKey(const PlayerPresses& presses);
    void DrawNotices();

    const Settings& Current() const { return settings; }
    // A change from the settings screen: applied at once (the keys: when
    // keys is true).
    void Change(const Settings& changed, bool keys);
    // Keeps the settings in the store; a failure is said.
    void Keep();
    Language ScreenLanguage() const;
    bool LanguageFixed() const { return languageOfRun.has_value(); }
    const std::string& Problem() const { return problem; }

private:
    void TakeProblems();
    void ApplyVolumes() const;
    void ApplyLanguage() const;
    void ApplyFocusPause() const;

    SettingsStore& store;
    std::optional<Language> languageOfRun;
    Settings settings;
    std::string problem;        // the last problem of the store, shown for a while
    int problemFrames = 0;
    int muteNoticeFrames = 0;
};
