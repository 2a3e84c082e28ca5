// The game's window and its OpenGL 3.3 core context. The game draws on a
// fixed logical screen (1280 x 720); the window may be resized or made full
// screen and shows that screen scaled to fit, letterboxed, never stretched.
// Owned by SdlBackend; window calls come from the main thread, the context
// may be handed to the loader thread (MakeCurrent / ReleaseCurrent).
#pragma once

#include "platform/gl/GlSurface.h"

#include <SDL.h>

#include <string>

class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window with a current GL context; false (after logging why) on failure.
    bool Open(int logicalWidth, int logicalHeight, bool windowed);
    void Close();
    bool IsOpen() const { return window != nullptr; }
    SDL_Window* Handle() const { return window; }

    void SetTitle(const std::string& title);
    // The icon from PNG bytes; a drawn fallback when they are missing or bad.
    void SetIcon(const unsigned char* png, std::size_t size);
    void ToggleFullScreen();
    void SetFullScreen(bool fullScreen);
    bool IsFullScreen() const;

    // Turns vsync on when the display really runs at the given rate.
    bool EnableVsyncAt(int refreshRate);
    void Swap();
    bool MakeCurrent();
    void ReleaseCurrent();

    // Where the logical screen lies in the drawable, in drawable pixels.
    Viewport LogicalViewport() const;
    void DrawableSize(int* width, int* height) const;
    // A point of the window, as its mouse events give it, on the logical
    // screen; false when it lies on the letterbox bars, off the game's screen.
    bool ToLogical(int windowX, int windowY, int* x, int* y) const;
    int LogicalWidth() const { return logicalWidth; }
    int LogicalHeight() const { return logicalHeight; }

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int logicalWidth = 1280;
    int logicalHeight = 720;
};
