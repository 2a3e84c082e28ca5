// What a run writes (velorin's --record; velorin-sim's --record, --trace and
// --prove) never lands on what it reads or keeps, while a stage pack plays
// too: the pack, the game's save, a pack's progress file, the records files,
// the data folder, the input read; by their own names, through a link and
// through a hard link. Both real programs refuse each with one line and
// status 2 before anything runs, and every one of those files is as it was
// afterwards.
#include "support/SimulatorRun.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string pack = "velorin-stages 1\nname Kept\nauthor Tests\nstage\nGrow 0 250\n";
const std::string packProgress = "StageData-0123456789abcdef.dat";

// The files the cases aim at, with the contents they must keep.
const std::map<std::string, std::string> keptFiles = {
    {"pack.txt", pack},
    {"StageData.dat", "1024"},
    {packProgress, "512"},
    {"Records.txt", "velorin-records 1\nstages 30\n"},
    {"script.txt", "1 Enter\n"},
    {"data/stages/velorin.txt", "a copy of the game's stages\n"},
};

// A data folder of the test's own: links to the game's files, but stages/ a
// real folder, so that a case let through writes nothing of the game's.
void MakeDataFolder()
{
    fs::create_directories("data/stages");
    for (const fs::directory_entry& entry : fs::directory_iterator(GameDataFolder()))
        if (entry.path().filename() != "stages") fs::create_symlink(entry.path(), fs::path("data") / entry.path().filename());
}

struct Output {
    const char* program;   // "velorin" or "velorin-sim"
    const char* run;       // the arguments before the output's
    const char* option;    // the output option
};

const Output outputs[] = {
    {"velorin", "--stages pack.txt", "--record"},
    {"velorin-sim", "--stages pack.txt --input script.txt --frames 5", "--trace"},
    {"velorin-sim", "--autoplay --stages pack.txt --dir .", "--record"},
};

struct Target {
    const char* path;    // what the output option names
    const char* setUp;   // shell commands making it, or ""
    const char* is;      // what the refusal says it is
};

const Target targets[] = {
    {"pack.txt", "", "the stage pack being played"},
    {"pack.lnk", "ln -s pack.txt pack.lnk", "the stage pack being played"},
    {"pack.hard", "ln pack.txt pack.hard", "the stage pack being played"},
    {"StageData.dat", "", "the progress file the game saves to"},
    {"save.lnk", "ln -s StageData.dat save.lnk", "the progress file the game saves to"},
    {"save.hard", "ln StageData.dat save.hard", "the progress file the game saves to"},
    {"StageData-0123456789abcdef.dat", "", "a stage pack's progress file"},
    {"StageData-fedcba9876543210.dat", "", "a stage pack's progress file"},   // not made yet
    {"progress.hard", "ln StageData-0123456789abcdef.dat progress.hard", "a stage pack's progress file"},
    {"Records.txt", "", "the records file the game keeps"},
    {"records.lnk", "ln -s Records.txt records.lnk", "the records file the game keeps"},
    {"records.hard", "ln Records.txt records.hard", "the records file the game keeps"},
    {"Records-fedcba9876543210.txt", "", "a stage pack's records file"},   // not made yet
    {"data/new.txt", "", "in the game's data folder"},
    {"data/stages/velorin.txt", "", "in the game's data folder"},
    {"stages.hard", "ln data/stages/velorin.txt stages.hard", "in the game's data folder"},
};

class OutputRefusal : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeDataFolder();
        for (const auto& [name, text] : keptFiles) WriteFileText(name, text);
    }

    void ExpectKeptFilesAsTheyWere(const std::string& what)
    {
        for (const auto& [name, text] : keptFiles) EXPECT_EQ(ReadFileText(name), text) << what << ": " << name;
        EXPECT_FALSE(fs::exists("data/new.txt")) << what;
        EXPECT_FALSE(fs::exists("StageData-fedcba9876543210.dat")) << what;
        EXPECT_FALSE(fs::exists("Records-fedcba9876543210.txt")) << what;
    }

    static SimulatorRun Run(const std::string& program, const std::string& arguments)
    {
        // Without a display: a run that got past its checks would fail to open its window (status 1).
        const std::string path = program == "velorin" ? VELORIN_GAME : VELORIN_SIM;
        return RunProgramFile("env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 \"" + path + "\"", arguments);
    }

    ScopedWorkDir dir;
};

TEST_F(OutputRefusal, EveryOutputOfBothProgramsSparesWhatTheRunReadsAndKeeps)
{
    for (const Target& target : targets) {
        if (*target.setUp) {
            ASSERT_EQ(std::system(target.setUp), 0) << target.setUp;
        }
        for (const Output& output : outputs) {
            const std::string what = std::string(output.program) + " " + output.run + " " + output.option + " " + target.path;
            const SimulatorRun run = Run(output.program, std::string(output.run) + " " + output.option + " " + target.path);
            EXPECT_EQ(run.status, 2) << what << "\n" << run.err;
            EXPECT_NE(run.err.find(std::string("'") + target.path + "'"), std::string::npos) << what << "\n" << run.err;
            EXPECT_NE(run.err.find(std::string("is ") + target.is), std::string::npos) << what << "\n" << run.err;
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << what << ": one line\n" << run.err;
            ExpectKeptFilesAsTheyWere(what);
        }
    }
    // The input script being read, which only the simulator has.
    const SimulatorRun onTheScript = Run("velorin-sim", "--input script.txt --frames 5 --trace script.txt");
    EXPECT_EQ(onTheScript.err, "velorin-sim: --trace 'script.txt' is the input script being read\n");
    ExpectKeptFilesAsTheyWere("--trace onto the script");
}

TEST_F(OutputRefusal, ProvingWritesIntoNoPackOfTheDataFolder)
{
    WriteFileText("data/stages/velorin.txt", pack);
    ASSERT_EQ(std::system("ln -s data/stages/velorin.txt builtin.txt"), 0);
    for (const char* named : {"data/stages/velorin.txt", "builtin.txt"}) {
        for (const char* how : {"--prove", "--check"}) {
            const SimulatorRun run = Run("velorin-sim", std::string(how) + " " + named);
            if (std::string(how) == "--check") {
                // Reading is no harm: the check runs, and says there is no proof.
                EXPECT_EQ(run.status, 1) << named << "\n" << run.err;
                continue;
            }
            EXPECT_EQ(run.status, 2) << named << "\n" << run.err;
            EXPECT_EQ(run.err, std::string("velorin-sim: --prove '") + named + "' is in the game's data folder\n");
            EXPECT_EQ(ReadFileText("data/stages/velorin.txt"), pack);
        }
    }
}

}  // namespace
