#include "platform/sdl/SdlBackend.h"

#include "platform/sdl/DisplayWatch.h"

#include "platform/AssetLimits.h"
#include "platform/LoadReport.h"
#include "platform/PictureHeader.h"
#include "platform/TerminationWatch.h"
#include "platform/sdl/IconData.h"
#include "platform/sdl/PictureFile.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

namespace {

constexpr int refreshRate = 60;

using Lock = std::lock_guard<SharedMutex>;
constexpr int exitLockTries = 50;
constexpr std::chrono::milliseconds exitLockPause{10};

// SDL falls back to a driver without a window when no display answers; the
// game runs on one only when SDL_VIDEODRIVER asks for it.
bool WindowlessDriverUnasked()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return !asked || std::string(asked).find(name) == std::string::npos;
}

}  // namespace

std::unique_ptr<PlatformBackend> CreateSdlBackend(std::optional<std::uint64_t> seed)
{
    return std::make_unique<SdlBackend>(seed);
}

SdlBackend::~SdlBackend()
{
    // Run by exit() in the middle of a call (Xlib ends the process when the
    // display goes away), the lock is ours already and never comes free:
    // leave the rest to the operating system instead of waiting for ourselves.
    bool free = false;
    for (int i = 0; i < exitLockTries && !free; ++i) {
        free = mutex.try_lock();
        if (!free) std::this_thread::sleep_for(exitLockPause);
    }
    if (!free) return;
    mutex.unlock();
    End();
    for (auto& [handle, record] : threads)
        if (record.thread.joinable()) record.thread.join();
}

// ---------------------------------------------------------------- context ownership

bool SdlBackend::HasContext() const
{
    return initialised && contextOwner == std::this_thread::get_id();
}

Viewport SdlBackend::LogicalViewport() const
{
    return window.LogicalViewport();
}

void SdlBackend::DrawableSize(int* width, int* height) const
{
    window.DrawableSize(width, height);
}

void SdlBackend::TakeContext()
{
    if (!initialised || contextOwner != std::thread::id()) return;
    if (!window.MakeCurrent()) {
        SDL_Log("VIDEO: could not make the GL context current: %s", SDL_GetError());
        return;
    }
    contextOwner = std::this_thread::get_id();
    // Pictures loaded while another thread drew reach the GPU now.
    renderer.UploadPending();
}

void SdlBackend::GiveUpContext()
{
    if (!HasContext()) return;
    renderer.Finish();
    window.ReleaseCurrent();
    contextOwner = std::thread::id();
}

// ---------------------------------------------------------------- set-up

void SdlBackend::SetWindowedMode(int windowedMode)
{
    Lock lock(mutex);
    windowed = windowedMode != 0;
}

void SdlBackend::SetScreenMode(int width, int height, int, int)
{
    // Colour depth: always 32 bits, more than any request. Rate: always 60 frames a second.
    Lock lock(mutex);
    if (initialised || width <= 0 || height <= 0) return;
    screenWidth = width;
    screenHeight = height;
    renderer.SetScreenSize(width, height);
}

void SdlBackend::EnableThreadSafeGraphics(int enable)
{
    Lock lock(mutex);
    threadSafeGraphics = enable != 0;
}

int SdlBackend::Init()
{
    Lock lock(mutex);
    if (initialised) return 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "velorin: no display to open the window on: %s\n", SDL_GetError());
        return -1;
    }
    if (WindowlessDriverUnasked()) {
        std::fprintf(stderr, "velorin: no display to open the window on (SDL found only its '%s' video driver)\n",
                     SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none");
        SDL_Quit();
        return -1;
    }
    if (!window.Open(screenWidth, screenHeight, windowed)) {
        SDL_Quit();
        return -1;
    }
    initialised = true;
    contextOwner = std::this_thread::get_id();
    WatchDisplayLoss();

    // The first picture goes up before anything slow (shaders, sound, pads).
    renderer.ClearWholeDrawable();
    window.Swap();

    if (!renderer.Start()) SDL_Log("VIDEO: shaders unavailable, nothing will be drawn");

    pacer.SetVsync(window.EnableVsyncAt(refreshRate));
    pacer.Start(FramePacer::Clock::now());
    sound.Open();
    input.Open();

    PlatformSeedRandom(seed.value_or(SeedFromClock()));

    closeRequested = false;
    return 0;
}

void SdlBackend::ReleaseEverything()
{
    renderer.Release();
    fonts.Release();
    sound.Close();
    input.Close();
    window.Close();
    SDL_Quit();
}

void SdlBackend::End()
{
    Lock lock(mutex);
    if (!initialised) return;
    ReleaseEverything();
    initialised = false;
    contextOwner = std::thread::id();
}

void SdlBackend::SetWindowTitle(const std::string& title)
{
    Lock lock(mutex);
    window.SetTitle(title);
}

void SdlBackend::SetWindowIcon(int resource)
{
    Lock lock(mutex);
    if (resource != IconResource) return;
    window.SetIcon(VelorinIconPng, VelorinIconPngSize);
}

void SdlBackend::SetLighting(int enable)
{
    Lock lock(mutex);
    renderer.SetLighting(enable != 0);
}

void SdlBackend::SetDepthTest(int enable)
{
    Lock lock(mutex);
    renderer.SetDepthTest(enable != 0);
}

void SdlBackend::SetDepthWrite(int enable)
{
    Lock lock(mutex);
    renderer.SetDepthWrite(enable != 0);
}

void SdlBackend::SetLightDirection(Vec3 direction)
{
    Lock lock(mutex);
    renderer.SetLightDirection(direction);
}

void SdlBackend::SetDrawTargetBack()
{
    Lock lock(mutex);
    // Drawing always goes to the back buffer; choosing it puts the camera back at its start.
    renderer.ResetCamera();
}

// ---------------------------------------------------------------- frame

int SdlBackend::PumpMessages()
{
    Lock lock(mutex);
    // Without a window there is nothing to play in: report it closed, so the game ends.
    if (!initialised) return 1;
    bool inFront = true;
    PollEvents(inFront);
    if (!inFront && pauseWhenNotInFront && !closeRequested) WaitWhileNotInFront();
    return closeRequested ? 1 : 0;
}

// One poll of the window's events, read as one frame's input; the close box,
// the full-screen switch and the focus are noted here (inFront changes only
// when the focus does).
void SdlBackend::PollEvents(bool& inFront)
{
    input.StartEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closeRequested = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) inFront = false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) inFront = true;
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            const SDL_Scancode code = event.key.keysym.scancode;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            if (code == SDL_SCANCODE_F11 || (alt && code == SDL_SCANCODE_RETURN)) {
                // The full-screen switch is the window's business, not the game's.
                window.ToggleFullScreen();
                continue;
            }
        }
        input.HandleEvent(event);
    }
    input.EndEvents();
}

void SdlBackend::SetFocusPause(bool enabled, const std::vector<std::string>& lines)
{
    Lock lock(mutex);
    pauseWhenNotInFront = enabled;
    pauseLines = lines;
}

// Paused ticks at the frame rate, each with its own events (so keys held as
// the window comes back settle as they do between frames), until the window is
// in front and the player presses something afresh. The last tick's input is
// the frame's: the press that ends the pause is the game's next input, so a
// rail being drawn goes on when its direction is held again. The sound waits too.
void SdlBackend::WaitWhileNotInFront()
{
    sound.PauseAll();
    bool inFront = false;
    while (!closeRequested && !TerminationWatch::Requested()) {
        ShowPause();
        FramePacer::WaitUntil(pacer.NextTick(FramePacer::Clock::now()));
        PollEvents(inFront);
        if (inFront && input.AnyInputDown(InputKeys | InputPads) != 0) break;
    }
    sound.ResumeAll();
}

// The paused screen: the lines on black, across the middle of the screen.
void SdlBackend::ShowPause()
{
    if (!HasContext()) return;
    renderer.Clear();
    constexpr int textSize = 28;
    constexpr int lineGap = 48;
    renderer.SetTextSize(textSize);
    int y = screenHeight / 2 - static_cast<int>(pauseLines.size()) * lineGap / 2;
    constexpr int left = 96;
    for (const std::string& line : pauseLines) {
        renderer.DrawTextLine(left, y, line, Colour{255, 255, 255}, Colour{0, 0, 0}, fonts);
        y += lineGap;
    }
    renderer.Flush();
    window.Swap();
    renderer.EndFrame();
    renderer.UseLogicalViewport();
}

void SdlBackend::ClearDrawTarget()
{
    Lock lock(mutex);
    renderer.Clear();
}

// The window counts no frames of its own (the frame clock is the game's and
// the recorder's): a frame shown outside the game is shown and paced as any other.
void SdlBackend::PresentAsideFrame()
{
    PresentFrame();
}

void SdlBackend::SetFullScreen(bool fullScreen)
{
    Lock lock(mutex);
    window.SetFullScreen(fullScreen);
}

bool SdlBackend::IsFullScreen()
{
    Lock lock(mutex);
    return window.IsFullScreen();
}

void SdlBackend::PresentFrame()
{
    FramePacer::Clock::time_point target;
    {
        Lock lock(mutex);
        if (HasContext()) {
            renderer.Flush();
            window.Swap();
            renderer.EndFrame();
            renderer.UseLogicalViewport();
            if (pacer.VsyncIneffective()) {
                // Swaps come back early: the display does not really wait. Pace ourselves.
                SDL_GL_SetSwapInterval(0);
                pacer.SetVsync(false);
                pacer.Start(FramePacer::Clock::now());
            }
        }
        target = pacer.NextTick(FramePacer::Clock::now());
    }
    // Waiting without the lock: a loading thread goes on meanwhile.
    FramePacer::WaitUntil(target);
}

// ---------------------------------------------------------------- camera

void SdlBackend::CameraPlace(Vec3 position, float vertical, float horizontal, float twist)
{
    Lock lock(mutex);
    renderer.CameraPlace(position, vertical, horizontal, twist);
}

void SdlBackend::CameraClip(float nearDistance, float farDistance)
{
    Lock lock(mutex);
    renderer.CameraClip(nearDistance, farDistance);
}

// ---------------------------------------------------------------- 2D

namespace {

// One model's textures together stay within one picture's limit (a small
// document could otherwise name the largest picture hundreds of times); the
// textures past it are left out, their materials drawn untextured.
void LeaveOutTexturesPastBudget(MqoModel& model, const std::string& folder)
{
    std::int64_t pixels = 0;
    for (MqoMaterial& material : model.materials) {
        if (material.texture.empty()) continue;
        const std::string path = TexturePath(folder, material.texture);
        const AssetFile file = ReadPictureFile(path);
        std::string failure;
        const std::optional<PictureHeader> header = ReadPictureHeader(file.bytes, failure);
        if (!header) continue;  // LoadPicture will say why
        pixels += std::int64_t(header->width) * header->height;
        if (pixels > maxPicturePixels) {
            ReportLoadFailure(path, "the model's textures together pass " + std::to_string(maxPicturePixels) + " pixels");
            material.texture.clear();
        }
    }
}

}  // namespace

int SdlBackend::LoadImageFile(const std::string& path)
{
    std::optional<Picture> picture = LoadPicture(path);
    Lock lock(mutex);
    if (!picture || !initialised) return -1;
    return renderer.AddImage(std::move(*picture));
}

int SdlBackend::LoadImageGrid(const std::string& path, int cellCount, int cellsAcross, int cellsDown,
                              int cellWidth, int cellHeight, int* handles)
{
    if (!handles) return -1;
    std::optional<Picture> picture = LoadPicture(path);
    Lock lock(mutex);
    if (!initialised) picture.reset();
    return renderer.AddImageGrid(picture ? &*picture : nullptr, cellCount, cellsAcross, cellsDown, cellWidth,
                                 cellHeight, handles);
}

void SdlBackend::SetBlend(BlendMode mode, int value)
{
    Lock lock(mutex);
    renderer.SetBlend(mode, value);
}

void SdlBackend::BlitStretched(int x1, int y1, int x2, int y2, int image, bool transparent)
{
    Lock lock(mutex);
    renderer.BlitStretched(x1, y1, x2, y2, image, transparent);
}

void SdlBackend::BlitRotated(int x, int y, double scale, double angle, int image, bool transparent, bool flip)
{
    Lock lock(mutex);
    renderer.BlitRotated(x, y, scale, angle, image, transparent, flip);
}

void SdlBackend::BlitBillboard(Vec3 centre, float anchorX, float anchorY, float width, float angle, int image,
                               bool transparent, bool flip)
{
    Lock lock(mutex);
    renderer.BlitBillboard(centre, anchorX, anchorY, width, angle, image, transparent, flip);
}

// ---------------------------------------------------------------- text

void SdlBackend::SetTextSize(int pixels)
{
    Lock lock(mutex);
    renderer.SetTextSize(pixels);
}

void SdlBackend::DrawTextLine(int x, int y, const std::string& utf8Text, Colour colour, std::optional<Colour> edge)
{
    Lock lock(mutex);
    renderer.DrawTextLine(x, y, utf8Text, colour, edge, fonts);
}

// ---------------------------------------------------------------- models

int SdlBackend::LoadModelFile(const std::string& path)
{
    std::string failure;
    std::optional<MqoModel> document = LoadMqoFile(path, failure);
    if (!document) {
        ReportLoadFailure(path, failure);
        return -1;
    }
    LeaveOutTexturesPastBudget(*document, FolderOf(path));
    ModelEntry entry = ModelEntry::FromMqo(*document, FolderOf(path), LoadPicture);
    Lock lock(mutex);
    if (!initialised) return -1;
    return renderer.AddModel(std::move(entry));
}

void SdlBackend::ModelPosition(int model, Vec3 position)
{
    Lock lock(mutex);
    renderer.ModelPosition(model, position);
}

void SdlBackend::ModelRotation(int model, Vec3 rotation)
{
    Lock lock(mutex);
    renderer.ModelRotation(model, rotation);
}

void SdlBackend::ModelScale(int model, Vec3 scale)
{
    Lock lock(mutex);
    renderer.ModelScale(model, scale);
}

void SdlBackend::ModelOpacity(int model, float opacity)
{
    Lock lock(mutex);
    renderer.ModelOpacity(model, opacity);
}

void SdlBackend::ModelFrameBlend(int model, int frame, ModelBlend mode)
{
    Lock lock(mutex);
    renderer.ModelFrameBlend(model, frame, mode);
}

void SdlBackend::ModelAnimTime(int, int, float)
{
    // The game's models carry no animation.
}

void SdlBackend::ModelDraw(int model)
{
    Lock lock(mutex);
    renderer.ModelDraw(model);
}

// ---------------------------------------------------------------- input

int SdlBackend::KeyIsDown(int key)
{
    Lock lock(mutex);
    return input.KeyIsDown(key);
}

int SdlBackend::PadButtons(int inputKind)
{
    Lock lock(mutex);
    return input.PadButtons(inputKind);
}

void SdlBackend::PadStick(int inputKind, int* x, int* y)
{
    Lock lock(mutex);
    input.PadStick(inputKind, x, y);
}

void SdlBackend::BindPadButtonToKey(int pad, int bit, int key)
{
    Lock lock(mutex);
    input.BindPadButtonToKey(pad, bit, key);
}

int SdlBackend::AnyInputDown(int flags)
{
    Lock lock(mutex);
    return input.AnyInputDown(flags);
}

void SdlBackend::SetInputBindings(const InputBindings& bindings)
{
    Lock lock(mutex);
    input.SetBindings(bindings);
}

PlayerPresses SdlBackend::ReadPlayerPresses()
{
    Lock lock(mutex);
    PlayerPresses presses = input.FreshPresses();
    if (presses.pointer)
        presses.pointer = window.ToLogical(presses.pointerX, presses.pointerY, &presses.pointerX, &presses.pointerY);
    if (!presses.pointer) presses.pointerX = presses.pointerY = 0;
    return presses;
}

void SdlBackend::ForgetHeldInput()
{
    Lock lock(mutex);
    input.ForgetHeldInput();
}

// ---------------------------------------------------------------- sound

int SdlBackend::LoadSoundFile(const std::string& path, int playBuffers)
{
    return sound.Load(path, playBuffers);
}

void SdlBackend::SoundPlay(int handle, PlayMode mode, bool)
{
    // Every play starts its buffer from the beginning.
    sound.Play(handle, mode);
}

void SdlBackend::SoundStop(int handle)
{
    sound.Stop(handle);
}

int SdlBackend::SoundIsPlaying(int handle)
{
    return sound.IsPlaying(handle);
}

void SdlBackend::SoundVolume(int volume, int handle)
{
    sound.SetVolume(volume, handle);
}

void SdlBackend::SetPlayerVolumes(const PlayerVolumes& volumes)
{
    sound.SetPlayerVolumes(volumes);
}

// ---------------------------------------------------------------- threads

ThreadHandle SdlBackend::ThreadStart(ThreadProcedure procedure)
{
    if (!procedure) return 0;
    // From now on two threads may call in: every call takes the lock for real.
    mutex.Share();
    const ThreadHandle handle = StartThread(procedure);
    if (handle == 0) mutex.Unshare();
    return handle;
}

ThreadHandle SdlBackend::StartThread(ThreadProcedure procedure)
{
    Lock lock(mutex);
    // With thread-safe graphics the new thread gets the context for its drawing.
    const bool handOver = threadSafeGraphics && HasContext();
    if (handOver) GiveUpContext();
    ThreadRecord record;
    record.tookContext = handOver;
    try {
        record.thread = std::thread([this, procedure, handOver] {
            if (handOver) {
                Lock threadLock(mutex);
                TakeContext();
            }
            procedure();
            if (handOver) {
                Lock threadLock(mutex);
                GiveUpContext();
            }
        });
    } catch (const std::system_error& error) {
        SDL_Log("THREAD: could not start a thread: %s", error.what());
        if (handOver) TakeContext();
        return 0;
    }
    const ThreadHandle handle = nextThread++;
    threads.emplace(handle, std::move(record));
    return handle;
}

void SdlBackend::ThreadWait(ThreadHandle handle)
{
    std::thread* thread = nullptr;
    bool tookContext = false;
    {
        Lock lock(mutex);
        const auto found = threads.find(handle);
        if (found == threads.end() || !found->second.thread.joinable()) return;
        thread = &found->second.thread;
        tookContext = found->second.tookContext;
    }
    // Only this thread touches the table, so the record stays while we wait unlocked.
    thread->join();
    // The thread is gone: with no other left, calls need no lock again.
    mutex.Unshare();
    Lock lock(mutex);
    if (!tookContext) return;
    TakeContext();
    // The loading thread has drawn its last: what was loaded meanwhile is made
    // ready now, so the first frames of the next scene do not wait for it.
    if (!HasContext()) return;
    fonts.FindFont();
    renderer.Warm();
    // Loading freed much on the way (pictures once uploaded, the warm-up's
    // layer): what the C library keeps of it goes back to the system.
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void SdlBackend::ThreadClose(ThreadHandle handle)
{
    // A thread still running is waited for: it may hold the GL context.
    ThreadWait(handle);
    Lock lock(mutex);
    threads.erase(handle);
}
