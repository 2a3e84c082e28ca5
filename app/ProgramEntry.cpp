#include "app/ProgramEntry.h"

#include "app/App.h"
#include "core/GameState.h"
#include "platform/platform.h"

#include <csignal>
#include <string>

namespace {

constexpr int platformFailureStatus = 1;
constexpr int saveFailureStatus = 1;

volatile std::sig_atomic_t terminationRequested = 0;

extern "C" void RequestTermination(int)
{
    terminationRequested = 1;
}

// SIGTERM and SIGINT end the game as the window's close box does, while this lives.
class TerminationSignals {
public:
    TerminationSignals()
    {
        terminationRequested = 0;
        previousTerm = std::signal(SIGTERM, RequestTermination);
        previousInt = std::signal(SIGINT, RequestTermination);
    }
    ~TerminationSignals()
    {
        std::signal(SIGTERM, previousTerm == SIG_ERR ? SIG_DFL : previousTerm);
        std::signal(SIGINT, previousInt == SIG_ERR ? SIG_DFL : previousInt);
    }
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void (*previousTerm)(int) = SIG_DFL;
    void (*previousInt)(int) = SIG_DFL;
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
        const TerminationSignals signals;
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
