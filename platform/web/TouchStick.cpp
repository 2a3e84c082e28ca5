#include "platform/web/TouchStick.h"

#include "platform/StickReading.h"

#include <cmath>

void TouchStick(double dx, double dy, double shorterSide, int* x, int* y)
{
    *x = 0;
    *y = 0;
    // A page that reports nonsense (no canvas to measure, a drag of NaN) gives no stick.
    if (!(shorterSide > 0.0) || !std::isfinite(shorterSide) || !std::isfinite(dx) || !std::isfinite(dy)) return;
    const double rim = touchFullDragShare * shorterSide;
    double fx = dx / rim;
    double fy = dy / rim;
    // A drag past the rim keeps its direction: the knob stays on the rim.
    const double length = std::hypot(fx, fy);
    if (length > 1.0) {
        fx /= length;
        fy /= length;
    }
    ReadStick(fx, fy, x, y);
}

bool IsTap(double durationMs, double farthest, double shorterSide)
{
    if (!(shorterSide > 0.0) || !std::isfinite(shorterSide)) return false;
    return durationMs >= 0.0 && durationMs < tapLongestMs && farthest >= 0.0 &&
           farthest < tapFarthestShare * shorterSide;
}
