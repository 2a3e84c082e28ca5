/*
 * Turns each frame into luminance and red levels, feeds them to two counters and keeps the highest
 * counts for the run and for each screen name. Showing sets the name under which later Add calls
 * file their frames. One mutex guards both, and the getters that take it return copies.
 */
#include "tools/flashes/ScreenFlashes.h"

#include "platform/sdl/SdlTestAccess.h"
#include "tools/flashes/FrameLevels.h"

#include <algorithm>

namespace {

constexpr int fieldStride = 8;   // fields are looked at every 8 pixels each way

// Red flashes have no darker limit: only the red measure's step counts.
constexpr FlashRule redRule{redFlashStep, 1e9f};

}  // namespace

// The counters are built from the field member, so field must stay declared before them. Adding 1
// rounds the width to the nearest third: 1280 gives 427, not 426.
ScreenFlashes::ScreenFlashes(int width, int height)
    : width(width), height(height), field{(width + 1) / 3, height / 3, fieldStride},
      general(width, height, field, FlashRule{}), red(width, height, field, redRule)
{
}

void ScreenFlashes::Showing(const std::string& name)
{
    std::lock_guard lock(mutex);
    showing = name;
}

// Call with mutex held; the reference lasts only until another screen is appended.
ScreenFlashes::Screen& ScreenFlashes::Current()
{
    const auto found = std::find_if(screens.begin(), screens.end(), [&](const Screen& s) { return s.name == showing; });
    if (found != screens.end()) return *found;
    screens.push_back(Screen{showing});
    return screens.back();
}

void ScreenFlashes::Add(const FramePixels& frame)
{
    std::lock_guard lock(mutex);
    if (frame.width != width || frame.height != height) {
        ++skipped;
        return;
    }
    const FrameLevels levels = FrameLevels::Of(frame.rgba);
    const int generalInRun = general.Add(levels.luminance);
    const int redInRun = red.Add(levels.red);
    ++run.frames;
    // Compared before mostGeneral is raised, so a tie keeps the earlier screen.
    if (generalInRun > run.mostGeneral) run.screenOfMost = showing;
    run.mostGeneral = std::max(run.mostGeneral, generalInRun);
    run.mostRed = std::max(run.mostRed, redInRun);

    // Screens A, A, B, A give 1, 2, 1, 1: coming back restarts the count, though A's totals carry
    // on.
    onScreen = showing == measured ? onScreen + 1 : 1;
    measured = showing;
    const int generalCount = general.MostFlashes(onScreen);
    const int redCount = red.MostFlashes(onScreen);
    Screen& screen = Current();
    ++screen.frames;
    if (generalCount > screen.mostGeneral) screen.firstFrameOfMost = run.frames;
    screen.mostGeneral = std::max(screen.mostGeneral, generalCount);
    screen.mostRed = std::max(screen.mostRed, redCount);
}

std::vector<ScreenFlashes::Screen> ScreenFlashes::Screens() const
{
    std::lock_guard lock(mutex);
    return screens;
}

ScreenFlashes::Run ScreenFlashes::WholeRun() const
{
    std::lock_guard lock(mutex);
    return run;
}

int ScreenFlashes::SkippedFrames() const
{
    std::lock_guard lock(mutex);
    return skipped;
}
