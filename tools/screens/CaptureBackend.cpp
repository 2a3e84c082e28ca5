/*
 * Answers input queries from a stored InputState and, at each present, can read the window's frame
 * for a watcher, a PNG file or both. What CaptureAt and WatchFrames ask for takes effect in
 * PresentFrame, which also counts the frames passed on. One mutex guards the fields the director
 * sets and the game's calls read.
 */
#include "tools/screens/CaptureBackend.h"

#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlTestAccess.h"

#include <SDL_image.h>

#include <cstdio>

// sdl is empty once moved into the base, so window is bound through Inner(); the cast holds
// because the parameter admits only an SdlBackend.
CaptureBackend::CaptureBackend(std::unique_ptr<SdlBackend> sdl)
    : ForwardingBackend(std::move(sdl)), window(static_cast<SdlBackend&>(Inner()))
{
}

CaptureBackend::~CaptureBackend() = default;

// ---------------------------------------------------------------- director

void CaptureBackend::SetInput(const InputState& next)
{
    std::lock_guard lock(mutex);
    input = next;
    keyAxes.Sample(input.DirectionKeys());
}

// One request is held at a time: a new one replaces a picture still pending, and a number already
// presented never matches.
void CaptureBackend::CaptureAt(int frame, const std::string& path)
{
    std::lock_guard lock(mutex);
    captureFrame = frame;
    capturePath = path;
}

void CaptureBackend::WatchFrames(std::function<void(const FramePixels&)> next)
{
    std::lock_guard lock(mutex);
    watcher = std::move(next);
}

int CaptureBackend::PresentedFrames() const
{
    std::lock_guard lock(mutex);
    return presented;
}

bool CaptureBackend::CaptureFailed() const
{
    std::lock_guard lock(mutex);
    return captureFailed;
}

// ---------------------------------------------------------------- frame and input

int CaptureBackend::PumpMessages()
{
    inner->PumpMessages();   // keeps the window alive; its close box still ends the run
    std::lock_guard lock(mutex);
    return input.closeRequested ? 1 : 0;
}

void CaptureBackend::PresentFrame()
{
    std::string path;
    std::function<void(const FramePixels&)> watch;
    {
        // Path and watcher are taken under the lock but used after its release, so a watcher may
        // call back into this class without deadlock. With 19 frames presented, a request for 20
        // matches here, and the swap empties capturePath.
        std::lock_guard lock(mutex);
        if (presented + 1 == captureFrame) path.swap(capturePath);
        watch = watcher;
    }
    if (watch) watch(SdlTestAccess::ReadFrame(window));
    if (!path.empty()) {
        const FramePixels frame = SdlTestAccess::ReadFrame(window);
        // The surface borrows frame's pixels instead of copying them, so frame must outlive it.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(frame.rgba.data()), frame.width, frame.height, 32, frame.width * 4,
            SDL_PIXELFORMAT_RGBA32);
        const bool saved = surface && frame.width > 0 && IMG_SavePNG(surface, path.c_str()) == 0;
        if (surface) SDL_FreeSurface(surface);
        if (!saved) {
            std::fprintf(stderr, "velorin-screens: cannot save '%s'\n", path.c_str());
            std::lock_guard lock(mutex);
            captureFailed = true;
        }
    }
    inner->PresentFrame();
    std::lock_guard lock(mutex);
    ++presented;
}

int CaptureBackend::KeyIsDown(int key)
{
    std::lock_guard lock(mutex);
    return key >= 0 && key < static_cast<int>(input.keys.size()) && input.keys[key] ? 1 : 0;
}

int CaptureBackend::PadButtons(int which)
{
    std::lock_guard lock(mutex);
    return which == InputKeyboardAndPad1 ? input.PadBits(keyAxes, confirmKey) : 0;
}

void CaptureBackend::PadStick(int which, int* x, int* y)
{
    std::lock_guard lock(mutex);
    *x = 0;
    *y = 0;
    if (which == InputKeyboardAndPad1) input.Stick(keyAxes, x, y);
}

void CaptureBackend::BindPadButtonToKey(int pad, int bit, int key)
{
    std::lock_guard lock(mutex);
    // Only the first pad's confirm binding is kept; others are dropped, not forwarded.
    if (pad == Pad1 && bit == PadConfirm) confirmKey = key;
}

int CaptureBackend::AnyInputDown(int flags)
{
    std::lock_guard lock(mutex);
    return input.AnyDown(flags) ? 1 : 0;
}
