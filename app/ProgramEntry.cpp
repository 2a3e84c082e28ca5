#include "app/ProgramEntry.h"

#include "app/App.h"
#include "core/GameState.h"
#include "platform/platform.h"

#include <csignal>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

constexpr int platformFailureStatus = 1;
constexpr int saveFailureStatus = 1;

volatile std::sig_atomic_t terminationRequested = 0;

extern "C" void RequestTermination(int)
{
    terminationRequested = 1;
}

// The signals that end a session: SIGTERM (a shutdown), SIGINT (Ctrl+C) and
// SIGHUP (the terminal closed) end the game as the window's close box does,
// while this lives.
constexpr int terminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

class TerminationSignals {
public:
    TerminationSignals()
    {
        terminationRequested = 0;
        for (std::size_t i = 0; i < std::size(terminationSignals); ++i)
            previous[i] = std::signal(terminationSignals[i], RequestTermination);
    }
    ~TerminationSignals()
    {
        for (std::size_t i = 0; i < std::size(terminationSignals); ++i)
            std::signal(terminationSignals[i], previous[i] == SIG_ERR ? SIG_DFL : previous[i]);
    }
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void (*previous[std::size(terminationSignals)])(int) = {};
};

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

int RunProgram(const std::function<bool()>& afterFrame)
{
    // From the start: a signal while the window opens ends the run at its
    // first frame, as one during play does, instead of killing the process.
    const TerminationSignals signals;
    SetWindowedMode(1);
    SetScreenMode(1280, 720, 16, 60);
    EnableThreadSafeGraphics(1);   // the loader thread draws while the main thread loads
    // The platform has said why on standard error.
    if (PlatformInit() != 0) return platformFailureStatus;
    SetWindowTitle("Velorin");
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
            closed = PumpMessages() != 0 || terminationRequested != 0;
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
