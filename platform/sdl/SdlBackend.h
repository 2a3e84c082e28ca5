// The real backend: an SDL2 window drawn with OpenGL 3.3 by the shared GL
// renderer (platform/gl/), SDL_image pictures, SDL_mixer sound, SDL_ttf text,
// the keyboard, game pad 1 and the mouse. Chosen by the game's entry point
// (CreateSdlBackend).
//
// Threads: the thread that calls Init is the main thread and owns the GL
// context. With EnableThreadSafeGraphics set, ThreadStart hands the context
// to the started thread, which may then clear, draw and present, and
// ThreadWait takes it back. Meanwhile the main thread may load: pictures and
// models are decoded at once and reach the GPU when a thread holding the
// context first needs them. While a started thread runs, every call takes the
// backend's lock, so the two threads never touch the same state at once (with
// the main thread alone, calls take no lock); drawing calls from a thread
// without the context do nothing.
#pragma once

#include "platform/PlatformBackend.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlSurface.h"
#include "platform/sdl/FontRasteriser.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/InputReader.h"
#include "platform/sdl/SharedMutex.h"
#include "platform/sdl/SoundMixer.h"

#include <map>
#include <memory>
#include <optional>
#include <thread>

class SdlBackend : public PlatformBackend, private GlSurface {
public:
    explicit SdlBackend(std::optional<std::uint64_t> seed = std::nullopt) : seed(seed) {}
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // ---- set-up
    void SetWindowedMode(int windowed) override;
    void SetScreenMode(int width, int height, int colourBits, int refreshRate) override;
    void EnableThreadSafeGraphics(int enable) override;
    int Init() override;
    void End() override;
    void SetWindowTitle(const std::string& title) override;
    void SetWindowIcon(int resource) override;
    void SetLighting(int enable) override;
    void SetDepthTest(int enable) override;
    void SetDepthWrite(int enable) override;
    void SetLightDirection(Vec3 direction) override;
    void SetDrawTargetBack() override;

    // ---- frame
    int PumpMessages() override;
    void ClearDrawTarget() override;
    void PresentFrame() override;
    void PresentAsideFrame() override;
    bool HasFullScreenSwitch() override { return true; }
    void SetFullScreen(bool fullScreen) override;
    bool IsFullScreen() override;

    // ---- camera
    void CameraPlace(Vec3 position, float vertical, float horizontal, float twist) override;
    void CameraClip(float nearDistance, float farDistance) override;

    // ---- 2D
    int LoadImageFile(const std::string& path) override;
    int LoadImageGrid(const std::string& path, int cellCount, int cellsAcross, int cellsDown, int cellWidth,
                      int cellHeight, int* handles) override;
    void SetBlend(BlendMode mode, int value) override;
    void BlitStretched(int x1, int y1, int x2, int y2, int image, bool transparent) override;
    void BlitRotated(int x, int y, double scale, double angle, int image, bool transparent, bool flip) override;
    void BlitBillboard(Vec3 centre, float anchorX, float anchorY, float width, float angle, int image,
                       bool transparent, bool flip) override;

    // ---- text
    void SetTextSize(int pixels) override;
    void DrawTextLine(int x, int y, const std::string& utf8Text, Colour colour,
                      std::optional<Colour> edge) override;

    // ---- models
    int LoadModelFile(const std::string& path) override;
    void ModelPosition(int model, Vec3 position) override;
    void ModelRotation(int model, Vec3 rotation) override;
    void ModelScale(int model, Vec3 scale) override;
    void ModelOpacity(int model, float opacity) override;
    void ModelFrameBlend(int model, int frame, ModelBlend mode) override;
    void ModelAnimTime(int model, int animation, float time) override;
    void ModelDraw(int model) override;

    // ---- the focus pause
    void SetFocusPause(bool enabled, const std::vector<std::string>& lines) override;

    // ---- input
    int KeyIsDown(int key) override;
    int PadButtons(int input) override;
    void PadStick(int input, int* x, int* y) override;
    void BindPadButtonToKey(int pad, int bit, int key) override;
    int AnyInputDown(int flags) override;
    void SetInputBindings(const InputBindings& bindings) override;
    PlayerPresses ReadPlayerPresses() override;
    void ForgetHeldInput() override;

    // ---- sound
    int LoadSoundFile(const std::string& path, int playBuffers) override;
    void SoundPlay(int sound, PlayMode mode, bool fromStart) override;
    void SoundStop(int sound) override;
    int SoundIsPlaying(int sound) override;
    void SoundVolume(int volume, int sound) override;
    void SetPlayerVolumes(const PlayerVolumes& volumes) override;

    // ---- threads
    ThreadHandle ThreadStart(ThreadProcedure procedure) override;
    void ThreadWait(ThreadHandle thread) override;
    void ThreadClose(ThreadHandle thread) override;

private:
    friend class SdlTestAccess;

    struct ThreadRecord {
        std::thread thread;
        bool tookContext = false;
    };

    ThreadHandle StartThread(ThreadProcedure procedure);   // 0 when none could start

    // All of these expect the caller to hold mutex.
    bool HasContext() const override;
    Viewport LogicalViewport() const override;
    void DrawableSize(int* width, int* height) const override;
    void TakeContext();                  // on this thread, if nobody holds it
    void GiveUpContext();                // from this thread
    void ReleaseEverything();
    void PollEvents(bool& inFront);      // one frame's events into the input
    void WaitWhileNotInFront();          // the focus pause: ticks until the player goes on
    void ShowPause();

    mutable SharedMutex mutex;
    bool initialised = false;
    bool windowed = true;
    int screenWidth = 1280;
    int screenHeight = 720;
    bool threadSafeGraphics = false;
    bool closeRequested = false;
    bool pauseWhenNotInFront = true;
    std::vector<std::string> pauseLines;   // the game's, in its language
    std::optional<std::uint64_t> seed;   // RandomInclusive's seed; the clock's when not given
    std::thread::id contextOwner;

    GameWindow window;
    FramePacer pacer;
    GlRenderer renderer{*this};
    FontRasteriser fonts;
    SoundMixer sound;
    InputReader input;

    std::map<ThreadHandle, ThreadRecord> threads;
    ThreadHandle nextThread = 1;
};

// With a seed, RandomInclusive starts from it instead of from the clock.
std::unique_ptr<PlatformBackend> CreateSdlBackend(std::optional<std::uint64_t> seed = std::nullopt);
