/*
 * Applies the dead zone to the stick's distance from the centre, not to each axis, so the
 * direction survives.
 */
#include "platform/StickReading.h"

#include <algorithm>
#include <cmath>

void ReadStick(double fx, double fy, int* x, int* y)
{
    fx = std::clamp(fx, -1.0, 1.0);
    fy = std::clamp(fy, -1.0, 1.0);
    const double length = std::hypot(fx, fy);
    if (length <= stickDeadZone) {
        *x = 0;
        *y = 0;
        return;
    }
    // At (0.6, 0) the distance becomes 0.3605 / 0.7605, so x reads 474. Corners beyond the rim
    // count as 1.
    const double scaled = std::min(1.0, (length - stickDeadZone) / (1.0 - stickDeadZone)) / length;
    *x = std::clamp(static_cast<int>(std::lround(fx * scaled * stickFullDeflection)), -stickFullDeflection,
                    stickFullDeflection);
    *y = std::clamp(static_cast<int>(std::lround(fy * scaled * stickFullDeflection)), -stickFullDeflection,
                    stickFullDeflection);
}
