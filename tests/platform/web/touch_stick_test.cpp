// A finger read as pad 1's stick and confirm button: drags to stick values
// (the shared dead zone, the cap at the rim, the direction kept), and which
// touches are taps. The canvas's shorter side is 400 pixels, so the rim is a
// drag of 48 and a tap strays less than 8.
#include "platform/web/TouchStick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double side = 400.0;

struct DragCase {
    const char* name;
    double dx, dy;
    double shorterSide;
    int x, y;
};

TEST(TouchStick, DragsReadAsThePadsStick)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DragCase cases[] = {
        {"NoDrag", 0, 0, side, 0, 0},
        {"InsideTheDeadZone", 11, 0, side, 0, 0},
        {"DeadZoneIsRoundNotSquare", 8, 8, side, 0, 0},
        {"JustPastTheDeadZone", 0, 12, side, 0, 14},
        // The pad's stick at half way reads 343, at 0.7 up -606: a drag as far reads the same.
        {"HalfWayRight", 24, 0, side, 343, 0},
        {"SevenTenthsUp", 0, -33.6, side, 0, -606},
        {"OnTheRimLeft", -48, 0, side, -1000, 0},
        {"PastTheRimIsCapped", 0, 480, side, 0, 1000},
        {"DiagonalOnTheRim", 33.94, -33.94, side, 707, -707},
        // Twice as far right as down, well past the rim: still twice as far right.
        {"PastTheRimKeepsItsDirection", 96, 48, side, 894, 447},
        {"ScalesWithTheCanvas", 60, 0, 1000, 343, 0},
        {"NoCanvasNoStick", 48, 0, 0, 0, 0},
        {"NonsenseDragNoStick", nan, 10, side, 0, 0},
        {"InfiniteDragNoStick", std::numeric_limits<double>::infinity(), 0, side, 0, 0},
    };
    for (const DragCase& c : cases) {
        int x = -1, y = -1;
        TouchStick(c.dx, c.dy, c.shorterSide, &x, &y);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
    }
}

struct TapCase {
    const char* name;
    double durationMs, farthest, shorterSide;
    bool tap;
};

TEST(TouchStick, ShortStillTouchesAreTaps)
{
    const TapCase cases[] = {
        {"QuickAndStill", 80, 0, side, true},
        {"JustUnderBothLimits", 249, 7.9, side, true},
        {"TooLong", 250, 0, side, false},
        {"MovedTooFar", 80, 8, side, false},
        {"AStrokeIsNoTap", 2000, 120, side, false},
        {"FarIsRelativeToTheCanvas", 80, 15, 1000, true},
        {"ClockRanBackwards", -1, 0, side, false},
        {"NoCanvas", 80, 0, 0, false},
    };
    for (const TapCase& c : cases) EXPECT_EQ(IsTap(c.durationMs, c.farthest, c.shorterSide), c.tap) << c.name;
}

// A tap never moves the stick: the farthest a tap may stray lies inside the dead zone.
TEST(TouchStick, ATapStaysInsideTheDeadZone)
{
    for (double angle = 0.0; angle < 6.3; angle += 0.1) {
        const double reach = tapFarthestShare * side - 0.01;
        int x = -1, y = -1;
        TouchStick(reach * std::cos(angle), reach * std::sin(angle), side, &x, &y);
        EXPECT_EQ(x, 0) << angle;
        EXPECT_EQ(y, 0) << angle;
    }
}

}  // namespace
