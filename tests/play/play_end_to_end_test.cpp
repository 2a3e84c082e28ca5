// Stage 0 played through the simulator with nothing but an input script: the
// real entry, loading, title and rule screen, then the stroke. A first run
// presses Enter every other frame to learn on which frame play begins; the
// second run repeats those presses up to there (the run is a pure function of
// seed, script and files, so it reaches play on the same frame) and then
// draws the rail round stage 0's obstacle.
#include "core/SceneNumbers.h"
#include "support/SimulatorRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The values of one trace line this test reads.
struct TraceLine {
    long frame = 0;
    int scene = 0;
    int stage = 0;
    int playAlpha = 0;
    std::string sounds;
};

class PlayEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("velorin-play-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The artwork, when it is there; without it every load fails and the
        // game runs the same rules silently and invisibly.
        const fs::path data = fs::path(VELORIN_SOURCE_DIR) / "data";
        if (fs::exists(data)) fs::create_directory_symlink(data, dir / "data");
    }

    void TearDown() override { fs::remove_all(dir); }

    std::vector<TraceLine> Run(const std::string& script, long frames)
    {
        std::ofstream(dir / "input.txt") << script;
        const std::string command = std::string("\"") + VELORIN_SIM + "\" --dir \"" + dir.string() +
                                    "\" --seed 1 --frames " + std::to_string(frames) +
                                    " --input \"" + (dir / "input.txt").string() + "\" --trace \"" +
                                    (dir / "trace.txt").string() + "\"";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<TraceLine> lines;
        std::ifstream trace(dir / "trace.txt");
        for (std::string line; std::getline(trace, line);) {
            lines.push_back({NumberAfter(line, "frame"), static_cast<int>(NumberAfter(line, "scene")),
                             static_cast<int>(NumberAfter(line, "stage")),
                             static_cast<int>(NumberAfter(line, "playAlpha")), ListAfter(line, "sounds")});
        }
        return lines;
    }

    // Enter pressed on every other frame up to `last`: the title's menu and the rule screen.
    static std::string MenuPresses(long last)
    {
        std::ostringstream script;
        for (long frame = 2; frame <= last; frame += 2) script << frame << " Enter\n";
        return script.str();
    }

    // The frame of the clock on which the play scene first runs a frame of play.
    long FirstPlayFrame()
    {
        const std::vector<TraceLine> lines = Run(MenuPresses(1200), 1400);
        for (const TraceLine& line : lines) {
            // The trace line after the create frame (clock F - 1) shows scene 6;
            // clock F builds the stage and clock F + 1 plays.
            if (line.scene == playScene) return line.frame + 1;
        }
        ADD_FAILURE() << "the play scene was never reached";
        return 0;
    }

    // A stroke from the start up to y 249, right, and down-right into the goal
    // zone, passing well clear of the obstacle at the origin; then confirm.
    // Returns the frame after the last rule.
    static long RoundStroke(std::ostringstream& script, long start)
    {
        script << start << "-" << start + 82 << " Stick:0,-1000\n";              // y 249
        script << start + 83 << "-" << start + 296 << " Stick:1000,0\n";         // x 242
        script << start + 297 << "-" << start + 368 << " Stick:1000,1000\n";     // arrives on the 70th
        script << start + 372 << "-" << start + 374 << " Enter\n";
        return start + 375;
    }

    // The first frame on stage 1 after stage 0 was played from `play` with the
    // stroke's rules ending at `end`; the screen must stay full (no failure
    // fade) until the piece has had the time to arrive.
    static long ClearedWithoutFailure(const std::vector<TraceLine>& lines, long play, long end)
    {
        long cleared = 0;
        for (const TraceLine& line : lines) {
            if (line.frame <= play) continue;
            EXPECT_EQ(line.scene, playScene) << "frame " << line.frame;
            if (line.stage != 0 && !cleared) cleared = line.frame;
            if (!cleared && line.frame < end + 300 && line.playAlpha != 255) {
                ADD_FAILURE() << "failure fade on frame " << line.frame;
                return 0;
            }
        }
        return cleared;
    }

    // The same way round with the arrow keys, each key overlapping the next by
    // a frame as a player's fingers roll: Right, Up, Left, then straight back
    // to Right (a frame with only Left and Right down), and Down with Right into
    // the goal zone; then confirm. Returns the frame after the last rule.
    static long RolloverStroke(std::ostringstream& script, long start)
    {
        script << start << "-" << start + 29 << " Right\n";                // x -310, y 3 on the overlap
        script << start + 29 << "-" << start + 112 << " Up\n";             // y 252
        script << start + 112 << "-" << start + 122 << " Left\n";          // x -340
        script << start + 122 << "-" << start + 386 << " Right\n";         // x 236, then down-right
        script << start + 314 << "-" << start + 386 << " Down\n";          // arrives on the 71st: (449, 39)
        script << start + 388 << "-" << start + 390 << " Enter\n";
        return start + 391;
    }

    fs::path dir;
};

TEST_F(PlayEndToEnd, StrokeRoundTheObstacleClearsStageZero)
{
    const long play = FirstPlayFrame();
    ASSERT_GT(play, 0);
    std::ostringstream script;
    script << MenuPresses(play - 2);
    const long end = RoundStroke(script, play + 5);
    // The ride (one piece a frame), the 85-frame fade and the next build.
    const std::vector<TraceLine> lines = Run(script.str(), end + 367 + 85 + 20);

    EXPECT_GT(ClearedWithoutFailure(lines, play, end), end + 85);
    const bool clearSound = std::any_of(lines.begin(), lines.end(), [](const TraceLine& line) {
        return line.sounds.find("Clear.mp3") != std::string::npos;
    });
    if (fs::exists(dir / "data" / "Clear.mp3")) {
        EXPECT_TRUE(clearSound);
    }
    EXPECT_EQ(lines.back().stage, 1);
    EXPECT_EQ(lines.back().playAlpha, 255);
}

TEST_F(PlayEndToEnd, ArrowKeyStrokeRollingFromKeyToKeyClearsStageZero)
{
    const long play = FirstPlayFrame();
    ASSERT_GT(play, 0);
    std::ostringstream script;
    script << MenuPresses(play - 2);
    const long end = RolloverStroke(script, play + 5);
    const std::vector<TraceLine> lines = Run(script.str(), end + 400 + 85 + 20);

    // A rollover is no release: stage 0 is cleared at the first try.
    EXPECT_GT(ClearedWithoutFailure(lines, play, end), end + 85);
    EXPECT_EQ(lines.back().stage, 1);
}

TEST_F(PlayEndToEnd, LettingGoFailsStageZeroWhichIsBuiltAgainAndThenCleared)
{
    const long play = FirstPlayFrame();
    ASSERT_GT(play, 0);
    std::ostringstream script;
    script << MenuPresses(play - 2);
    const long letGo = play + 35;
    script << play + 5 << "-" << letGo - 1 << " Stick:0,-1000\n";   // then nothing: released
    const long retry = letGo + 100;
    const long end = RoundStroke(script, retry);
    const std::vector<TraceLine> lines = Run(script.str(), end + 367 + 85 + 20);

    long rebuilt = 0;
    long cleared = 0;
    int lowestAlpha = 255;
    for (const TraceLine& line : lines) {
        if (line.frame <= letGo) continue;
        ASSERT_EQ(line.scene, playScene) << "frame " << line.frame;
        if (line.frame < retry) {
            ASSERT_EQ(line.stage, 0) << "a failure keeps the stage";
            lowestAlpha = std::min(lowestAlpha, line.playAlpha);
            if (!rebuilt && lowestAlpha <= 0 && line.playAlpha == 255) rebuilt = line.frame;
        } else if (line.stage == 1 && !cleared) {
            cleared = line.frame;
        }
    }
    EXPECT_LE(lowestAlpha, 0);
    // Released on clock letGo, which fails the stage; the fade runs on clocks
    // letGo + 1 .. letGo + 85 and clock letGo + 86 builds, traced as frame letGo + 87.
    EXPECT_EQ(rebuilt, letGo + 87);
    EXPECT_GT(cleared, end);
    EXPECT_EQ(lines.back().stage, 1);
}

}  // namespace
