// The simulator as a program: determinism, its exit codes and its messages.
#include "support/SimulatorRun.h"
#include "support/TestWorld.h"
#include "tools/sim/Simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

// Runs the simulator in this process to compare traces and count frames, then as a program to
// check its exit status, standard output and standard error. Status 2 goes with arguments or input
// that are refused, 1 with a run that started but failed or was cut short, and 0 with a normal end
// or the help text. Each test works in its own folder, so the relative names in the arguments and
// the files left behind belong to that test.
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
    // The first run may have saved progress, which would give the second a different start.
    // Removing a file that is not there is no error.
    std::filesystem::remove(ProgressFileName);
    ASSERT_EQ(RunSimulation(options, &second).status, 0);
    // Two empty traces would also be equal.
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
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // same form is used further down.
    EXPECT_EQ(text.rfind("{\"frame\":", 0), 0u);
}

struct ErrorCase {
    const char* name;
    // Passed through a shell, so a row can use quoting and command substitution.
    const char* arguments;
    // The text between the program's prefix and the final newline, both added by the test.
    const char* message;
};

class SimulatorErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SimulatorErrors, ExitWithStatusTwoAndOneLine)
{
    const ErrorCase& c = GetParam();
    // Has no data folder, which the row AutoplayWithoutData depends on.
    ScopedWorkDir scratch;
    const SimulatorRun run = RunSimulatorProgram(c.arguments);
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_EQ(WithoutLoaderReport(run.err), std::string("velorin-sim: ") + c.message + "\n") << c.name;
    EXPECT_TRUE(run.out.empty()) << c.name;
}

// The rows rely on Linux paths: /dev/full opens but fails each write for lack of space, and /proc
// is a folder without data/. The number of twenty nines is beyond 64 bits. In the control
// character row the shell's printf turns \001 and \033 into real bytes, which the message must
// show as \x01 and \x1b.
const ErrorCase errorCases[] = {
    {"UnknownOption", "--speed 3", "unknown argument '--speed'"},
    {"MissingValue", "--frames", "option --frames needs a value"},
    {"BadSeed", "--seed x1", "--seed needs a non-negative integer, not 'x1'"},
    {"NegativeFrames", "--frames -5", "--frames needs a positive integer, not '-5'"},
    {"ZeroFrames", "--frames 0", "--frames needs a positive integer, not '0'"},
    {"FramesBeyondTheLargestNumber", "--frames 99999999999999999999",
     "--frames needs a positive integer, not '99999999999999999999'"},
    {"InputIsAFolder", "--input /tmp", "--input '/tmp' is a folder, not a regular file"},
    {"TraceToAFullDisk", "--no-data --frames 5 --trace /dev/full", "cannot write the trace to '/dev/full': No space left on device"},
    {"TraceIntoAMissingFolder", "--no-data --trace /nonexistent/t.json", "cannot write trace file '/nonexistent/t.json'"},
    {"RecordIntoAMissingFolder", "--autoplay --record /nonexistent/dir/r.txt",
     "cannot write the record '/nonexistent/dir/r.txt': no folder '/nonexistent/dir'"},
    {"RecordIsAFolder", "--autoplay --record /tmp", "cannot write the record '/tmp': it is a folder"},
    {"AutoplayWithoutData", "--autoplay", "no data/ folder in '.', so there is nothing to play (--no-data runs without it)"},
    {"AutoplayInAFolderWithoutData", "--autoplay --dir /proc",
     "no data/ folder in '/proc', so there is nothing to play (--no-data runs without it)"},
    {"ControlCharactersEscaped", "\"$(printf -- '--a\\001\\033[2J')\"", "unknown argument '--a\\x01\\x1b[2J'"},
    {"UnreadableScript", "--input /nonexistent/script",
     "cannot read --input '/nonexistent/script': No such file or directory"},
    {"MissingDir", "--dir /nonexistent/dir", "cannot enter directory '/nonexistent/dir': No such file or directory"},
};

INSTANTIATE_TEST_SUITE_P(Arguments, SimulatorErrors, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Simulator, BrokenScriptNamesItsLine)
{
    ScopedWorkDir dir;
    // The first line is valid, so the 2 in the message shows that lines are counted from 1.
    WriteFileText("bad.txt", "1 Enter\n2-1 Esc\n");
    // Taken before the second folder is entered, because the bare name would not be found from
    // there.
    const std::string path = (dir.Path() / "bad.txt").string();
    ScopedWorkDir scratch;
    const SimulatorRun run = RunSimulatorProgram("--input " + path);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "velorin-sim: input script line 2: frame range '2-1' ends before it starts\n");
}

TEST(Simulator, ALongTokenIsQuotedInEightyCharacters)
{
    ScopedWorkDir scratch;
    // 2 dashes and 198 letters make 200 characters. The message keeps the first 80, the dashes and
    // 78 letters, and gives the full length after them.
    const std::string option = "--" + std::string(198, 'y');
    const SimulatorRun run = RunSimulatorProgram(option);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "velorin-sim: unknown argument '--" + std::string(78, 'y') + "'... (200 characters)\n");
}

TEST(Simulator, HelpPrintsTheUsageAndSucceeds)
{
    ScopedWorkDir scratch;
    const SimulatorRun run = RunSimulatorProgram("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: velorin-sim", 0), 0u) << run.out;
    // Every option is in it.
    for (const char* option : {"--dir DIR", "--seed N", "--frames N", "--input FILE", "--replay FILE", "--trace FILE",
                               "--autoplay", "--stages A-B", "--record FILE", "--no-data"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    EXPECT_TRUE(run.err.empty()) << run.err;
}

// Ignoring the XFSZ signal lets a write past the size limit fail with an error, where the signal
// would otherwise end the process. The limit is 64 times 512, or 32768 bytes, about 16 for each of
// the 2000 lines, so the trace cannot fit.
TEST(Simulator, ATraceThatFailsMidRunEndsWithStatusOne)
{
    ScopedWorkDir scratch;
    // 64 blocks of 512 bytes hold the first lines of the trace, not all of them.
    const SimulatorRun run = RunSimulatorProgram("--no-data --frames 2000 --trace t.json", "trap '' XFSZ; ulimit -f 64; ");
    EXPECT_EQ(run.status, 1);
    const std::string err = WithoutLoaderReport(run.err);
    // The frame number is left open, since it depends on how long the trace lines are.
    EXPECT_EQ(err.rfind("velorin-sim: writing the trace to 't.json' failed after frame ", 0), 0u) << run.err;
    EXPECT_NE(err.find(": File too large\n"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << run.err;
}

TEST(Simulator, AutoplayWithoutDirLeavesTheCallersFolderAsItWas)
{
    ScopedWorkDir dir(GameDataFolder());
    WriteFileText(ProgressFileName, "2560");
    const SimulatorRun run = RunSimulatorProgram("--autoplay --frames 400 --record r.txt");
    EXPECT_EQ(run.status, 1) << run.err;   // cut short by --frames
    EXPECT_EQ(ReadFileText(ProgressFileName), "2560");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order. Sorting by bytes puts the capital S of the
    // progress file before the lower-case names.
    std::sort(names.begin(), names.end());
    // The full list also catches stray files; out.txt and err.txt hold the program's captured
    // output.
    EXPECT_EQ(names, (std::vector<std::string>{ProgressFileName, "data", "err.txt", "out.txt", "r.txt"}));
    EXPECT_NE(ReadFileText("r.txt").find("Enter"), std::string::npos) << "the record still goes where it was asked";
}

TEST(Simulator, AGameWhoseSaveFailsEndsWithStatusOne)
{
    ScopedWorkDir dir(FixtureDataFolder());
    // A folder under the progress file's name cannot be opened for writing, so the save must fail.
    std::filesystem::create_directory(ProgressFileName);
    WriteFileText("quit.txt", "200-210 Esc\n");
    const SimulatorRun run = RunSimulatorProgram("--input quit.txt --frames 2000 --trace t.json");
    EXPECT_EQ(run.status, 1);
    const std::string err = WithoutLoaderReport(run.err);
    // The prefix is the game's velorin, not velorin-sim, and the system's reason after it is left
    // open.
    EXPECT_EQ(err.rfind("velorin: could not save the progress to StageData.dat: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << run.err;
}

TEST(Simulator, AnAutoplayRecordThatCannotBeWrittenFailsTheRun)
{
    ScopedWorkDir dir(GameDataFolder());
    // A single number is accepted as a range of one stage. /dev/full can be opened, so the failure
    // comes only when the record is written, after the stage was played. A missing folder is
    // refused with status 2 instead.
    const SimulatorRun run = RunSimulatorProgram("--autoplay --stages 3 --record /dev/full");
    EXPECT_EQ(run.status, 1) << "the game ran, so its arguments were right";
    EXPECT_EQ(run.err, "velorin-sim: cannot write the record '/dev/full': No space left on device\n");
    EXPECT_NE(run.out.find("total: 1 of 1 stages cleared"), std::string::npos) << run.out;
}

TEST(Simulator, NormalEndIsStatusZero)
{
    ScopedWorkDir scratch;
    const SimulatorRun run = RunSimulatorProgram("--no-data --frames 3");
    EXPECT_EQ(run.status, 0);
    // Without --trace the trace goes to standard output, one line for each of the 3 frames.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3);
}

}  // namespace
