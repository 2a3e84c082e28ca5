#include "platform/sdl/FramePacer.h"

#include <thread>

namespace {

using Nanoseconds = std::chrono::nanoseconds;
constexpr std::int64_t nanosecondsPerSecond = 1000000000;
// Later than this behind its tick, a frame counts as a stall and the schedule restarts.
constexpr Nanoseconds stallLimit{nanosecondsPerSecond / FramePacer::framesPerSecond};
// Vsync is trusted unless most of this many presents come back this early.
constexpr int vsyncWatchFrames = 120;
constexpr Nanoseconds vsyncEarly{nanosecondsPerSecond * 3 / 4 / FramePacer::framesPerSecond};

}  // namespace

void FramePacer::Start(Clock::time_point now)
{
    anchor = now;
    tick = 1;
    started = true;
    lastReturn = now;
    vsyncFrames = 0;
    vsyncEarlyFrames = 0;
}

void FramePacer::SetVsync(bool enabled)
{
    vsync = enabled;
    vsyncFrames = 0;
    vsyncEarlyFrames = 0;
}

FramePacer::Clock::time_point FramePacer::Tick(std::int64_t k) const
{
    return anchor + Nanoseconds(k * nanosecondsPerSecond / framesPerSecond);
}

FramePacer::Clock::time_point FramePacer::NextTick(Clock::time_point now)
{
    if (!started) Start(now);

    if (vsync) {
        // The swap waited for the display; just watch that it really did.
        if (vsyncFrames < vsyncWatchFrames) {
            ++vsyncFrames;
            if (now - lastReturn < vsyncEarly) ++vsyncEarlyFrames;
        }
        lastReturn = now;
        return now;
    }

    const Clock::time_point target = Tick(tick);
    if (now > target + stallLimit) {
        // A long stall: no burst of catch-up frames, start a fresh schedule here.
        anchor = now;
        tick = 1;
        return now;
    }
    ++tick;
    // Keep the tick index small: move the anchor forward once a second.
    if (tick > framesPerSecond) {
        anchor = Tick(framesPerSecond);
        tick -= framesPerSecond;
    }
    return target;
}

void FramePacer::WaitUntil(Clock::time_point target)
{
    // A plain sleep to the tick. It wakes a little late (about a tenth of a
    // millisecond), but the schedule is absolute, so the lateness never adds
    // up; spinning the last stretch away would cost a busy core at idle.
    while (Clock::now() < target) std::this_thread::sleep_until(target);
}

bool FramePacer::VsyncIneffective() const
{
    return vsync && vsyncFrames >= vsyncWatchFrames && vsyncEarlyFrames * 2 > vsyncFrames;
}
