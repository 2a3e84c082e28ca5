// velorin-sim with input records: --replay takes the seed and the progress
// file from the header, any record's loading length lines its frames up, and a
// record made by another version is run with a warning.
#include "GameVersion.h"
#include "support/SimulatorRun.h"
#include "support/TestWorld.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/Simulation.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Checks replay at three depths: SimOptions::Parse alone, RunSimulation called in this process,
// and the built program with its exit status and standard error. The parser cases come from a
// table and run no game. The others write game.rec into a work folder, run it, and read the result
// from the trace, the progress file or the messages. Parameterized tests take one table row each,
// so a new case there is a new row.
struct ReplayOptionsCase {
    const char* name;
    const char* arguments;
    const char* error;       // null: accepted
    // This and the two fields below are compared only for accepted rows, so the refused rows leave
    // them at their defaults.
    bool replay = false;
    const char* inputFile = "";
    bool seedGiven = false;
};

const ReplayOptionsCase replayOptionsCases[] = {
    {"Replay", "--replay game.rec", nullptr, true, "game.rec"},
    {"ReplayWithItsOwnSeed", "--seed 4 --replay game.rec", nullptr, true, "game.rec", true},
    {"InputIsNoReplay", "--input game.rec", nullptr, false, "game.rec"},
    {"ReplayAndInput", "--replay a.rec --input b.txt", "give one of --input and --replay, once"},
    {"InputAndReplay", "--input a.txt --no-data --replay b.rec", "give one of --input and --replay, once"},
    {"AutoplayTakesNoReplay", "--autoplay --replay a.rec", "--autoplay makes its own input and takes no --replay"},
    {"ReplayNeedsAValue", "--replay", "option --replay needs a value"},
};

class ReplayOptions : public ::testing::TestWithParam<ReplayOptionsCase> {};

TEST_P(ReplayOptions, ParseOrRefuse)
{
    const ReplayOptionsCase& c = GetParam();
    std::vector<std::string> arguments;
    std::istringstream words(c.arguments);
    // Splits on white space alone, with no shell quoting, so a row cannot hold an argument that
    // contains a space.
    for (std::string word; words >> word;) arguments.push_back(word);
    std::string error;
    const auto options = SimOptions::Parse(arguments, error);
    if (c.error) {
        EXPECT_FALSE(options) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        return;
    }
    // Stops here on a refusal, since the checks below dereference the optional.
    ASSERT_TRUE(options) << c.name << ": " << error;
    EXPECT_EQ(options->replay, c.replay) << c.name;
    EXPECT_EQ(options->inputFile, c.inputFile) << c.name;
    EXPECT_EQ(options->seedGiven, c.seedGiven) << c.name;
}

// GoogleTest builds the test names from these, so each row needs its own name made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Arguments, ReplayOptions, ::testing::ValuesIn(replayOptionsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A record of a run whose loading screen took 200 frames, on seed 9, that
// started from stage 2 and quit at the title.
constexpr const char* record =
    "# version: 1.0.0\n# seed: 9\n# progress: \"512\"\n# loading: 200\n"
    "260-270 Esc\n";

// The newline that ends the trace adds no empty last element, so size() is the number of trace
// lines and back() is the last of them.
std::vector<std::string> TraceLines(const std::string& trace)
{
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(SimulatorReplay, TakesTheSeedAndProgressFileFromTheHeaderAndItsLoadingLength)
{
    ScopedWorkDir dir(GameDataFolder());
    WriteFileText("game.rec", record);
    // Differs from the header's 512 on purpose: a start on stage 2 can then only come from the
    // header.
    WriteFileText(ProgressFileName, "0");
    SimOptions options;
    options.inputFile = "game.rec";
    options.replay = true;
    std::ostringstream trace;
    const SimResult result = RunSimulation(options, &trace);
    ASSERT_EQ(result.status, 0) << result.error;
    // The record says version 1.0.0, and another version would bring a warning, so the record must
    // follow when GameVersion changes. The front() call is evaluated only when the check fails,
    // which means there is a warning to show.
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    const std::vector<std::string> lines = TraceLines(trace.str());
    ASSERT_GT(lines.size(), 3u);
    // The loading screen took the record's 200 frames: the title is created on the next.
    EXPECT_EQ(NumberAfter(lines[0], "frame"), 201);
    EXPECT_EQ(NumberAfter(lines[0], "scene"), 1);
    EXPECT_EQ(NumberAfter(lines[1], "startStage"), 2);
    // Esc on frame 260 quits from the title, and the stage reached is kept.
    EXPECT_NE(lines.back().find("\"exit\":true"), std::string::npos);
    EXPECT_EQ(ReadFileText(ProgressFileName), "512");

    // The same run again from the seed: RandomInclusive starts the same.
    std::ostringstream again;
    // The progress file now holds 512 and not the 0 of the first run. The traces still agree
    // because the header sets the progress again.
    ASSERT_EQ(RunSimulation(options, &again).status, 0);
    EXPECT_EQ(again.str(), trace.str());
}

TEST(SimulatorReplay, InputKeepsItsOwnSeedAndProgressButLinesUpTheLoading)
{
    ScopedWorkDir dir(GameDataFolder());
    WriteFileText("game.rec", record);
    SimOptions options;
    options.inputFile = "game.rec";
    options.frames = 203;   // --frames as short as the record's loading screen would cut it
    std::ostringstream trace;
    ASSERT_EQ(RunSimulation(options, &trace).status, 0);
    const std::vector<std::string> lines = TraceLines(trace.str());
    // The limit of 203 gives 203 trace lines although the first is numbered 201, so the 200
    // loading frames are not taken out of it.
    ASSERT_EQ(lines.size(), 203u);
    EXPECT_EQ(NumberAfter(lines[0], "frame"), 201);
    // No progress file was written here, so stage 0 and progressFound false show that the header's
    // 512 was passed over.
    EXPECT_EQ(NumberAfter(lines[1], "startStage"), 0);
    EXPECT_NE(lines[1].find("\"progressFound\":false"), std::string::npos);
}

TEST(SimulatorReplay, ARecordWithNoProgressFileRemovesOne)
{
    ScopedWorkDir dir(GameDataFolder());
    WriteFileText("game.rec", "# seed: 9\n# progress: none\n# loading: 146\n");
    // Without this file progressFound would be false anyway, and the test would prove nothing.
    WriteFileText(ProgressFileName, "1024");
    SimOptions options;
    options.inputFile = "game.rec";
    options.replay = true;
    // Two frames are enough, because the progress fields stand on the second trace line, the one
    // read as lines[1] above.
    options.frames = 2;
    std::ostringstream trace;
    ASSERT_EQ(RunSimulation(options, &trace).status, 0);
    EXPECT_NE(trace.str().find("\"progressFound\":false"), std::string::npos);
}

struct WarningCase {
    const char* name;
    // The whole of game.rec: these records hold no input lines.
    const char* header;
    // Written without the program's prefix and newline, which the test adds. An @ stands for
    // GameVersion; only the first one is replaced.
    const char* warning;
};

class SimulatorReplayWarnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(SimulatorReplayWarnings, AreOneLineOnStandardError)
{
    const WarningCase& c = GetParam();
    ScopedWorkDir dir(GameDataFolder());
    WriteFileText("game.rec", c.header);
    // Frames enough for the records' loading screens, which --frames would cut.
    const SimulatorRun run = RunSimulatorProgram("--replay game.rec --frames 150");
    // A warning does not change the exit status.
    EXPECT_EQ(run.status, 0) << c.name;
    std::string warning = c.warning;
    if (const std::size_t at = warning.find('@'); at != std::string::npos) warning.replace(at, 1, GameVersion);
    // Compares all of standard error, so a row that causes a second warning fails.
    EXPECT_EQ(run.err, "velorin-sim: warning: " + warning + "\n") << c.name;
}

// Each header gives cause for one warning only. The rows about loading name a seed, and the others
// use 146 loading frames, which is above the 86 the screen takes at least and below the limit of
// 150. A record of 40 falls under the 86, and one of 1000000 is cut at 150. Leaving out the
// version or progress line brings no warning.
const WarningCase warningCases[] = {
    {"AnotherVersion", "# version: 0.9.1\n# seed: 2\n# loading: 146\n",
     "the record was made by Velorin 0.9.1, this is @: it may not replay the same"},
    {"NoSeed", "# loading: 146\n", "the record names no seed: seed 1"},
    {"LoadingShorterThanTheFade", "# seed: 2\n# loading: 40\n",
     "the loading screen took 86 frames, the record's 40: the frames after it do not line up"},
    {"LoadingNeverFilledIn", "# seed: 2\n# loading: unknown\n",
     "the record does not say how long its loading screen took (loading: unknown): the frames after it may not "
     "line up"},
    {"LoadingLongerThanTheRun", "# seed: 2\n# loading: 1000000\n",
     "the record's loading screen of 1000000 frames is longer than --frames 150: it took 150 here, so the frames "
     "after it do not line up"},
};

INSTANTIATE_TEST_SUITE_P(Records, SimulatorReplayWarnings, ::testing::ValuesIn(warningCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatorReplay, ABrokenHeaderIsRefused)
{
    ScopedWorkDir dir(GameDataFolder());
    // The input line is valid, so the seed alone causes the refusal.
    WriteFileText("game.rec", "# seed: many\n10 Enter\n");
    const SimulatorRun run = RunSimulatorProgram("--replay game.rec");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "velorin-sim: record header: bad seed 'many'\n");
}

}  // namespace
