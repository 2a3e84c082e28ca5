// The program's entry: the platform is configured in its fixed order before
// the game starts, and shut down after it.
#include "core/GameState.h"
#include "app/ProgramEntry.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class ProgramEntry : public HeadlessTest {
protected:
    ScopedWorkDir dir{FixtureDataFolder()};
};

TEST_F(ProgramEntry, ConfiguresThePlatformInOrderThenEndsIt)
{
    int frames = 0;
    RunProgram([&] { return ++frames < 3; });
    const std::vector<std::string> expected = {
        "SetWindowedMode(1)", "SetScreenMode(1280,720,16,60)", "EnableThreadSafeGraphics(1)",
        "PlatformInit", "SetWindowTitle(Velorin)", "SetWindowIcon(102)", "SetLighting(1)",
        "SetDepthTest(1)", "SetDepthWrite(1)", "SetDrawTargetBack",
        "SetLightDirection(0.000000,0.000000,1.000000)", "PlatformEnd"};
    EXPECT_EQ(backend->SetupLog(), expected);
    EXPECT_EQ(frames, 3);
}

}  // namespace
