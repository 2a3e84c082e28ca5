// Test-only access to the SDL backend's insides: reading back the frame
// drawn so far and looking at the window, the pad and the sound device.
// The game never includes this header.
#pragma once

#include "platform/gl/AdditiveLayer.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

class SdlBackend;

struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;   // top row first

    // r, g, b, a of the pixel at (x, y) in screen pixels (origin top left).
    const std::uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

class SdlTestAccess {
public:
    // The current backend when it is the SDL one; null otherwise.
    static SdlBackend* Current();
    // The logical screen as drawn since the last clear (before PresentFrame
    // shows it), read on the thread holding the GL context.
    static FramePixels ReadFrame(SdlBackend& backend);
    // The whole window as drawn so far, letterbox bars included.
    static FramePixels ReadWindow(SdlBackend& backend);
    static SDL_Window* Window(SdlBackend& backend);
    static bool HasPad(SdlBackend& backend);
    static bool UsingDummyAudio(SdlBackend& backend);
    static bool HoldsContext(SdlBackend& backend);   // on the calling thread
    static std::size_t QueuedModelDraws(SdlBackend& backend);
    // When the rail's layer serves: once crowded (the game's way), always, or never.
    static void UseAdditiveLayer(SdlBackend& backend, LayerUse use);
    // What the end of loading does: every picture, model and shader drawn once.
    static void WarmRenderer(SdlBackend& backend);
    // Shows the frame at once (the swap waits for the renderer), without
    // waiting for the next 1/60 s tick: for timing the drawing alone.
    static void PresentUnpaced(SdlBackend& backend);
    // The window's close box as if it had not been pressed: the window the
    // GUI tests share goes on after a test of closing.
    static void ForgetClose(SdlBackend& backend);
};
