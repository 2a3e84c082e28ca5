// velorin-sim and the files around a run: what it refuses before anything is
// touched (empty names, pipes and devices, headers it cannot honour, outputs
// that would overwrite what the run reads or keeps, a folder without data/)
// and where a replay puts the record's progress file. Every run has a
// deadline, so a run that blocks fails instead of hanging the suite.
#include "support/SimulatorRun.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <sys/stat.h>

namespace {

// A run that blocks on a pipe or loops on a loading screen is killed (status 137).
constexpr const char* deadline = "timeout -s KILL 60 ";

// A record of a run that started from stage 4 (1024 = 4 x 256), on seed 9.
constexpr const char* record = "# seed: 9\n# progress: \"1024\"\n# loading: 200\n";
// ... and one that started without a progress file.
constexpr const char* recordWithoutProgress = "# seed: 9\n# progress: none\n# loading: 200\n";
// What the player had saved.
constexpr const char* save = "2560";

// What stands at StageData.dat: "none", "pipe", or "file:" and its content.
std::string SaveState()
{
    struct stat status {};
    if (lstat(ProgressFileName, &status) != 0) return "none";
    if (S_ISFIFO(status.st_mode)) return "pipe";
    if (!S_ISREG(status.st_mode)) return "other";
    return "file:" + ReadFileText(ProgressFileName);
}

// A folder with the player's save, the records above and a data/ of its own
// (the game runs without the files, which is all these runs need), so that a
// simulator writing where it must not spoils nothing outside the test.
class SimulatorFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory("data");
        WriteFileText("data/Logo.png", "picture");
        WriteFileText(ProgressFileName, save);
        WriteFileText("game.rec", record);
        WriteFileText("none.rec", recordWithoutProgress);
    }

    ScopedWorkDir dir;
};

// ---------------------------------------------------------------- refused before the run

struct RefusalCase {
    const char* name;
    const char* prepare;     // shell commands run in the folder first, or ""
    const char* arguments;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class SimulatorRefusals : public SimulatorFiles, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SimulatorRefusals, OneLineStatusTwoAndTheSaveUntouched)
{
    const RefusalCase& c = GetParam();
    if (*c.prepare) {
        ASSERT_EQ(std::system(c.prepare), 0) << c.name;
    }
    const std::string before = SaveState();
    const std::string picture = ReadFileText("data/Logo.png");
    const SimulatorRun run = RunSimulatorProgram(c.arguments, deadline);
    EXPECT_EQ(run.status, 2) << c.name << (run.status == 137 ? ": killed at the deadline" : "");
    EXPECT_EQ(WithoutLoaderReport(run.err), std::string("velorin-sim: ") + c.message + "\n") << c.name;
    EXPECT_TRUE(run.out.empty()) << c.name;
    EXPECT_EQ(SaveState(), before) << c.name;
    EXPECT_EQ(ReadFileText("game.rec"), record) << c.name;
    EXPECT_EQ(ReadFileText("data/Logo.png"), picture) << c.name;
}

const RefusalCase refusalCases[] = {
    // Empty names: no file at all, or quietly the working folder.
    {"EmptyInput", "", "--input ''", "option --input needs a value, not an empty one"},
    {"EmptyReplay", "", "--replay ''", "option --replay needs a value, not an empty one"},
    {"EmptyTrace", "", "--trace ''", "option --trace needs a value, not an empty one"},
    {"EmptyRecord", "", "--autoplay --record ''", "option --record needs a value, not an empty one"},
    {"EmptyDir", "", "--replay game.rec --dir ''", "option --dir needs a value, not an empty one"},

    // Input that would block, never end or not fit.
    {"ReplayFromANamedPipe", "mkfifo pipe.rec", "--replay pipe.rec", "--replay 'pipe.rec' is a named pipe, not a regular file"},
    {"InputFromADevice", "", "--input /dev/zero", "--input '/dev/zero' is a device, not a regular file"},
    {"InputLargerThanAScript", "truncate -s 33554433 big.txt", "--input big.txt",
     "--input 'big.txt' is 33554433 bytes, more than the 33554432 allowed"},

    // A loading screen the replay could not honour: once a deadlock, now refused.
    {"LoadingPastTwoToThe31", "printf '# loading: 3000000000\\n' > long.rec", "--replay long.rec --dir .",
     "record header: loading '3000000000' is more than the 1000000 frames a loading screen may take"},
    {"LoadingOfTheLargestFrame", "printf '# loading: 1000000000000\\n' > long.rec", "--input long.rec --frames 10",
     "record header: loading '1000000000000' is more than the 1000000 frames a loading screen may take"},

    // A progress file to replace that is no file.
    {"ReplaySaveIsANamedPipe", "rm StageData.dat && mkfifo StageData.dat", "--replay game.rec --dir .",
     "cannot replace the progress file './StageData.dat': it is a named pipe, not a regular file"},
    {"AutoplaySaveIsANamedPipe", "rm StageData.dat && mkfifo StageData.dat", "--autoplay --dir .",
     "cannot replace the progress file './StageData.dat': it is a named pipe, not a regular file"},

    // Outputs that would overwrite what the run reads or keeps.
    {"TraceOnTheSave", "", "--trace StageData.dat",
     "--trace 'StageData.dat' is the progress file the game saves to"},
    {"TraceOnTheSaveThroughALink", "ln -s StageData.dat save.lnk", "--trace save.lnk",
     "--trace 'save.lnk' is the progress file the game saves to"},
    {"TraceOnASaveNotMadeYet", "mkdir run && mkdir run/data", "--dir run --trace run/../run/StageData.dat",
     "--trace 'run/../run/StageData.dat' is the progress file the game saves to"},
    {"TraceIntoData", "", "--trace data/trace.jsonl", "--trace 'data/trace.jsonl' is in the game's data folder"},
    {"RecordOverAPicture", "", "--autoplay --record data/Logo.png", "--record 'data/Logo.png' is in the game's data folder"},
    {"RecordOnTheSave", "", "--autoplay --dir . --record ./StageData.dat",
     "--record './StageData.dat' is the progress file the game saves to"},
    {"TraceOverTheRecordReplayed", "", "--replay game.rec --trace game.rec", "--trace 'game.rec' is the record being replayed"},
    {"TraceOverTheInputByAnotherName", "ln game.rec same.rec", "--input game.rec --trace same.rec",
     "--trace 'same.rec' is the input script being read"},
    {"TraceAndRecordOnOneFile", "", "--autoplay --record out.rec --trace ./out.rec",
     "--trace and --record name the same file 'out.rec'"},

    // Folders.
    {"ReplayIntoAMissingFolder", "", "--replay game.rec --dir nowhere",
     "cannot enter directory 'nowhere': No such file or directory"},
    {"FolderWithoutData", "rm -r data", "--frames 3",
     "no data/ folder in '.', so there is nothing to play (--no-data runs without it)"},
    {"ReplayWithoutData", "rm -r data", "--replay game.rec",
     "no data/ folder in '.', so there is nothing to play (--no-data runs without it)"},
};

INSTANTIATE_TEST_SUITE_P(Arguments, SimulatorRefusals, ::testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- where a replay starts from

struct ReplaySaveCase {
    const char* name;
    const char* arguments;
    const char* startedFrom;   // the trace's view of the progress file at the title
    const char* saveAfter;     // SaveState() after the run
    const char* note;          // the one line on standard error, or ""
};

void PrintTo(const ReplaySaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReplaySave : public SimulatorFiles, public ::testing::WithParamInterface<ReplaySaveCase> {};

TEST_P(ReplaySave, StartsFromTheRecordAndTouchesTheSaveOnlyWithDir)
{
    const ReplaySaveCase& c = GetParam();
    // Frames past the record's loading screen and the title's creation.
    const SimulatorRun run = RunSimulatorProgram(std::string(c.arguments) + " --frames 203", deadline);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_NE(run.out.find(c.startedFrom), std::string::npos) << c.name;
    EXPECT_EQ(SaveState(), c.saveAfter) << c.name;
    EXPECT_EQ(WithoutLoaderReport(run.err), *c.note ? std::string("velorin-sim: ") + c.note + "\n" : "") << c.name;
}

const ReplaySaveCase replaySaveCases[] = {
    {"WithoutDirInAFolderOfItsOwn", "--replay game.rec", "\"startStage\":4,\"progressFound\":true", "file:2560", ""},
    {"WithoutProgressInAFolderOfItsOwn", "--replay none.rec", "\"progressFound\":false", "file:2560", ""},
    {"IntoDirReplacingTheSave", "--replay game.rec --dir .", "\"startStage\":4,\"progressFound\":true", "file:1024",
     "--replay replaces the progress file './StageData.dat' with the record's \"1024\""},
    {"WithoutProgressIntoDirRemovingTheSave", "--replay none.rec --dir .", "\"progressFound\":false", "none",
     "--replay replaces the progress file './StageData.dat': the record had none, so it is removed"},
    // --input runs a record with the folder's own files.
    {"InputWithTheFoldersSave", "--input game.rec", "\"startStage\":10,\"progressFound\":true", "file:2560", ""},
};

INSTANTIATE_TEST_SUITE_P(Records, ReplaySave, ::testing::ValuesIn(replaySaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- runs that go on

TEST_F(SimulatorFiles, NoDataRunsWithoutTheDataFolder)
{
    ASSERT_EQ(std::system("rm -r data"), 0);
    const SimulatorRun run = RunSimulatorProgram("--no-data --replay game.rec --frames 203", deadline);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 203);
    EXPECT_NE(run.err.find("did not load"), std::string::npos) << "the game still names what it misses";
    EXPECT_EQ(SaveState(), "file:2560");
}

}  // namespace
