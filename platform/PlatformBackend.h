// The interface behind platform.h: one implementation per backend (the SDL
// window in platform/sdl, the headless recorder in platform/headless). The
// program's entry chooses one with PlatformUseBackend before the game's first
// platform call; platform.cpp forwards every call to it. The game never sees
// this header: only entry points, backends and tests include it.
#pragma once

#include "platform/PlayerInput.h"
#include "platform/PlayerVolumes.h"
#include "platform/platform.h"

#include <cstdint>
#include <memory>
#include <random>

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;

    // set-up
    virtual void SetWindowedMode(int windowed) = 0;
    virtual void SetScreenMode(int width, int height, int colourBits, int refreshRate) = 0;
    virtual void EnableThreadSafeGraphics(int enable) = 0;
    virtual int Init() = 0;
    virtual void End() = 0;
    virtual void SetWindowTitle(const std::string& title) = 0;
    virtual void SetWindowIcon(int resource) = 0;
    virtual void SetLighting(int enable) = 0;
    virtual void SetDepthTest(int enable) = 0;
    virtual void SetDepthWrite(int enable) = 0;
    virtual void SetLightDirection(Vec3 direction) = 0;
    virtual void SetDrawTargetBack() = 0;

    // frame
    virtual void SetFocusPause(bool enabled, const std::vector<std::string>& lines)
    {
        (void)enabled;
        (void)lines;
    }
    virtual int PumpMessages() = 0;
    virtual void ClearDrawTarget() = 0;
    virtual void PresentFrame() = 0;
    // A frame of the player's own screens: by default shown as a game frame.
    virtual void PresentAsideFrame() { PresentFrame(); }
    virtual bool HasFullScreenSwitch() { return false; }
    virtual void SetFullScreen(bool fullScreen) { (void)fullScreen; }
    virtual bool IsFullScreen() { return false; }

    // camera
    virtual void CameraPlace(Vec3 position, float vertical, float horizontal, float twist) = 0;
    virtual void CameraClip(float nearDistance, float farDistance) = 0;

    // 2D
    virtual int LoadImageFile(const std::string& path) = 0;
    virtual int LoadImageGrid(const std::string& path, int cellCount, int cellsAcross,
                              int cellsDown, int cellWidth, int cellHeight, int* handles) = 0;
    virtual void SetBlend(BlendMode mode, int value) = 0;
    virtual void BlitStretched(int x1, int y1, int x2, int y2, int image, bool transparent) = 0;
    virtual void BlitRotated(int x, int y, double scale, double angle, int image,
                             bool transparent, bool flip) = 0;
    virtual void BlitBillboard(Vec3 centre, float anchorX, float anchorY, float width,
                               float angle, int image, bool transparent, bool flip) = 0;

    // text
    virtual void SetTextSize(int pixels) = 0;
    virtual void DrawTextLine(int x, int y, const std::string& utf8Text, Colour colour,
                              std::optional<Colour> edge) = 0;

    // models
    virtual int LoadModelFile(const std::string& path) = 0;
    virtual void ModelPosition(int model, Vec3 position) = 0;
    virtual void ModelRotation(int model, Vec3 rotation) = 0;
    virtual void ModelScale(int model, Vec3 scale) = 0;
    virtual void ModelOpacity(int model, float opacity) = 0;
    virtual void ModelFrameBlend(int model, int frame, ModelBlend mode) = 0;
    virtual void ModelAnimTime(int model, int animation, float time) = 0;
    virtual void ModelDraw(int model) = 0;

    // input
    virtual int KeyIsDown(int key) = 0;
    virtual int PadButtons(int input) = 0;
    virtual void PadStick(int input, int* x, int* y) = 0;
    virtual void BindPadButtonToKey(int pad, int bit, int key) = 0;
    virtual int AnyInputDown(int flags) = 0;
    // The player's side (PlayerInput.h); a backend without devices of its
    // own (headless) reads only the game's input and binds nothing.
    virtual void SetInputBindings(const InputBindings& bindings) { (void)bindings; }
    virtual PlayerPresses ReadPlayerPresses() { return {}; }
    virtual void ForgetHeldInput() {}

    // sound
    virtual int LoadSoundFile(const std::string& path, int playBuffers) = 0;
    virtual void SoundPlay(int sound, PlayMode mode, bool fromStart) = 0;
    virtual void SoundStop(int sound) = 0;
    virtual int SoundIsPlaying(int sound) = 0;
    virtual void SoundVolume(int volume, int sound) = 0;
    // The player's volumes, on top of every SoundVolume: not a game call.
    virtual void SetPlayerVolumes(const PlayerVolumes& volumes) = 0;

    // loading: a backend whose loads are done when they return has nothing to wait for
    virtual int AwaitLoad(int handle) { return handle; }

    // threads
    virtual ThreadHandle ThreadStart(ThreadProcedure procedure) = 0;
    virtual void ThreadWait(ThreadHandle thread) = 0;
    virtual void ThreadClose(ThreadHandle thread) = 0;
};

// Makes backend the target of every platform call; the previous one (if any)
// is destroyed. Passing null leaves every call doing nothing.
void PlatformUseBackend(std::unique_ptr<PlatformBackend> backend);
PlatformBackend* PlatformCurrentBackend();
// Hands the current backend back to the caller, leaving none: for putting
// another in front of it for a while (a ForwardingBackend) and back again.
std::unique_ptr<PlatformBackend> PlatformTakeBackend();

// Seeds RandomInclusive; the SDL backend seeds from the clock in Init, the
// headless one from its configured seed.
void PlatformSeedRandom(std::uint64_t seed);
// A seed that differs from run to run, taken from the clocks.
std::uint64_t SeedFromClock();

// Where RandomInclusive's generator stands: kept before frames played outside
// the game (time attack) and put back after them, so the game draws on as if
// they had never been.
struct RandomPosition {
    std::mt19937_64 generator;
};
RandomPosition PlatformRandomPosition();
void PlatformRestoreRandom(const RandomPosition& position);

// For a backend that learns its session is gone: runs the program's
// SetSessionLostHandler handler (once; later calls do nothing).
void PlatformSessionLost();
