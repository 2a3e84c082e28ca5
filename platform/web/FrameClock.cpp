#include "platform/web/FrameClock.h"

void FrameClock::Pace(Page& page)
{
    double now = page.Now();
    if (!started) {
        started = true;
        due = now;
        resumed = now;
    }
    lastWorkMs = now - resumed;
    if (now >= due - earlyMs) {
        page.WaitFor(Wait::Task);
    } else {
        do {
            page.WaitFor(Wait::AnimationFrame);
            now = page.Now();
        } while (now < due - earlyMs);
    }
    now = page.Now();
    // This wait was to end at due; the next one ends a frame later.
    due = now - due > catchUpLimitMs ? now + frameMs : due + frameMs;
    resumed = now;
}
