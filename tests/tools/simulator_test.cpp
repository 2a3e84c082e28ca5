// The simulator as a program: determinism, its exit codes and its messages.
#include "support/SimulatorRun.h"
#include "support/TestWorld.h"
#include "tools/sim/Simulation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

TEST(Simulator, SameSeedScriptAndFilesGiveTheSameTrace)
{
    ScopedWorkDir dir(GameDataFolder());
    WriteFileText("script.txt", "200-210 Enter\n400 Down\n600-700 Esc\n");
    SimOptions options;
    options.seed = 7;
    options.frames = 1500;
    options.inputFile = "script.txt";
    std::ostringstream first;
    std::ostringstream second;
    ASSERT_EQ(RunSimulation(options, &first).status, 0);
    std::filesystem::remove(ProgressFileName);
    ASSERT_EQ(RunSimulation(options, &second).status, 0);
    EXPECT_FALSE(first.str().empty());
    EXPECT_EQ(first.str(), second.str());
}

TEST(Simulator, StopsAfterTheFramesAskedForAndWritesOneLineEach)
{
    ScopedWorkDir dir(FixtureDataFolder());
    SimOptions options;
    options.frames = 25;
    std::ostringstream trace;
    const SimResult result = RunSimulation(options, &trace);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.frames, 25);
    const std::string text = trace.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
    EXPECT_EQ(text.rfind("{\"frame\":", 0), 0u);
}

struct ErrorCase {
    const char* name;
    const char* arguments;
    const char* message;
};

class SimulatorErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SimulatorErrors, ExitWithStatusTwoAndOneLine)
{
    const ErrorCase& c = GetParam();
    ScopedWorkDir scratch;
    const SimulatorRun run = RunSimulatorProgram(c.arguments);
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_EQ(run.err, std::string("velorin-sim: ") + c.message + "\n") << c.name;
    EXPECT_TRUE(run.out.empty()) << c.name;
}

const ErrorCase errorCases[] = {
    {"UnknownOption", "--speed 3", "unknown option '--speed'"},
    {"MissingValue", "--frames", "option --frames needs a value"},
    {"BadSeed", "--seed x1", "--seed needs a non-negative integer, not 'x1'"},
    {"NegativeFrames", "--frames -5", "--frames needs a non-negative integer, not '-5'"},
    {"UnreadableScript", "--input /nonexistent/script", "cannot read input script '/nonexistent/script'"},
    {"MissingDir", "--dir /nonexistent/dir", "cannot enter directory '/nonexistent/dir': No such file or directory"},
};

INSTANTIATE_TEST_SUITE_P(Arguments, SimulatorErrors, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Simulator, BrokenScriptNamesItsLine)
{
    ScopedWorkDir dir;
    WriteFileText("bad.txt", "1 Enter\n2-1 Esc\n");
    const std::string path = (dir.Path() / "bad.txt").string();
    ScopedWorkDir scratch;
    const SimulatorRun run = RunSimulatorProgram("--input " + path);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "velorin-sim: input script line 2: frame range '2-1' ends before it starts\n");
}

TEST(Simulator, NormalEndIsStatusZero)
{
    ScopedWorkDir scratch;
    const SimulatorRun run = RunSimulatorProgram("--frames 3");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3);
}

}  // namespace
