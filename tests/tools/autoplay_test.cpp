// velorin-sim --autoplay over the real artwork: the automatic player clears all
// thirty stages, a free-play attempt, and ends the game at the staff screen;
// the script it records replays to the very same trace, and the whole game's
// best it keeps holds when checked. Also a run over two
// stages from Continue, and a run cut short, which must fail loudly.
#include "core/SceneNumbers.h"
#include "support/SimulatorRun.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>


namespace {

namespace fs = std::filesystem;

constexpr int seed = 11;

// What a trace shows of the outcomes: the stages whose goal was reached in
// play, the free-play goals reached, the first stage played, and its end.
struct TraceSummary {
    std::set<int> stagesCleared;
    int freePlayClears = 0;
    int firstStagePlayed = -1;
    bool ended = false;
};

TraceSummary Summarise(const std::string& trace)
{
    TraceSummary summary;
    std::istringstream lines(trace);
    long lastGoal = 0;
    for (std::string line; std::getline(lines, line);) {
        const long scene = NumberAfter(line, "scene");
        const std::size_t goal = line.find("\"goal\":{");
        const long goalState = goal == std::string::npos ? 0 : NumberAfter(line, "state", goal);
        if (scene == playScene && summary.firstStagePlayed < 0) summary.firstStagePlayed = NumberAfter(line, "stage");
        // A goal turning Cleared (4). On the frame the clear fade ends the
        // piece, still on the goal, clears the reset goal once more: that is
        // no new clear.
        if (goalState == 4 && lastGoal != 4) {
            if (scene == playScene) summary.stagesCleared.insert(static_cast<int>(NumberAfter(line, "stage")));
            if (scene == freePlayScene) ++summary.freePlayClears;
        }
        lastGoal = goalState;
        summary.ended = line.find("\"exit\":true") != std::string::npos;
    }
    return summary;
}

std::set<int> Stages(int first, int last)
{
    std::set<int> stages;
    for (int stage = first; stage <= last; ++stage) stages.insert(stage);
    return stages;
}

class Autoplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(GameDataFolder())) << "autoplay runs on the game's own data/";
    }

    ScopedWorkDir dir{GameDataFolder()};
};

TEST_F(Autoplay, ClearsEveryStageAndFreePlayAndTheRecordReplaysTheSameTrace)
{
    const SimulatorRun autoplay = RunSimulatorProgram("--autoplay --dir . --seed " + std::to_string(seed) + " --record record.txt --trace auto.txt");
    ASSERT_EQ(autoplay.status, 0) << autoplay.out << autoplay.err;

    // One line per stage, in order, then free play and the total.
    std::istringstream out(autoplay.out);
    std::vector<std::string> stageLines;
    for (std::string line; std::getline(out, line);)
        if (line.rfind("stage ", 0) == 0) stageLines.push_back(line);
    ASSERT_EQ(stageLines.size(), 30u) << autoplay.out;
    for (int stage = 0; stage < 30; ++stage) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "stage %2d: cleared, ", stage);
        EXPECT_EQ(stageLines[stage].rfind(expected, 0), 0u) << stageLines[stage];
    }
    EXPECT_NE(autoplay.out.find("total: 30 of 30 stages cleared"), std::string::npos) << autoplay.out;
    EXPECT_NE(autoplay.out.find("free play: 1 attempt cleared; the game ended at the staff screen"), std::string::npos)
        << autoplay.out;
    // Quitting at the title after the last stage saves stage 0 (play wrapped round).
    EXPECT_EQ(ReadFileText(ProgressFileName), "0");

    // The trace shows every clear, and the game ending by itself.
    const std::string trace = ReadFileText("auto.txt");
    const TraceSummary summary = Summarise(trace);
    EXPECT_EQ(summary.stagesCleared, Stages(0, 29));
    EXPECT_GE(summary.freePlayClears, 1);
    EXPECT_TRUE(summary.ended);

    // The recorded script, replayed with the same seed (and the same progress
    // file, which the run left as it found it), gives the same trace.
    const SimulatorRun replay = RunSimulatorProgram("--input record.txt --seed " + std::to_string(seed) + " --trace replay.txt");
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_TRUE(ReadFileText("replay.txt") == trace) << "the replay's trace differs from the autoplay's";

    // The run kept its whole game as the player's best, with the run's record,
    // and the record replays to the very same time.
    ASSERT_NE(ReadFileText("Records.txt").find("\nbest game "), std::string::npos);
    const SimulatorRun check = RunSimulatorProgram("--check-records Records.txt");
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out.rfind("whole game: holds (", 0), 0u) << check.out;
    EXPECT_NE(check.out.find("\n1 of 1 bests hold\n"), std::string::npos) << check.out;
}

TEST_F(Autoplay, ContinuesFromTheProgressFileItWritesAndSavesTheNextStage)
{
    const SimulatorRun autoplay = RunSimulatorProgram("--autoplay --dir . --stages 3-4 --seed 2 --record record.txt --trace auto.txt");
    ASSERT_EQ(autoplay.status, 0) << autoplay.out << autoplay.err;
    EXPECT_EQ(autoplay.out.rfind("stage  3: cleared, ", 0), 0u) << autoplay.out;
    EXPECT_NE(autoplay.out.find("\nstage  4: cleared, "), std::string::npos) << autoplay.out;
    EXPECT_EQ(autoplay.out.find("stage  5"), std::string::npos) << autoplay.out;
    EXPECT_NE(autoplay.out.find("total: 2 of 2 stages cleared"), std::string::npos) << autoplay.out;

    const TraceSummary summary = Summarise(ReadFileText("auto.txt"));
    EXPECT_EQ(summary.firstStagePlayed, 3);
    EXPECT_EQ(summary.stagesCleared, Stages(3, 4));
    EXPECT_TRUE(summary.ended);
    EXPECT_EQ(ReadFileText(ProgressFileName), "1280");   // stage 5, quit from play
}

TEST_F(Autoplay, RunCutShortFailsWithStatusOneAndSaysWhy)
{
    const SimulatorRun autoplay = RunSimulatorProgram("--autoplay --frames 600");
    EXPECT_EQ(autoplay.status, 1);
    EXPECT_EQ(autoplay.err, "velorin-sim: the run stopped after 600 frames (--frames) before the game ended\n");
    EXPECT_NE(autoplay.out.find("total: 0 of 30 stages cleared"), std::string::npos) << autoplay.out;
}

}  // namespace
