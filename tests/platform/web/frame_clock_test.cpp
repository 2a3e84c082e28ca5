// The page's frame clock: 60 frames a second on displays of any refresh rate,
// a return to the browser on every frame, and a fresh count after a stall.
#include "platform/web/FrameClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A page whose animation frames come at a display's refresh rate, whose task
// queue returns at once, and whose game takes workMs to make a frame.
class FakePage : public FrameClock::Page {
public:
    FakePage(double refreshHz, double workMs) : period(1000.0 / refreshHz), work(workMs) {}

    double Now() override { return now; }
    void WaitFor(FrameClock::Wait wait) override
    {
        ++waits;
        if (wait == FrameClock::Wait::Task) {
            ++taskWaits;
            now += 0.05;
            return;
        }
        // The next vertical blank: counted, so rounding never leaves the clock where it was.
        while (blank * period <= now) ++blank;
        now = blank * period;
    }
    // One frame of the game, then its pace.
    void Frame(FrameClock& clock)
    {
        now += work;
        const int before = waits;
        clock.Pace(*this);
        ASSERT_GT(waits, before) << "every frame returns to the browser";
    }

    double now = 1000.0;
    long long blank = 0;
    double period;
    double work;
    int waits = 0;
    int taskWaits = 0;
};

struct DisplayCase {
    const char* name;
    double refreshHz;
    double workMs;
};

class Displays : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(Displays, SixtyFramesASecond)
{
    const DisplayCase& c = GetParam();
    FakePage page(c.refreshHz, c.workMs);
    FrameClock clock;
    page.Frame(clock);
    const double start = page.now;
    constexpr int frames = 600;
    for (int i = 0; i < frames; ++i) page.Frame(clock);
    const double seconds = (page.now - start) / 1000.0;
    EXPECT_NEAR(seconds, 10.0, 0.05) << c.name;
}

const DisplayCase displayCases[] = {
    {"At60Hz", 60.0, 3.0},
    {"At59_94Hz", 59.94, 3.0},
    {"At75Hz", 75.0, 3.0},
    {"At120Hz", 120.0, 3.0},
    {"At144Hz", 144.0, 3.0},
    {"At240Hz", 240.0, 1.0},
    {"At30HzCatchingUp", 30.0, 3.0},
    {"At60HzSlowFrames", 60.0, 14.0},
};

INSTANTIATE_TEST_SUITE_P(FrameClock, Displays, ::testing::ValuesIn(displayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameClock, ShowsEveryFrameOnASixtyHertzDisplay)
{
    FakePage page(60.0, 3.0);
    FrameClock clock;
    for (int i = 0; i < 10; ++i) page.Frame(clock);
    const int taskWaitsBefore = page.taskWaits;
    const double start = page.now;
    for (int i = 0; i < 120; ++i) page.Frame(clock);
    // Each frame waits for exactly one animation frame: none is skipped, none doubled.
    EXPECT_EQ(page.taskWaits, taskWaitsBefore);
    EXPECT_NEAR(page.now - start, 120 * page.period, 0.5);
}

TEST(FrameClock, CountsAfreshAfterAStall)
{
    FakePage page(60.0, 3.0);
    FrameClock clock;
    for (int i = 0; i < 10; ++i) page.Frame(clock);
    page.now += 2000.0;   // a hidden tab: no animation frames for two seconds
    page.Frame(clock);
    const int taskWaitsAfterStall = page.taskWaits;
    for (int i = 0; i < 10; ++i) page.Frame(clock);
    // No race to make up 120 lost frames: at most one more frame runs without waiting.
    EXPECT_LE(page.taskWaits - taskWaitsAfterStall, 1);
    EXPECT_GT(clock.Due(), page.now - FrameClock::frameMs);
}

}  // namespace
