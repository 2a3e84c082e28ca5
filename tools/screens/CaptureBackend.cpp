#include "tools/screens/CaptureBackend.h"

#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlTestAccess.h"

#include <SDL_image.h>

#include <cstdio>

CaptureBackend::CaptureBackend(std::unique_ptr<SdlBackend> window)
    : inner(std::move(window))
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

void CaptureBackend::CaptureAt(int frame, const std::string& path)
{
    std::lock_guard lock(mutex);
    captureFrame = frame;
    capturePath = path;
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
    {
        std::lock_guard lock(mutex);
        if (presented + 1 == captureFrame) path.swap(capturePath);
    }
    if (!path.empty()) {
        const FramePixels frame = SdlTestAccess::ReadFrame(*inner);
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
    if (pad == Pad1 && bit == PadConfirm) confirmKey = key;
}

int CaptureBackend::AnyInputDown(int flags)
{
    std::lock_guard lock(mutex);
    return input.AnyDown(flags) ? 1 : 0;
}

// ---------------------------------------------------------------- everything else goes to the window

void CaptureBackend::SetWindowedMode(int windowed)
{
    inner->SetWindowedMode(windowed);
}

void CaptureBackend::SetScreenMode(int width, int height, int colourBits, int refreshRate)
{
    inner->SetScreenMode(width, height, colourBits, refreshRate);
}

void CaptureBackend::EnableThreadSafeGraphics(int enable)
{
    inner->EnableThreadSafeGraphics(enable);
}

int CaptureBackend::Init()
{
    return inner->Init();
}

void CaptureBackend::End()
{
    inner->End();
}

void CaptureBackend::SetWindowTitle(const std::string& title)
{
    inner->SetWindowTitle(title);
}

void CaptureBackend::SetWindowIcon(int resource)
{
    inner->SetWindowIcon(resource);
}

void CaptureBackend::SetLighting(int enable)
{
    inner->SetLighting(enable);
}

void CaptureBackend::SetDepthTest(int enable)
{
    inner->SetDepthTest(enable);
}

void CaptureBackend::SetDepthWrite(int enable)
{
    inner->SetDepthWrite(enable);
}

void CaptureBackend::SetLightDirection(Vec3 direction)
{
    inner->SetLightDirection(direction);
}

void CaptureBackend::SetDrawTargetBack()
{
    inner->SetDrawTargetBack();
}

void CaptureBackend::ClearDrawTarget()
{
    inner->ClearDrawTarget();
}

void CaptureBackend::CameraPlace(Vec3 position, float vertical, float horizontal, float twist)
{
    inner->CameraPlace(position, vertical, horizontal, twist);
}

void CaptureBackend::CameraClip(float nearDistance, float farDistance)
{
    inner->CameraClip(nearDistance, farDistance);
}

int CaptureBackend::LoadImageFile(const std::string& path)
{
    return inner->LoadImageFile(path);
}

int CaptureBackend::LoadImageGrid(const std::string& path, int cellCount, int cellsAcross, int cellsDown, int cellWidth, int cellHeight, int* handles)
{
    return inner->LoadImageGrid(path, cellCount, cellsAcross, cellsDown, cellWidth, cellHeight, handles);
}

void CaptureBackend::SetBlend(BlendMode mode, int value)
{
    inner->SetBlend(mode, value);
}

void CaptureBackend::BlitStretched(int x1, int y1, int x2, int y2, int image, bool transparent)
{
    inner->BlitStretched(x1, y1, x2, y2, image, transparent);
}

void CaptureBackend::BlitRotated(int x, int y, double scale, double angle, int image, bool transparent, bool flip)
{
    inner->BlitRotated(x, y, scale, angle, image, transparent, flip);
}

void CaptureBackend::BlitBillboard(Vec3 centre, float anchorX, float anchorY, float width, float angle, int image, bool transparent, bool flip)
{
    inner->BlitBillboard(centre, anchorX, anchorY, width, angle, image, transparent, flip);
}

void CaptureBackend::SetTextSize(int pixels)
{
    inner->SetTextSize(pixels);
}

void CaptureBackend::DrawTextLine(int x, int y, const std::string& utf8Text, Colour colour, std::optional<Colour> edge)
{
    inner->DrawTextLine(x, y, utf8Text, colour, edge);
}

int CaptureBackend::LoadModelFile(const std::string& path)
{
    return inner->LoadModelFile(path);
}

void CaptureBackend::ModelPosition(int model, Vec3 position)
{
    inner->ModelPosition(model, position);
}

void CaptureBackend::ModelRotation(int model, Vec3 rotation)
{
    inner->ModelRotation(model, rotation);
}

void CaptureBackend::ModelScale(int model, Vec3 scale)
{
    inner->ModelScale(model, scale);
}

void CaptureBackend::ModelOpacity(int model, float opacity)
{
    inner->ModelOpacity(model, opacity);
}

void CaptureBackend::ModelFrameBlend(int model, int frame, ModelBlend mode)
{
    inner->ModelFrameBlend(model, frame, mode);
}

void CaptureBackend::ModelAnimTime(int model, int animation, float time)
{
    inner->ModelAnimTime(model, animation, time);
}

void CaptureBackend::ModelDraw(int model)
{
    inner->ModelDraw(model);
}

int CaptureBackend::LoadSoundFile(const std::string& path, int playBuffers)
{
    return inner->LoadSoundFile(path, playBuffers);
}

void CaptureBackend::SoundPlay(int sound, PlayMode mode, bool fromStart)
{
    inner->SoundPlay(sound, mode, fromStart);
}

void CaptureBackend::SoundStop(int sound)
{
    inner->SoundStop(sound);
}

int CaptureBackend::SoundIsPlaying(int sound)
{
    return inner->SoundIsPlaying(sound);
}

void CaptureBackend::SoundVolume(int volume, int sound)
{
    inner->SoundVolume(volume, sound);
}

ThreadHandle CaptureBackend::ThreadStart(ThreadProcedure procedure)
{
    return inner->ThreadStart(procedure);
}

void CaptureBackend::ThreadWait(ThreadHandle thread)
{
    inner->ThreadWait(thread);
}

void CaptureBackend::ThreadClose(ThreadHandle thread)
{
    inner->ThreadClose(thread);
}
