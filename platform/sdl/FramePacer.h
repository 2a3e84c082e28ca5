// Paces PresentFrame to 60 frames a second on an absolute schedule: tick k
// falls at anchor + k / 60 s exactly, so no rounding accumulates however long
// the game runs. A frame that ends before its tick sleeps until it, without
// spinning, so an idle scene leaves the core free; a frame a little late returns at
// once and the next one catches up; after a long stall the schedule starts
// afresh from the present moment instead of rushing through the missed ticks.
// Where the display itself runs at 60 Hz and vsync works, the swap does the
// waiting and the pacer only watches that it really does.
// Used by whichever thread presents (one at a time).
#pragma once

#include <chrono>
#include <cstdint>

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::int64_t framesPerSecond = 60;

    // Starts the schedule: the first tick is one period after now.
    void Start(Clock::time_point now);
    // Vsync paces the frames from now on (true) or the limiter does (false).
    void SetVsync(bool enabled);
    bool Vsync() const { return vsync; }

    // The moment the frame just presented should return, advancing the
    // schedule; now when it is already late (or vsync waited).
    Clock::time_point NextTick(Clock::time_point now);
    // Blocks until the given moment, sleeping.
    static void WaitUntil(Clock::time_point target);

    // Vsync check: true once swaps have come back clearly faster than the
    // display's period over many frames, so vsync is not really waiting.
    bool VsyncIneffective() const;

private:
    Clock::time_point Tick(std::int64_t k) const;

    Clock::time_point anchor{};
    std::int64_t tick = 0;             // index of the next tick after anchor
    bool started = false;
    bool vsync = false;
    // Vsync watch: presents counted and those that returned too early.
    Clock::time_point lastReturn{};
    int vsyncFrames = 0;
    int vsyncEarlyFrames = 0;
};
