/*
 * Lets tests reach through the SDL backend into its renderer, window, input and sound. Calls that
 * touch the renderer or window hold backend.mutex, and those that draw or read pixels go on only
 * while the GL context is held. Both reading calls flush the renderer first, then share ReadBack,
 * which expects lock and context to be in place.
 */
#include "platform/sdl/SdlTestAccess.h"

#include "platform/gl/GlHeaders.h"
#include "platform/sdl/SdlBackend.h"

#include <algorithm>

// Null for another kind of backend and for none at all, as dynamic_cast passes null through.
SdlBackend* SdlTestAccess::Current()
{
    return dynamic_cast<SdlBackend*>(PlatformCurrentBackend());
}

namespace {

// Reads a rectangle of the back buffer, top row first.
FramePixels ReadBack(const Viewport& v)
{
    FramePixels frame;
    frame.width = v.width;
    frame.height = v.height;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(v.width) * v.height * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(v.x, v.y, v.width, v.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    frame.rgba.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(v.width) * 4;
    // GL hands over the bottom row first: with a height of 3, row 0 of the frame comes from row 2
    // of the buffer.
    for (int y = 0; y < v.height; ++y)
        std::copy_n(bottomUp.data() + row * (v.height - 1 - y), row, frame.rgba.data() + row * y);
    return frame;
}

}  // namespace

FramePixels SdlTestAccess::ReadFrame(SdlBackend& backend)
{
    std::lock_guard lock(backend.mutex);
    // Without the context the frame comes back 0 by 0 and holds no bytes, so At must not be used
    // on it.
    if (!backend.HasContext()) return {};
    backend.renderer.Flush();
    return ReadBack(backend.window.LogicalViewport());
}

FramePixels SdlTestAccess::ReadWindow(SdlBackend& backend)
{
    std::lock_guard lock(backend.mutex);
    if (!backend.HasContext()) return {};
    backend.renderer.Flush();
    Viewport whole;
    backend.window.DrawableSize(&whole.width, &whole.height);
    return ReadBack(whole);
}

SDL_Window* SdlTestAccess::Window(SdlBackend& backend)
{
    std::lock_guard lock(backend.mutex);
    return backend.window.Handle();
}

void SdlTestAccess::ForgetClose(SdlBackend& backend)
{
    std::lock_guard lock(backend.mutex);
    backend.closeRequested = false;
}

bool SdlTestAccess::HasPad(SdlBackend& backend)
{
    std::lock_guard lock(backend.mutex);
    return backend.input.HasPad();
}

bool SdlTestAccess::UsingDummyAudio(SdlBackend& backend)
{
    return backend.sound.UsingDummyDriver();
}

bool SdlTestAccess::HoldsContext(SdlBackend& backend)
{
    std::lock_guard lock(backend.mutex);
    return backend.HasContext();
}

std::size_t SdlTestAccess::QueuedModelDraws(SdlBackend& backend)
{
    std::lock_guard lock(backend.mutex);
    return backend.renderer.QueuedModelDraws();
}

void SdlTestAccess::UseAdditiveLayer(SdlBackend& backend, LayerUse use)
{
    std::lock_guard lock(backend.mutex);
    // Without the context the request is dropped, not kept for later.
    if (backend.HasContext()) backend.renderer.UseAdditiveLayer(use);
}

void SdlTestAccess::WarmRenderer(SdlBackend& backend)
{
    std::lock_guard lock(backend.mutex);
    if (backend.HasContext()) backend.renderer.Warm();
}

void SdlTestAccess::PresentUnpaced(SdlBackend& backend)
{
    std::lock_guard lock(backend.mutex);
    if (!backend.HasContext()) return;
    // Draws still queued must reach the back buffer before the swap shows it.
    backend.renderer.Flush();
    backend.window.Swap();
    backend.renderer.EndFrame();
}
