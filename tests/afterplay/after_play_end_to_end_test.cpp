// The whole way after play, through the simulator in this process: a stored
// progress of stage 29 (7424 = 29 x 256) continued from the title, a stroke
// that clears stage 29, the all-stages-cleared scene with Free play chosen,
// one minute of free play with a cleared and a lost attempt, and the way back
// to the title. The title and rule screen are passed with presses placed
// relative to the frames a first run shows, so the script does not depend on
// how long loading takes; from the first frame of play on every frame is
// placed relative to it.
#include "core/SceneNumbers.h"
#include "support/SimulatorRun.h"
#include "support/TestWorld.h"
#include "tools/sim/Simulation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TraceLine {
    long frame = 0;
    int scene = 0;
    int stage = 0;
    int startStage = 0;
    int playAlpha = 0;
    int freePlayAlpha = 0;
    int timeLeft = 0;
    int musicVolume = 0;
    std::string sounds;
};

class AfterPlayEndToEnd : public ::testing::Test {
protected:
    std::vector<TraceLine> Run(const std::string& script, long frames)
    {
        WriteFileText(workDir.Path() / "input.txt", script);
        SimOptions options;
        options.dir = workDir.Path().string();
        options.inputFile = (workDir.Path() / "input.txt").string();
        options.frames = frames;
        std::ostringstream trace;
        const SimResult result = RunSimulation(options, &trace);
        EXPECT_EQ(result.status, 0) << result.error;

        std::vector<TraceLine> lines;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);) {
            TraceLine t;
            t.frame = NumberAfter(line, "frame");
            t.scene = static_cast<int>(NumberAfter(line, "scene"));
            t.stage = static_cast<int>(NumberAfter(line, "stage"));
            t.startStage = static_cast<int>(NumberAfter(line, "startStage"));
            t.playAlpha = static_cast<int>(NumberAfter(line, "playAlpha"));
            t.freePlayAlpha = static_cast<int>(NumberAfter(line, "freePlayAlpha"));
            t.timeLeft = static_cast<int>(NumberAfter(line, "timeLeft"));
            t.musicVolume = static_cast<int>(NumberAfter(line, "musicVolume"));
            t.sounds = ListAfter(line, "sounds");
            lines.push_back(t);
        }
        return lines;
    }

    // The clock of the first frame traced with the given scene, or 0.
    static long FirstFrameOf(const std::vector<TraceLine>& lines, int scene)
    {
        for (const TraceLine& line : lines)
            if (line.scene == scene) return line.frame;
        return 0;
    }

    // Continue chosen on the title (Down held, then Enter) and the rule screen
    // dismissed; `title` is the first frame traced in the title scene.
    static std::string TitleAndRules(long title)
    {
        std::ostringstream script;
        script << "# title: Continue, the stage the progress file holds\n";
        script << title + 90 << "-" << title + 100 << " Down\n";
        script << title + 110 << " Enter\n";
        return script.str();
    }

    ScopedWorkDir workDir{GameDataFolder()};
};

TEST_F(AfterPlayEndToEnd, StageTwentyNineClearedThenFreePlayThenBackToTheTitle)
{
    WriteFileText(workDir.Path() / "StageData.dat", "7424");

    // Where the title starts, then where the rule screen starts.
    const long title = FirstFrameOf(Run("", 400), 2);
    ASSERT_GT(title, 0);
    const long rules = FirstFrameOf(Run(TitleAndRules(title), title + 600), 4);
    ASSERT_GT(rules, 0);
    std::string way = TitleAndRules(title);
    way += "# rule screen\n" + std::to_string(rules + 20) + " Enter\n";
    // The trace line after the create frame shows scene 6; the next clock builds
    // stage 29 and the one after plays its first frame.
    const long created = FirstFrameOf(Run(way, rules + 400), 6);
    ASSERT_GT(created, 0);
    const long p = created + 1;

    std::ostringstream script;
    script << way;
    script << "# stage 29: straight right along y = 0 into the goal zone (277 frames), then wait\n"
              "# with the rail finished until the obstacles stand clear of it, and ride\n";
    script << p + 33 << "-" << p + 333 << " Stick:1000,0\n";
    script << p + 362 << " Enter\n";
    script << "# all stages cleared: Free play, then confirm\n";
    script << p + 733 << "-" << p + 743 << " Down\n";
    script << p + 753 << " Enter\n";
    script << "# free play: a cleared attempt, then a lost one (the stick let go)\n";
    script << p + 883 << "-" << p + 1183 << " Stick:1000,0\n";
    script << p + 1193 << " Enter\n";
    script << p + 1633 << "-" << p + 1733 << " Stick:1000,0\n";
    const std::vector<TraceLine> lines = Run(script.str(), p + 4600);
    ASSERT_FALSE(lines.empty());

    // Play: stage 29 from the stored progress, cleared without a failure.
    bool clearSound = false;
    long cleared = 0;
    for (const TraceLine& line : lines) {
        if (line.scene != 6 || line.frame <= p) continue;
        ASSERT_EQ(line.stage, 29) << "frame " << line.frame;
        if (line.sounds.find("Clear.mp3") != std::string::npos && !cleared) cleared = line.frame;
        if (!cleared) {
            ASSERT_EQ(line.playAlpha, 255) << "no failure fade; frame " << line.frame;
        }
        if (line.sounds.find("Clear.mp3") != std::string::npos) clearSound = true;
    }
    EXPECT_TRUE(clearSound);
    ASSERT_GT(cleared, p + 362);

    // The scenes in order after play.
    std::vector<int> scenes;
    for (const TraceLine& line : lines) {
        if (line.frame <= p) continue;
        if (scenes.empty() || scenes.back() != line.scene) scenes.push_back(line.scene);
    }
    EXPECT_EQ(scenes, (std::vector<int>{6, 7, 8, 9, 10, 1, 2}));

    // The cleared scene starts with its own track and ends at the confirm fade.
    const long clearScene = FirstFrameOf(lines, 8);
    EXPECT_EQ(clearScene, cleared + 86);   // the 85-frame clear fade, then the create frame
    long confirmed = 0, freePlayStart = 0;
    int freePlayLines = 0, restarts = 0, clearedAttempts = 0;
    int previousTime = 0, previousAlpha = 0;
    for (const TraceLine& line : lines) {
        if (line.frame == clearScene) {
            EXPECT_EQ(line.stage, 0);
            EXPECT_NE(line.sounds.find("3.mp3"), std::string::npos) << line.sounds;
        }
        if (line.scene == clearedScene && line.sounds.find("KeyPush.mp3") != std::string::npos) confirmed = line.frame;
        if (line.scene != 10) continue;
        ++freePlayLines;
        if (!freePlayStart) {
            freePlayStart = line.frame;
            EXPECT_EQ(line.timeLeft, 3600);
            EXPECT_EQ(line.freePlayAlpha, 255);
        } else {
            // The clock runs on through every attempt, one frame at a time.
            EXPECT_EQ(line.timeLeft, std::max(0, previousTime - 1)) << "frame " << line.frame;
            if (previousAlpha <= 0 && line.freePlayAlpha == 255) ++restarts;
        }
        if (line.sounds.find("Clear.mp3") != std::string::npos) ++clearedAttempts;
        previousTime = line.timeLeft;
        previousAlpha = line.freePlayAlpha;
    }
    ASSERT_GT(confirmed, clearScene);
    EXPECT_EQ(freePlayStart, confirmed + 84 + 1);     // the confirm frame starts the 85-frame fade, then a create frame
    EXPECT_EQ(freePlayLines, 1 + 3683);               // the create frame, then 3600 + 83 updates
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(clearedAttempts, 1);

    // Back at the title: the title track starts again and the volume is whole.
    const TraceLine& last = lines.back();
    EXPECT_EQ(last.scene, 2);
    long titleAgain = 0;
    for (const TraceLine& line : lines)
        if (line.frame > freePlayStart && line.scene == titleScene && !titleAgain) titleAgain = line.frame;
    ASSERT_GT(titleAgain, 0);
    for (const TraceLine& line : lines) {
        if (line.frame != titleAgain) continue;
        EXPECT_EQ(line.sounds, "[\"2.mp3\"]");
        EXPECT_EQ(line.musicVolume, 150);
        EXPECT_EQ(line.timeLeft, 3600);
    }
}

}  // namespace
