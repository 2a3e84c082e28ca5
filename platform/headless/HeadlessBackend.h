// The backend without a window, for tests, the simulator and benchmarks.
// It records every drawing call of the current frame with its arguments, takes
// its input from the test (SetInput) or from a script (SetInputScript), keeps a
// frame clock that every PresentFrame advances (a PresentAsideFrame does not),
// and really reads files: an image handle only for a picture that decodes, a
// model handle only for a document that parses, a sound handle only for a file
// that decodes, whose length in frames decides how long SoundIsPlaying stays true.
// Deterministic: a run is a pure function of (seed, input, files). A thread
// started with ThreadStart may present only while the main thread is inside a
// load call (each load buys it loadFrames frames) or waits in ThreadWait, so
// the loading screen shows the same frames however long loading really takes.
#pragma once

#include "platform/KeyAxes.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/InputState.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

enum class CallKind {
    ClearDrawTarget, SetBlend, BlitStretched, BlitRotated, BlitBillboard,
    SetTextSize, DrawTextLine, CameraPlace, CameraClip,
    ModelPosition, ModelRotation, ModelScale, ModelOpacity, ModelFrameBlend,
    ModelAnimTime, ModelDraw,
};

// One recorded call. Only the fields of its kind are meaningful.
struct RecordedCall {
    CallKind kind = CallKind::ClearDrawTarget;
    int handle = -1;                       // image or model as passed (may be -1)
    BlendMode blendMode = BlendMode::None; // SetBlend: as passed
    int blendValue = 0;                    // SetBlend: as passed, unclamped
    BlendMode activeBlend = BlendMode::None;  // draws: the blend in force
    int activeBlendValue = 0;              // draws: its value, clamped to 0..255
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;    // BlitStretched corners; BlitRotated and DrawTextLine: x1, y1
    double scale = 1.0, angle = 0.0;       // BlitRotated
    bool transparent = false, flip = false;
    Vec3 vector{};                         // BlitBillboard centre, CameraPlace position, Model* vector
    float anchorX = 0, anchorY = 0, width = 0, billboardAngle = 0;  // BlitBillboard
    float vertical = 0, horizontal = 0, twist = 0;  // CameraPlace
    float value = 0;                       // ModelOpacity, ModelAnimTime time, CameraClip near
    float value2 = 0;                      // CameraClip far
    int number = 0;                        // SetTextSize pixels, ModelFrameBlend frame, ModelAnimTime animation
    ModelBlend modelBlend = ModelBlend::None;  // ModelFrameBlend
    std::string text;                      // DrawTextLine
    Colour colour{};
    std::optional<Colour> edge;
    int textSize = 0;                      // DrawTextLine: the size in force
    // ModelDraw: the model's transform and clamped opacity when it was drawn.
    Vec3 modelPosition{}, modelRotation{}, modelScale{1, 1, 1};
    float modelOpacity = 1.0f;
};

struct FrameRecord {
    std::vector<RecordedCall> calls;
    std::vector<std::string> soundsStarted;   // file names (no folder) of sounds played, in order

    // Blits, billboards, text lines and model draws: what puts something on screen.
    int DrawCount() const;
    std::vector<RecordedCall> Calls(CallKind kind) const;
};

struct SoundInfo {
    std::string path;
    std::int64_t lengthFrames = 0;   // at 60 frames a second, rounded up
    bool streamed = false;           // a long sound: one streamed sound plays at a time
    int volume = 255;                // last SoundVolume
    int plays = 0;                   // SoundPlay calls so far
};

class HeadlessBackend : public PlatformBackend {
public:
    explicit HeadlessBackend(std::uint64_t seed = 1);
    ~HeadlessBackend() override;

    // ---- for tests and the simulator
    void SetInput(const InputState& input);          // held from now on
    void SetInputScript(InputScript script);         // input by frame clock from now on
    InputState CurrentInput() const;
    std::int64_t FrameClock() const;
    const FrameRecord& CurrentFrame() const;         // recorded since the last PresentFrame
    const FrameRecord& LastFrame() const;            // the frame the last PresentFrame showed
    bool SoundPlaying(int sound) const;              // SoundIsPlaying without a call
    std::optional<SoundInfo> Sound(int sound) const;  // its volume is the game's alone
    PlayerVolumes CurrentPlayerVolumes() const;       // the last SetPlayerVolumes
    // The mixer level the sound is heard at: the game's volume under the
    // player's (PlayerMixerLevel), as the window's mixer sets it.
    std::optional<int> HeardLevel(int sound) const;
    std::optional<int> ImageSize(int image, int* height) const;  // width (and height)
    int ModelFrameCount(int model) const;            // 0 for an unknown handle
    ModelBlend ModelFrameBlendOf(int model, int frame) const;
    std::vector<std::string> SetupLog() const;       // set-up calls, in order, by name
    void FailThreadStarts(int count);                // the next count ThreadStart calls fail
    int loadFrames = 15;                             // frames a started thread may present per load
    // When set: the frames a started thread may present during all the main
    // thread's loads together (all bought by the first), instead of loadFrames
    // for each; a replay makes its loading screen last as long as a record's.
    std::optional<std::int64_t> framesForAllLoads;
    std::int64_t StartedThreadFrames() const;        // frames presented by started threads so far
    // The player's own presses (the settings screen's), one list for each
    // PumpMessages from now on, each read until the next: a test stands in
    // for the player where the frame clock does not move.
    void QueuePlayerPresses(std::vector<PlayerPresses> presses);

    // ---- PlatformBackend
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
    int PumpMessages() override;
    void ClearDrawTarget() override;
    void PresentFrame() override;
    // Ends the frame's draw record as PresentFrame does, off the frame clock:
    // no sound or scripted input moves on.
    void PresentAsideFrame() override;
    void CameraPlace(Vec3 position, float vertical, float horizontal, float twist) override;
    void CameraClip(float nearDistance, float farDistance) override;
    int LoadImageFile(const std::string& path) override;
    int LoadImageGrid(const std::string& path, int cellCount, int cellsAcross, int cellsDown,
                      int cellWidth, int cellHeight, int* handles) override;
    void SetBlend(BlendMode mode, int value) override;
    void BlitStretched(int x1, int y1, int x2, int y2, int image, bool transparent) override;
    void BlitRotated(int x, int y, double scale, double angle, int image, bool transparent,
                     bool flip) override;
    void BlitBillboard(Vec3 centre, float anchorX, float anchorY, float width, float angle,
                       int image, bool transparent, bool flip) override;
    void SetTextSize(int pixels) override;
    void DrawTextLine(int x, int y, const std::string& utf8Text, Colour colour,
                      std::optional<Colour> edge) override;
    int LoadModelFile(const std::string& path) override;
    void ModelPosition(int model, Vec3 position) override;
    void ModelRotation(int model, Vec3 rotation) override;
    void ModelScale(int model, Vec3 scale) override;
    void ModelOpacity(int model, float opacity) override;
    void ModelFrameBlend(int model, int frame, ModelBlend mode) override;
    void ModelAnimTime(int model, int animation, float time) override;
    void ModelDraw(int model) override;
    int KeyIsDown(int key) override;
    int PadButtons(int input) override;
    void PadStick(int input, int* x, int* y) override;
    void BindPadButtonToKey(int pad, int bit, int key) override;
    int AnyInputDown(int flags) override;
    PlayerPresses ReadPlayerPresses() override;
    int LoadSoundFile(const std::string& path, int playBuffers) override;
    void SoundPlay(int sound, PlayMode mode, bool fromStart) override;
    void SoundStop(int sound) override;
    int SoundIsPlaying(int sound) override;
    void SoundVolume(int volume, int sound) override;
    void SetPlayerVolumes(const PlayerVolumes& volumes) override;
    ThreadHandle ThreadStart(ThreadProcedure procedure) override;
    void ThreadWait(ThreadHandle thread) override;
    void ThreadClose(ThreadHandle thread) override;

private:
    struct ImageSlot { int width = 0; int height = 0; };
    struct ModelSlot {
        int frames = 0;
        std::vector<ModelBlend> frameBlends;
        Vec3 position{}, rotation{}, scale{1, 1, 1};
        float opacity = 1.0f;
    };
    struct Buffer { bool looped = false; std::int64_t endFrame = 0; bool active = false; };
    struct SoundSlot {
        SoundInfo info;
        std::vector<Buffer> buffers;
        int nextBuffer = 0;
    };

    InputState Input() const;                        // callers hold mutex
    // This frame's input, with the direction keys followed into keyAxes. Callers hold mutex.
    InputState SampledInput();
    RecordedCall& Record(CallKind kind);             // callers hold mutex
    RecordedCall& RecordDraw(CallKind kind);         // with the blend in force
    const ImageSlot* FindImage(int handle) const;
    ModelSlot* FindModel(int handle);
    // Sets one transform vector of a model and records the call.
    void SetModelVector(int model, Vec3 ModelSlot::*field, CallKind kind, Vec3 value);
    SoundSlot* FindSound(int handle);
    bool SoundBusy(const SoundSlot& sound) const;
    void AfterLoad(std::unique_lock<std::mutex>& lock);  // lets a started thread present

    mutable std::mutex mutex;
    std::deque<PlayerPresses> queuedPresses;
    PlayerPresses pumpedPresses;
    std::condition_variable presentTurn;
    std::atomic<std::int64_t> clock{0};
    std::thread::id mainThread;

    InputState heldInput;
    std::optional<InputScript> script;
    bool closeSeen = false;
    int confirmKey = KeyC;
    KeyAxes keyAxes;

    BlendMode blendMode = BlendMode::None;
    int blendValue = 0;
    int textSize = 16;
    FrameRecord current;
    FrameRecord last;
    std::vector<std::string> setupLog;

    std::vector<ImageSlot> images;
    std::vector<ModelSlot> models;
    std::vector<SoundSlot> sounds;
    PlayerVolumes playerVolumes;                     // kept apart from the game's volumes

    std::map<ThreadHandle, std::thread> threads;
    ThreadHandle nextThread = 1;
    int failThreadStarts = 0;
    int threadsRunning = 0;
    std::int64_t presentCredits = 0;                 // as wide as framesForAllLoads: a narrower count
                                                     // could turn negative and stop both threads
    std::int64_t startedThreadFrames = 0;
    bool loadsPaid = false;                          // framesForAllLoads was given out
    bool mainWaiting = false;
};
