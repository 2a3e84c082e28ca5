// The frame schedule, on a made-up clock: ticks every 1/60 s without drift,
// late frames caught up, long stalls forgotten instead of rushed through.
#include "platform/sdl/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using Clock = FramePacer::Clock;
using std::chrono::nanoseconds;
constexpr std::int64_t second = 1000000000;

Clock::time_point At(std::int64_t ns)
{
    return Clock::time_point(nanoseconds(ns));
}

std::int64_t Ns(Clock::time_point t)
{
    return t.time_since_epoch().count();
}

}  // namespace

TEST(FramePacer, TicksStayOnTheScheduleForAnHour)
{
    FramePacer pacer;
    const std::int64_t start = 5 * second;
    pacer.Start(At(start));
    std::int64_t tick = 0;
    for (std::int64_t frame = 1; frame <= 60 * 3600; ++frame) {
        // Each frame works a varying few milliseconds, then waits for its tick.
        const std::int64_t now = (frame == 1 ? start : tick) + (frame % 7) * 1000000;
        tick = Ns(pacer.NextTick(At(now)));
        ASSERT_EQ(tick, start + frame * second / 60) << "frame " << frame;
    }
}

TEST(FramePacer, LateFrameReturnsAtOnceAndTheNextCatchesUp)
{
    FramePacer pacer;
    pacer.Start(At(0));
    EXPECT_EQ(Ns(pacer.NextTick(At(1000000))), second / 60);
    // Ten milliseconds past the second tick: no wait, and the third tick stays where it was.
    const std::int64_t late = 2 * second / 60 + 10000000;
    EXPECT_LE(Ns(pacer.NextTick(At(late))), late);
    EXPECT_EQ(Ns(pacer.NextTick(At(late + 1000000))), 3 * second / 60);
}

TEST(FramePacer, LongStallStartsAFreshScheduleWithoutABurst)
{
    FramePacer pacer;
    pacer.Start(At(0));
    pacer.NextTick(At(0));
    const std::int64_t stalled = 2 * second;
    EXPECT_EQ(Ns(pacer.NextTick(At(stalled))), stalled);
    // The next frames come one period apart again, not back to back.
    EXPECT_EQ(Ns(pacer.NextTick(At(stalled + 1000000))), stalled + second / 60);
    EXPECT_EQ(Ns(pacer.NextTick(At(stalled + second / 60 + 1000000))), stalled + 2 * second / 60);
}

TEST(FramePacer, VsyncThatDoesNotWaitIsNoticed)
{
    FramePacer pacer;
    pacer.Start(At(0));
    pacer.SetVsync(true);
    std::int64_t now = 0;
    for (int i = 0; i < 200; ++i) {
        now += 2000000;   // swaps coming back after 2 ms
        EXPECT_EQ(Ns(pacer.NextTick(At(now))), now);
    }
    EXPECT_TRUE(pacer.VsyncIneffective());

    FramePacer real;
    real.Start(At(0));
    real.SetVsync(true);
    now = 0;
    for (int i = 0; i < 200; ++i) real.NextTick(At(now += second / 60));
    EXPECT_FALSE(real.VsyncIneffective());
}
