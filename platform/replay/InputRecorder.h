// The recorder behind `velorin --record`: a backend that passes every call on
// to the real one and writes, frame by frame, the input the game reads, as an
// input record (RecordWriter). The input is taken from the real backend right
// after each PumpMessages, once the window's events of the frame are in: the
// keys the script has tokens for, pad 1's confirm button (or Start, which the
// game takes for it) and stick, Back (written as Esc, which asks to quit as it
// does), a mouse button, any other key or pad input (written as Space, which
// only "any input" reads), and the close box. It then holds for every frame presented
// until the next PumpMessages, the loading screen's frames included; several
// PumpMessages before one frame (the settings screen pumps for each of its own
// frames) leave the last one's input, and ForgetHeldInput takes the input
// again, as the game reads it from then on.
// Frames are counted on the frame clock: every PresentFrame, from any thread.
// The frames shown outside the game (PresentAsideFrame) are neither counted
// nor written.
// The loading screen's length (frames presented by a started thread) goes
// into the header once its thread has ended. However the run ends (the close
// box, a termination signal, the game's own end), the record ends with a close
// on the frame whose messages were pumped last, so a replay ends where the run
// did: a termination signal ends the loop as the close box does.
#pragma once

#include "platform/headless/InputState.h"
#include "platform/replay/ForwardingBackend.h"
#include "platform/replay/RecordWriter.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

class InputRecorder : public ForwardingBackend {
public:
    explicit InputRecorder(std::unique_ptr<PlatformBackend> inner);
    ~InputRecorder() override;

    // Starts the record file with its header; false with a one-line error.
    bool Open(const std::string& path, const RecordHeader& header, std::string& error);
    // Keeps the record in memory as well (or alone, without a file), with
    // this header: the run's record so far, whenever asked. Past maxKeptRules
    // rules it stops keeping, and the run has no record in memory.
    static constexpr std::size_t maxKeptRules = 200'000;
    void KeepInMemory(const RecordHeader& header);
    // The record kept in memory, every frame presented so far included;
    // nothing when none is kept.
    std::optional<std::string> KeptText() const;
    // The frame about to be presented, and how many frames so far a started
    // thread (the loading screen) presented.
    std::int64_t FrameClock() const;
    std::int64_t LoadingFrames() const;
    // Why the record could not be written to the end (one line); empty when it was.
    std::string Failure() const;

    // What pad 1 and the keyboard hold now, as an input script's state.
    static InputState ReadDevices(PlatformBackend& devices);

    int Init() override;
    void End() override;
    int PumpMessages() override;
    void PresentFrame() override;
    void ForgetHeldInput() override;
    void ThreadWait(ThreadHandle thread) override;

private:
    void RecordClose();                  // callers hold mutex
    mutable std::mutex mutex;
    RecordWriter writer;
    std::optional<RecordHeader> keptHeader;
    InputScript kept;
    InputState held;                     // what the game reads until the next PumpMessages
    std::int64_t clock = 0;
    std::int64_t loadingFrames = 0;      // frames presented by started threads
    bool closeRecorded = false;
    std::thread::id mainThread;
};
