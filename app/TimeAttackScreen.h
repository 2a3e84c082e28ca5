// The time-attack and records screen, opened from the title: the list of
// stages with how often each was started, cleared and lost and its best, the
// whole game's best at the top. A stage reached so far is played alone, as a
// time-attack attempt, with a timer on screen: a loss tries again at once, a
// clear shows the time (and keeps it, with its record, when it is the best),
// Esc goes back to the list. A best is watched by replaying its record, which
// also shows whether it holds. Everything runs in frames of its own
// (PlatformPresentAsideFrame), with the game put aside (GameAside): the
// title comes back as it was, and no record of the game's frames sees any of
// it. Main thread only.
#pragma once

#include "app/MenuPresses.h"
#include "app/StageAttempt.h"
#include "app/TimeAttackMenu.h"

#include <cstdint>
#include <string>

class PlayerRecords;
class PlayerSettings;

class TimeAttackScreen {
public:
    // Runs the screen until the player leaves it (true) or closes the window (false).
    static bool Run(PlayerRecords& records, PlayerSettings* settings);

private:
    TimeAttackScreen(PlayerRecords& records, PlayerSettings* settings);

    enum class End { Back, Again, Closed };

    TimeAttackMenu MakeMenu(std::size_t selected) const;
    bool List();                             // false: the window closed
    End PlayStage(std::int32_t stage);       // attempts until Esc (Back) or the window closes
    End ShowResult(std::int32_t stage, std::int64_t time, bool newBest);
    End WatchBest(std::int32_t stage);
    bool Pump();                              // the frame's messages, the mute key; false: closed
    bool BackTapped() const;                  // a click or tap on Back at the top

    TimeAttackMenuInput ReadMenuInput();
    void DrawBackdrop() const;
    void DrawList(const TimeAttackMenu& menu) const;
    void DrawTimer(const StageAttempt& attempt, const std::string& caption) const;
    void DrawNote() const;

    PlayerRecords& records;
    PlayerSettings* settings;
    std::string note;                         // said under the list, after a watch
    MenuPressReader pressReader;
};
