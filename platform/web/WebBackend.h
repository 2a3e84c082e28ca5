// The backend of the game in a browser page: WebGL 2 drawing through the
// shared GL renderer, pictures decoded by the browser, models by the shared
// reader, Web Audio sound, Canvas 2D text, the page's keyboard, mouse and game
// pads, the progress file in the browser's storage. Chosen by the browser
// entry (app/web), built by emscripten only.
//
// One thread: the main loop returns to the browser in every PresentFrame (and
// while pictures and sounds decode) and comes back when the next frame is due;
// the loader "thread" is a fiber that takes turns with the main one (see
// CooperativeThreads). Data files come from the page's folder, each by its
// own request: a load asks for its file and gives its handles at once
// (StreamedLoads); the file is fetched while the loading screen shows, and
// AwaitLoad waits for it, the loader fiber's logo still on screen meanwhile. With a test script, input comes from the script by
// frame clock and the seed is fixed, exactly as in the simulator.
#pragma once

#include "platform/PlatformBackend.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlSurface.h"
#include "platform/gl/TextRasteriser.h"
#include "platform/headless/InputScript.h"
#include "platform/web/CooperativeThreads.h"
#include "platform/web/FrameClock.h"
#include "platform/web/ProgressStore.h"
#include "platform/web/SoundBank.h"
#include "platform/web/StreamedLoads.h"
#include "platform/web/WebInput.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct WebTestHook {
    std::optional<InputScript> script;     // input by frame clock instead of the page's
    std::optional<std::uint64_t> seed;     // instead of a random one
    bool finishFrames = false;             // each frame waits for the GPU, so its work time includes drawing
};

class WebBackend : public PlatformBackend, private GlSurface {
public:
    // progressFile: the file of the working folder kept in the browser's
    // storage (a stage pack keeps its own).
    explicit WebBackend(WebTestHook hook = {}, std::string progressFile = "StageData.dat");
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // The number of frames presented so far.
    std::int64_t FrameCount() const { return clock; }
    // How long the last frame took to make, in milliseconds.
    double FrameWorkMs() const { return frameClock.LastWorkMs(); }
    // Stores the progress file in the browser's storage now.
    void KeepProgress() { progress.KeepWhole(); }
    // Whether storage holds the progress file as the game last wrote it.
    ProgressStore::Kept ProgressKept() const { return progress.State(); }
    // Whether Init ever succeeded: the page had what the game needs to run.
    bool Started() const { return started; }
    // The game runs on while the page is out of sight, whatever SetFocusPause
    // asks: for the stage editor, whose own page holds the focus meanwhile.
    void RunOutOfSight() { focusPauseAllowed = false; }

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
    // While the page is hidden or another window has the focus, no game frame
    // runs: the canvas shows the lines and the sound waits, until the page is
    // in front again and the player presses something afresh.
    void SetFocusPause(bool enabled, const std::vector<std::string>& lines) override;
    int PumpMessages() override;
    void ClearDrawTarget() override;
    void PresentFrame() override;
    void PresentAsideFrame() override;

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

    // ---- loading
    int AwaitLoad(int handle) override;

    // ---- threads
    ThreadHandle ThreadStart(ThreadProcedure procedure) override;
    void ThreadWait(ThreadHandle thread) override;
    void ThreadClose(ThreadHandle thread) override;

private:
    class PageVoices;
    class PageClock;
    class PageText;

    // ---- GlSurface: one context, on the page's one thread; the canvas is the logical screen
    bool HasContext() const override { return initialised; }
    Viewport LogicalViewport() const override;
    void DrawableSize(int* width, int* height) const override;

    // Loads whose files have arrived (or failed) get their real handles.
    void SettleArrived();
    void SettleFirstArrived();
    bool SettleLoad(std::size_t index);   // true when it settled now
    int LoadImageNow(const std::string& path);
    std::vector<int> LoadGridNow(const StreamedLoads::Request& request);
    int LoadModelNow(const std::string& path);
    int SoundNow(const StreamedLoads::Request& request);

    // A frame shown: one of the game's (on the frame clock) or one aside.
    void Present(bool gameFrame);
    void WaitWhileOutOfSight();
    void ShowPause();

    void ReadPageInput();
    static void ReadPageTouch(PageTouch* touch);
    InputState ScriptInput() const;
    InputState SampledScriptInput();      // and the script's direction keys sampled, as headless does

    WebTestHook hook;
    bool initialised = false;
    bool started = false;
    std::int64_t clock = 0;
    // Something was drawn since the last frame; the page has been told of the first such frame.
    bool drewThisFrame = false;
    bool firstPictureTold = false;
    int scriptConfirmKey = KeyC;
    bool focusPause = false;
    bool focusPauseAllowed = true;
    std::vector<std::string> pauseLines;
    KeyAxes scriptAxes;

    std::unique_ptr<PageVoices> voices;
    std::unique_ptr<PageClock> page;
    std::unique_ptr<PageText> text;
    GlRenderer renderer;
    SoundBank sounds;
    StreamedLoads loads;
    FrameClock frameClock;
    CooperativeThreads threads;
    WebInput input;
    ProgressStore progress;
};

std::unique_ptr<PlatformBackend> CreateWebBackend(WebTestHook hook);
