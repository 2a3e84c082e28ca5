// The session's end on Windows, which reaches a windowed program as messages
// to its window rather than as signals: WM_QUERYENDSESSION asks (the game
// agrees), WM_ENDSESSION says the session ends now and the process with it
// once the message is answered, so the stage reached is saved before that
// (PlatformSessionLost), as when the X display goes away on Linux.
// Both messages are sent, not posted: they go straight to the window's
// procedure and never pass SDL's event loop or its message hook, so the watch
// puts a procedure of its own in front of SDL's.
#include "platform/sdl/DisplayWatch.h"

#include "platform/PlatformBackend.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <windows.h>

namespace {

WNDPROC sdlProcedure = nullptr;

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENDSESSION && wParam != 0) PlatformSessionLost();
    return ::CallWindowProcW(sdlProcedure, window, message, wParam, lParam);
}

}  // namespace

void WatchDisplayLoss()
{
    if (sdlProcedure) return;
    // The window the game draws in: its OpenGL context is this thread's.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
    sdlProcedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(info.info.win.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProcedure)));
}
