#include "app/ProgramEntry.h"

#include "app/App.h"
#include "core/GameState.h"
#include "platform/platform.h"

int RunProgram(const std::function<bool()>& afterFrame)
{
    SetWindowedMode(1);
    SetScreenMode(1280, 720, 16, 60);
    EnableThreadSafeGraphics(1);   // the loader thread draws while the main thread loads
    PlatformInit();
    SetWindowTitle("Velorin");
    SetWindowIcon(IconResource);
    SetLighting(1);
    SetDepthTest(1);
    SetDepthWrite(1);
    SetDrawTargetBack();
    SetLightDirection({0.0f, 0.0f, 1.0f});

    App* app = new App();
    while (PumpMessages() == 0 && !Game.ExitNow) {
        ClearDrawTarget();
        app->Tick();
        PresentFrame();
        if (afterFrame && !afterFrame()) break;
    }
    delete app;
    PlatformEnd();
    return 0;
}
