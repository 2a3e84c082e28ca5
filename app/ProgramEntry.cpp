#include "app/ProgramEntry.h"

#include "app/App.h"
#include "app/PlayerRecords.h"
#include "app/PlayerSettings.h"
#include "app/SettingsWords.h"
#include "core/GameState.h"
#include "platform/TerminationWatch.h"
#include "platform/platform.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int platformFailureStatus = 1;
constexpr int saveFailureStatus = 1;

// The display went away under the game: the process ends when this returns,
// so the stage reached is saved now, as closing the window would.
void SaveWhenSessionLost()
{
    SaveOnClose();
    std::fprintf(stderr, "velorin: the connection to the display was lost%s\n",
                 Game.PlayCreated && Game.ExitStatus == 0 ? "; the stage reached is saved" : "");
}

// The display's loss saves, while this lives.
class SessionLossSaves {
public:
    SessionLossSaves() { SetSessionLostHandler(SaveWhenSessionLost); }
    ~SessionLossSaves() { SetSessionLostHandler(nullptr); }
    SessionLossSaves(const SessionLossSaves&) = delete;
    SessionLossSaves& operator=(const SessionLossSaves&) = delete;
};

}  // namespace

// A window closed (or a termination signal) after play was created keeps the
// stage reached.
void SaveOnClose()
{
    if (!Game.PlayCreated) return;
    std::string reason;
    if (SaveProgress(reason)) return;
    ReportSaveFailure(reason);
    Game.ExitStatus = saveFailureStatus;
}

int RunProgram(const std::function<bool()>& afterFrame, PlayerSettings* player, PlayerRecords* records)
{
    // From the start: a signal while the window opens ends the run at its
    // first frame, as one during play does, instead of killing the process.
    const TerminationWatch termination;
    SetWindowedMode(player && player->FullScreenAtStart() ? 0 : 1);
    SetScreenMode(1280, 720, 16, 60);
    EnableThreadSafeGraphics(1);   // the loader thread draws while the main thread loads
    // The platform has said why on standard error.
    if (PlatformInit() != 0) return platformFailureStatus;
    SetWindowTitle("Velorin");
    SetFocusPause(true, FocusPauseLines(Game.TextLanguage));
    SetWindowIcon(IconResource);
    SetLighting(1);
    SetDepthTest(1);
    SetDepthWrite(1);
    SetDrawTargetBack();
    SetLightDirection({0.0f, 0.0f, 1.0f});
    if (player) player->ApplyAll();

    App* app = new App();
    {
        const SessionLossSaves sessionLoss;
        bool closed = false;
        for (;;) {
            closed = PumpMessages() != 0 || TerminationWatch::Requested();
            if (closed || Game.ExitNow) break;
            if (player) {
                // The settings screen plays in frames of its own: this frame's
                // input went to it, and the game's frame comes after.
                const PlayerSettings::Turn turn = player->BeforeFrame();
                if (turn == PlayerSettings::Turn::WindowClosed) {
                    closed = true;
                    break;
                }
                if (turn == PlayerSettings::Turn::SettingsShown) continue;
            }
            if (player && records) {
                // So does the time-attack screen.
                const PlayerRecords::Turn turn = records->BeforeFrame(player);
                if (turn == PlayerRecords::Turn::WindowClosed) {
                    closed = true;
                    break;
                }
                if (turn == PlayerRecords::Turn::ScreenShown) continue;
            }
            ClearDrawTarget();
            app->Tick();
            if (player) player->DrawOver();
            if (player && records) records->DrawOver();
            PresentFrame();
            if (records) records->AfterGameFrame();
            if (afterFrame && !afterFrame()) break;
        }
        if (closed && !Game.ExitNow) SaveOnClose();
        if (records) records->Finish();
    }
    delete app;
    PlatformEnd();
    return Game.ExitStatus;
}
