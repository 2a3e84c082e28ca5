// GUI test support for input: SDL events made as the window would get them,
// and a virtual pad of SDL's standard controller layout.
#pragma once

#include "platform/sdl/GuiWindow.h"

#include <SDL.h>

// Only queues the event: nothing reacts until the queue is next pumped. The window id is taken
// from the window whose GL context is current, so the window must be up before this is called.
inline void PushKey(SDL_Scancode code, bool down, Uint16 modifiers = KMOD_NONE, bool repeat = false)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    event.key.keysym.mod = modifiers;
    event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&event);
}

// The position, click count and window id stay zero from the empty initialiser.
inline void PushMouseButton(Uint8 button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

inline void PushWindowEvent(SDL_Window* window, SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    event.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&event);
}

// The standard controller layout of SDL's virtual pads.
class VirtualPad : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A failed assertion in the base set-up returns only from that function, so it is checked
        // again here.
        if (HasFatalFailure()) return;
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        PumpMessages();
        // The setters below need an open handle, not the device index.
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr);
    }
    // Runs even after a set-up that stopped halfway, hence the guards. The last pump lets the
    // removal be handled before the next test.
    void TearDown() override
    {
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        PumpMessages();
    }
    // SDL keeps the state until it is set again; the pump turns the change into an event.
    void Set(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
        PumpMessages();
    }
    void Set(SDL_GameControllerAxis axis, Sint16 value)
    {
        SDL_JoystickSetVirtualAxis(joystick, axis, value);
        PumpMessages();
    }

    int device = -1;
    SDL_Joystick* joystick = nullptr;
};
