// The replayer behind `velorin --replay`: a backend that passes every call on
// to the real one, but answers the game's input from an input record instead
// of the devices, the way the headless backend answers from a script. The
// window goes on as usual (drawing, sound, 60 frames a second); the devices
// are ignored except to end the replay: the close box, Esc or the pad's Back
// end it at once, as closing the window would, so nothing is saved.
// A record cut short (its game killed) holds no end of its own: once the
// replay is graceFrames past the record's last frame after the loading screen
// (time enough for a game that was quitting to end by itself), the window says
// that the record has ended and the replay closes endNoticeFrames later.
//
// Lining up: the record's frames count the recording run's loading screen
// (recordedLoading frames). Until the loading screen's thread has ended, the
// replay reads the record at its own frame clock; afterwards at its own clock
// shifted by the difference between the two loading screens' lengths, so the
// first frame after loading reads the record's first frame after loading.
#pragma once

#include "platform/KeyAxes.h"
#include "platform/headless/InputScript.h"
#include "platform/replay/ForwardingBackend.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

class InputReplayer : public ForwardingBackend {
public:
    static constexpr int graceFrames = 240;       // 4 seconds: longer than the staff screen's fade
    static constexpr int endNoticeFrames = 180;   // 3 seconds of "the record has ended"

    // recordedLoading: the record's loading length; nothing reads it unshifted.
    InputReplayer(std::unique_ptr<PlatformBackend> inner, InputScript record,
                  std::optional<std::int64_t> recordedLoading);

    // The record's frame the game reads now.
    std::int64_t RecordFrame() const;
    // Whether the player ended the replay (close box or Esc).
    bool EndedByPlayer() const;
    // Whether the replay ended because the record ran out.
    bool RanOut() const;

    int Init() override;
    int PumpMessages() override;
    void PresentFrame() override;
    void ThreadWait(ThreadHandle thread) override;
    void SetTextSize(int pixels) override;
    int KeyIsDown(int key) override;
    int PadButtons(int input) override;
    void PadStick(int input, int* x, int* y) override;
    void BindPadButtonToKey(int pad, int bit, int key) override;
    int AnyInputDown(int flags) override;

private:
    InputState Held() const;            // callers hold mutex
    InputState SampledHeld();           // Held, with its direction keys followed into keyAxes
    std::int64_t FrameRead() const;     // RecordFrame; callers hold mutex
    void DrawEndNotice();               // main thread, before the frame is presented

    mutable std::mutex mutex;
    InputScript record;
    std::optional<std::int64_t> recordedLoading;
    std::int64_t clock = 0;
    std::int64_t loadingFrames = 0;      // this run's frames presented by started threads
    bool loadingOver = false;
    bool endedByPlayer = false;
    std::int64_t lastRecordFrame = -1;   // the last frame any rule of the record holds
    int noticeShown = 0;                 // frames the end notice has been drawn on
    int gameTextSize = 16;               // the text size the game asked for last
    int confirmKey = KeyC;
    KeyAxes keyAxes;                     // the direction keys as a stick, as the headless backend follows them
    std::thread::id mainThread;
};
