#include "platform/sdl/SdlBackend.h"

#include "platform/sdl/IconData.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

namespace {

constexpr float verticalFieldOfView = 1.0471976f;   // 60 degrees
constexpr float defaultCameraDistance = 500.0f;
constexpr float defaultNear = 0.1f;
constexpr float defaultFar = 10000.0f;
constexpr float smallestNear = 1e-4f;
constexpr int refreshRate = 60;

using Lock = std::lock_guard<std::mutex>;
constexpr int exitLockTries = 50;
constexpr std::chrono::milliseconds exitLockPause{10};

SpriteVertex Corner(float x, float y, float z, float u, float v)
{
    return SpriteVertex{x, y, z, u, v};
}

}  // namespace

std::unique_ptr<PlatformBackend> CreateSdlBackend()
{
    return std::make_unique<SdlBackend>();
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

void SdlBackend::TakeContext()
{
    if (!initialised || contextOwner != std::thread::id()) return;
    if (!window.MakeCurrent()) {
        SDL_Log("VIDEO: could not make the GL context current: %s", SDL_GetError());
        return;
    }
    contextOwner = std::this_thread::get_id();
    // Pictures loaded while another thread drew reach the GPU now.
    images.UploadPending();
}

void SdlBackend::GiveUpContext()
{
    if (!HasContext()) return;
    FlushModels();
    // The renderer finishes here, so the next thread starts on an idle context.
    glFinish();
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
        SDL_Log("VIDEO: SDL does not start: %s", SDL_GetError());
        return -1;
    }
    if (!window.Open(screenWidth, screenHeight, windowed)) {
        SDL_Quit();
        return -1;
    }
    initialised = true;
    contextOwner = std::this_thread::get_id();

    // The first picture goes up before anything slow (shaders, sound, pads).
    int width = 0, height = 0;
    window.DrawableSize(&width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.Swap();

    graphicsReady = sprites.Init() && modelRenderer.Init();
    if (!graphicsReady) SDL_Log("VIDEO: shaders unavailable, nothing will be drawn");
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    pacer.SetVsync(window.EnableVsyncAt(refreshRate));
    pacer.Start(FramePacer::Clock::now());
    sound.Open();
    input.Open();

    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    PlatformSeedRandom(static_cast<std::uint64_t>(now) ^ (static_cast<std::uint64_t>(tick) << 17));

    blend = SpriteBlend{};
    lighting = depthTest = depthWrite = true;
    cameraPosition = {0.0f, 0.0f, -defaultCameraDistance};
    cameraAxes = CameraAxes::FromAngles(0.0f, 0.0f, 0.0f);
    UpdateCamera();
    closeRequested = false;
    return 0;
}

void SdlBackend::ReleaseEverything()
{
    const bool haveContext = HasContext();
    if (haveContext) {
        FlushModels();
        sprites.Release();
        modelRenderer.Release();
    }
    text.Release(haveContext);
    images.ReleaseAll(haveContext);
    models.ReleaseAll(haveContext);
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
    graphicsReady = false;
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
    FlushModels();
    lighting = enable != 0;
}

void SdlBackend::SetDepthTest(int enable)
{
    Lock lock(mutex);
    FlushModels();
    depthTest = enable != 0;
}

void SdlBackend::SetDepthWrite(int enable)
{
    Lock lock(mutex);
    FlushModels();
    depthWrite = enable != 0;
}

void SdlBackend::SetLightDirection(Vec3 direction)
{
    Lock lock(mutex);
    FlushModels();
    lightDirection = direction;
}

void SdlBackend::SetDrawTargetBack()
{
    Lock lock(mutex);
    FlushModels();
    // Drawing always goes to the back buffer; choosing it puts the camera back at its start.
    cameraPosition = {0.0f, 0.0f, -defaultCameraDistance};
    cameraAxes = CameraAxes::FromAngles(0.0f, 0.0f, 0.0f);
    nearClip = defaultNear;
    farClip = defaultFar;
    UpdateCamera();
}

// ---------------------------------------------------------------- frame

int SdlBackend::PumpMessages()
{
    Lock lock(mutex);
    // Without a window there is nothing to play in: report it closed, so the game ends.
    if (!initialised) return 1;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closeRequested = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested = true;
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
    return closeRequested ? 1 : 0;
}

void SdlBackend::SetLogicalViewport()
{
    const Viewport v = window.LogicalViewport();
    glViewport(v.x, v.y, v.width, v.height);
}

void SdlBackend::ClearDrawTarget()
{
    Lock lock(mutex);
    if (!HasContext()) return;
    FlushModels();
    // The whole window, letterbox bars included, then the logical screen inside it.
    int width = 0, height = 0;
    window.DrawableSize(&width, &height);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetLogicalViewport();
}

void SdlBackend::PresentFrame()
{
    FramePacer::Clock::time_point target;
    {
        Lock lock(mutex);
        if (HasContext()) {
            FlushModels();
            window.Swap();
            text.EndFrame();
            SetLogicalViewport();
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

void SdlBackend::UpdateCamera()
{
    const float nearDistance = std::max(nearClip, smallestNear);
    const float farDistance = std::max(farClip, nearDistance * 2.0f);
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    viewProjection = Mat4::Perspective(verticalFieldOfView, aspect, nearDistance, farDistance) *
                     Mat4::View(cameraPosition, cameraAxes.right, cameraAxes.up, cameraAxes.forward);
}

void SdlBackend::CameraPlace(Vec3 position, float vertical, float horizontal, float twist)
{
    Lock lock(mutex);
    FlushModels();
    cameraPosition = position;
    cameraAxes = CameraAxes::FromAngles(vertical, horizontal, twist);
    UpdateCamera();
}

void SdlBackend::CameraClip(float nearDistance, float farDistance)
{
    Lock lock(mutex);
    FlushModels();
    nearClip = nearDistance;
    farClip = farDistance;
    UpdateCamera();
}

// ---------------------------------------------------------------- 2D

int SdlBackend::LoadImageFile(const std::string& path)
{
    std::optional<Picture> picture = Picture::FromFile(path);
    Lock lock(mutex);
    if (!picture || !initialised) return -1;
    return images.Add(std::move(*picture), HasContext());
}

int SdlBackend::LoadImageGrid(const std::string& path, int cellCount, int cellsAcross, int cellsDown,
                              int cellWidth, int cellHeight, int* handles)
{
    if (!handles) return -1;
    std::optional<Picture> picture = Picture::FromFile(path);
    Lock lock(mutex);
    // Every cell must lie inside the picture.
    const bool fits = picture && initialised && cellCount > 0 && cellsAcross > 0 && cellsDown > 0 &&
                      cellWidth > 0 && cellHeight > 0 &&
                      static_cast<long long>(cellCount) <= static_cast<long long>(cellsAcross) * cellsDown &&
                      static_cast<long long>(cellsAcross) * cellWidth <= picture->width &&
                      static_cast<long long>(cellsDown) * cellHeight <= picture->height;
    for (int i = 0; i < cellCount; ++i) {
        if (!fits) {
            handles[i] = -1;
            continue;
        }
        const int x = (i % cellsAcross) * cellWidth;
        const int y = (i / cellsAcross) * cellHeight;
        handles[i] = images.Add(picture->Cut(x, y, cellWidth, cellHeight), HasContext());
    }
    return fits ? 0 : -1;
}

void SdlBackend::SetBlend(BlendMode mode, int value)
{
    Lock lock(mutex);
    blend.mode = mode;
    blend.value = std::clamp(value, 0, 255);
}

SpritePicture SdlBackend::SpriteOf(int image, bool transparent)
{
    SpritePicture picture;
    picture.texture = images.Texture(image);
    picture.hasAlpha = images.HasAlpha(image);
    picture.transparent = transparent;
    return picture;
}

bool SdlBackend::PixelExact(float x, float y, float width, float height, int pictureWidth, int pictureHeight) const
{
    const Viewport v = window.LogicalViewport();
    return v.width == screenWidth && v.height == screenHeight && width == static_cast<float>(pictureWidth) &&
           height == static_cast<float>(pictureHeight) && x == std::floor(x) && y == std::floor(y);
}

void SdlBackend::DrawScreenQuad(const SpriteVertex quad[4], SpritePicture picture)
{
    FlushModels();
    // Over everything drawn so far, without touching the depth buffer.
    sprites.Draw(Mat4::ScreenPixels(static_cast<float>(screenWidth), static_cast<float>(screenHeight)), quad,
                 picture, blend, false, false);
}

void SdlBackend::BlitStretched(int x1, int y1, int x2, int y2, int image, bool transparent)
{
    Lock lock(mutex);
    if (!HasContext() || !graphicsReady) return;
    SpritePicture picture = SpriteOf(image, transparent);
    if (!picture.texture) return;
    const float left = static_cast<float>(x1), top = static_cast<float>(y1);
    const float right = static_cast<float>(x2), bottom = static_cast<float>(y2);
    int width = 0, height = 0;
    images.Size(image, &width, &height);
    picture.exact = PixelExact(left, top, right - left, bottom - top, width, height);
    const SpriteVertex quad[4] = {Corner(left, top, 0, 0, 0), Corner(right, top, 0, 1, 0),
                                  Corner(left, bottom, 0, 0, 1), Corner(right, bottom, 0, 1, 1)};
    DrawScreenQuad(quad, picture);
}

void SdlBackend::BlitRotated(int x, int y, double scale, double angle, int image, bool transparent, bool flip)
{
    Lock lock(mutex);
    if (!HasContext() || !graphicsReady) return;
    SpritePicture picture = SpriteOf(image, transparent);
    if (!picture.texture) return;
    int width = 0, height = 0;
    images.Size(image, &width, &height);
    const double halfWidth = width * scale * 0.5, halfHeight = height * scale * 0.5;
    picture.exact = angle == 0.0 && scale == 1.0 &&
                    PixelExact(static_cast<float>(x - halfWidth), static_cast<float>(y - halfHeight),
                               static_cast<float>(width), static_cast<float>(height), width, height);
    // Screen y points down, so a positive angle turns the picture clockwise.
    const double c = std::cos(angle), s = std::sin(angle);
    auto corner = [&](double dx, double dy, float u, float v) {
        return Corner(static_cast<float>(x + dx * c - dy * s), static_cast<float>(y + dx * s + dy * c), 0,
                      flip ? 1.0f - u : u, v);
    };
    const SpriteVertex quad[4] = {corner(-halfWidth, -halfHeight, 0, 0), corner(halfWidth, -halfHeight, 1, 0),
                                  corner(-halfWidth, halfHeight, 0, 1), corner(halfWidth, halfHeight, 1, 1)};
    DrawScreenQuad(quad, picture);
}

void SdlBackend::BlitBillboard(Vec3 centre, float anchorX, float anchorY, float width, float angle, int image,
                               bool transparent, bool flip)
{
    Lock lock(mutex);
    if (!HasContext() || !graphicsReady) return;
    const SpritePicture picture = SpriteOf(image, transparent);
    if (!picture.texture) return;
    FlushModels();
    int pictureWidth = 0, pictureHeight = 0;
    images.Size(image, &pictureWidth, &pictureHeight);
    const float height = width * static_cast<float>(pictureHeight) / static_cast<float>(pictureWidth);
    // The anchor (0..1 across from the left, 0..1 down from the top) sits on the centre.
    const float left = -anchorX * width, right = left + width;
    const float top = anchorY * height, bottom = top - height;
    const float c = std::cos(angle), s = std::sin(angle);
    const Vec3 r = cameraAxes.right, up = cameraAxes.up;
    auto corner = [&](float dx, float dy, float u, float v) {
        // Turned clockwise on screen by a positive angle, as BlitRotated turns.
        const float rx = dx * c + dy * s, ry = -dx * s + dy * c;
        return Corner(centre.x + r.x * rx + up.x * ry, centre.y + r.y * rx + up.y * ry,
                      centre.z + r.z * rx + up.z * ry, flip ? 1.0f - u : u, v);
    };
    const SpriteVertex quad[4] = {corner(left, top, 0, 0), corner(right, top, 1, 0), corner(left, bottom, 0, 1),
                                  corner(right, bottom, 1, 1)};
    sprites.Draw(viewProjection, quad, picture, blend, depthTest, depthWrite);
}

// ---------------------------------------------------------------- text

void SdlBackend::SetTextSize(int pixels)
{
    Lock lock(mutex);
    text.SetSize(pixels);
}

void SdlBackend::DrawTextLine(int x, int y, const std::string& utf8Text, Colour colour, std::optional<Colour> edge)
{
    Lock lock(mutex);
    if (!HasContext() || !graphicsReady) return;
    const TextTexture* line = text.Line(utf8Text, colour, edge);
    if (!line) return;
    const float left = static_cast<float>(x - line->offset), top = static_cast<float>(y - line->offset);
    const float right = left + static_cast<float>(line->width), bottom = top + static_cast<float>(line->height);
    const SpriteVertex quad[4] = {Corner(left, top, 0, 0, 0), Corner(right, top, 0, 1, 0),
                                  Corner(left, bottom, 0, 0, 1), Corner(right, bottom, 0, 1, 1)};
    SpritePicture picture{line->texture, true, true, false};
    picture.exact = PixelExact(left, top, right - left, bottom - top, line->width, line->height);
    DrawScreenQuad(quad, picture);
}

// ---------------------------------------------------------------- models

int SdlBackend::LoadModelFile(const std::string& path)
{
    const std::optional<MqoModel> document = LoadMqoFile(path);
    if (!document) return -1;
    ModelEntry entry = ModelEntry::FromMqo(*document, FolderOf(path));
    Lock lock(mutex);
    if (!initialised) return -1;
    const int handle = models.Add(std::move(entry));
    if (HasContext()) modelRenderer.Upload(*models.Find(handle));
    return handle;
}

void SdlBackend::ModelPosition(int model, Vec3 position)
{
    Lock lock(mutex);
    if (ModelEntry* entry = models.Find(model)) entry->position = position;
}

void SdlBackend::ModelRotation(int model, Vec3 rotation)
{
    Lock lock(mutex);
    if (ModelEntry* entry = models.Find(model)) entry->rotation = rotation;
}

void SdlBackend::ModelScale(int model, Vec3 scale)
{
    Lock lock(mutex);
    if (ModelEntry* entry = models.Find(model)) entry->scale = scale;
}

void SdlBackend::ModelOpacity(int model, float opacity)
{
    Lock lock(mutex);
    // The stored value is clamped; draws already gathered keep the opacity they had.
    if (ModelEntry* entry = models.Find(model)) entry->opacity = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
}

void SdlBackend::ModelFrameBlend(int model, int frame, ModelBlend mode)
{
    Lock lock(mutex);
    ModelEntry* entry = models.Find(model);
    if (!entry || frame < 0 || frame >= static_cast<int>(entry->frames.size())) return;
    if (modelRenderer.QueuedModel() == model) FlushModels();
    entry->frames[static_cast<std::size_t>(frame)].blend = mode;
}

void SdlBackend::ModelAnimTime(int, int, float)
{
    // The game's models carry no animation.
}

void SdlBackend::ModelDraw(int model)
{
    Lock lock(mutex);
    if (!HasContext() || !graphicsReady) return;
    modelRenderer.Queue(models, model, Scene());
}

ModelScene SdlBackend::Scene() const
{
    ModelScene scene;
    scene.viewProjection = viewProjection;
    scene.cameraPosition = cameraPosition;
    scene.lightDirection = lightDirection;
    scene.lighting = lighting;
    scene.depthTest = depthTest;
    scene.depthWrite = depthWrite;
    return scene;
}

void SdlBackend::FlushModels()
{
    if (!HasContext() || modelRenderer.QueuedCount() == 0) return;
    modelRenderer.Flush(models, Scene());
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

// ---------------------------------------------------------------- threads

ThreadHandle SdlBackend::ThreadStart(ThreadProcedure procedure)
{
    if (!procedure) return 0;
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
    Lock lock(mutex);
    if (tookContext) TakeContext();
}

void SdlBackend::ThreadClose(ThreadHandle handle)
{
    // A thread still running is waited for: it may hold the GL context.
    ThreadWait(handle);
    Lock lock(mutex);
    threads.erase(handle);
}
