#include "app/ProgramEntry.h"

#include "app/App.h"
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

// What the window shows while it waits for the player, in the game's language.
std::vector<std::string> FocusPauseLines()
{
    if (Game.TextLanguage == Language::English)
        return {"Paused: the window is not in front.", "Click the window, then press a key or hold a direction to go on."};
    return {"一時停止中：ウィンドウが前面にありません。", "ウィンドウをクリックして、キーを押すか方向を押し続けると続きます。"};
}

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

int RunProgram(const std::function<bool()>& afterFrame)
{
    // From the start: a signal while the window opens ends the run at its
    // first frame, as one during play does, instead of killing the process.
    const TerminationWatch termination;
    SetWindowedMode(1);
    SetScreenMode(1280, 720, 16, 60);
    EnableThreadSafeGraphics(1);   // the loader thread draws while the main thread loads
    // The platform has said why on standard error.
    if (PlatformInit() != 0) return platformFailureStatus;
    SetWindowTitle("Velorin");
    SetFocusPause(true, FocusPauseLines());
    SetWindowIcon(IconResource);
    SetLighting(1);
    SetDepthTest(1);
    SetDepthWrite(1);
    SetDrawTargetBack();
    SetLightDirection({0.0f, 0.0f, 1.0f});

    App* app = new App();
    {
        const SessionLossSaves sessionLoss;
        bool closed = false;
        for (;;) {
            closed = PumpMessages() != 0 || TerminationWatch::Requested();
            if (closed || Game.ExitNow) break;
            ClearDrawTarget();
            app->Tick();
            PresentFrame();
            if (afterFrame && !afterFrame()) break;
        }
        if (closed && !Game.ExitNow) SaveOnClose();
    }
    delete app;
    PlatformEnd();
    return Game.ExitStatus;
}
