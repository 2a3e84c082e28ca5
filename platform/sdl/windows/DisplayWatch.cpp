// The session's end on Windows, which reaches a windowed program as messages
// to its window rather than as signals: WM_QUERYENDSESSION asks (the game
// agrees), WM_ENDSESSION says the session ends now and the process with it
// once the message is answered, so the stage reached is saved before that
// (PlatformSessionLost), as when the X display goes away on Linux.
#include "platform/sdl/DisplayWatch.h"

#include "platform/PlatformBackend.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <windows.h>

namespace {

bool watching = false;

void SDLCALL WindowMessage(void*, void*, unsigned int message, Uint64 wParam, Sint64)
{
    if (message == WM_ENDSESSION && wParam != 0) PlatformSessionLost();
}

}  // namespace

void WatchDisplayLoss()
{
    if (watching) return;
    SDL_SetWindowsMessageHook(WindowMessage, nullptr);
    watching = true;
}
