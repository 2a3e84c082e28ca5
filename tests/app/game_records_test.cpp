// The real game program's records and replays refused before any window
// opens: a record that would overwrite the save or the data, a place that
// cannot take it, a save that cannot go into it, a replay that is no record
// file or has no folder to run in. Each ends at once with one line and status
// 2, the save as it was, and no window (the program runs without a display,
// so a case that got past its check would end with status 1 instead).
#include "core/GameState.h"
#include "support/SimulatorRun.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A data folder of the test's own, each file a link to the game's, so that a
// record let into it by mistake lands in the test's folder, not the game's.
void LinkedDataFolder()
{
    fs::create_directory("data");
    for (const fs::directory_entry& entry : fs::directory_iterator(GameDataFolder()))
        fs::create_symlink(entry.path(), fs::path("data") / entry.path().filename());
}

void Save2560() { WriteFileText(ProgressFileName, "2560"); }
void NamedPipe(const char* name) { ASSERT_EQ(::mkfifo(name, 0644), 0); }

struct RefusalCase {
    const char* name;
    void (*setUp)();
    const char* environment;   // for env(1)
    const char* arguments;
    const char* says;          // part of the one line
};

const RefusalCase refusalCases[] = {
    {"RecordOverTheSave", Save2560, "", "--record StageData.dat", "it is the progress file the game saves to"},
    {"RecordWhereTheSaveWillBe", [] {}, "", "--record ./StageData.dat", "it is the progress file"},
    {"RecordThroughALinkToTheSave", [] { Save2560(); fs::create_symlink(ProgressFileName, "link.rec"); }, "",
     "--record link.rec", "it is the progress file"},
    {"RecordOverADataFile", [] {}, "", "--record data/Title.png", "it is in the game's data folder"},
    {"RecordIntoTheDataFolder", [] {}, "", "--record data/new.rec", "it is in the game's data folder"},
    {"RecordIntoAPipeNobodyReads", [] { NamedPipe("game.rec"); }, "", "--record game.rec", "no program reads the pipe"},
    {"RecordOntoAFullDevice", [] {}, "", "--record /dev/full", "No space left on device"},
    {"RecordWithAPipeForTheSave", [] { NamedPipe(ProgressFileName); }, "", "--record game.rec",
     "cannot be read (not a regular file)"},
    {"RecordWithASaveTooLargeToCarry", [] { WriteFileText(ProgressFileName, std::string(1024 * 1024 + 1, ' ')); }, "",
     "--record game.rec", "is larger than the 1048576 bytes a record carries"},
    {"RecordIntoNothing", [] {}, "", "--record ''", "option --record needs a value, not an empty one"},
    {"ReplayOfNothing", [] {}, "", "--replay ''", "option --replay needs a value, not an empty one"},
    {"ReplayOfAFolder", [] { fs::create_directory("game.rec"); }, "", "--replay game.rec", "is a folder"},
    {"ReplayOfEndlessZeros", [] {}, "", "--replay /dev/zero", "is a device"},
    {"ReplayOfANamedPipe", [] { NamedPipe("game.rec"); }, "", "--replay game.rec", "is a named pipe"},
    {"ReplayLargerThanAScript", [] {
         WriteFileText("game.rec", "");
         fs::resize_file("game.rec", 32 * 1024 * 1024 + 1);
     },
     "", "--replay game.rec", "more than the 33554432 allowed"},
    {"ReplayWithAMissingTemporaryFolder", [] { WriteFileText("game.rec", "0 Enter\n"); },
     "TMPDIR=/nonexistent-velorin-tmp", "--replay game.rec", "TMPDIR '/nonexistent-velorin-tmp' is not a folder"},
    {"ReplayWithAFileForTheTemporaryFolder", [] { WriteFileText("game.rec", "0 Enter\n"); },
     "TMPDIR=game.rec", "--replay game.rec", "TMPDIR 'game.rec' is not a folder"},
};

class GameRecordRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(GameRecordRefusal, EndsAtOnceWithOneLineAndTheSaveAsItWas)
{
    const RefusalCase& c = GetParam();
    const ScopedWorkDir dir;
    LinkedDataFolder();
    c.setUp();
    struct stat saveBefore {};
    const bool saveExisted = ::lstat(ProgressFileName, &saveBefore) == 0;
    const std::string saveText = saveExisted && S_ISREG(saveBefore.st_mode) ? ReadFileText(ProgressFileName) : "";

    // A pipe that blocked the program would run into the timeout's status 124.
    const SimulatorRun run = RunProgramFile(std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + c.environment +
                                                " timeout 30 \"" + VELORIN_GAME + "\"",
                                            c.arguments);
    EXPECT_EQ(run.status, 2) << c.name << ": " << run.err;
    EXPECT_EQ(run.err.rfind("velorin: ", 0), 0u) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
    if (std::string(c.arguments).find("''") == std::string::npos) {
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
    }

    struct stat saveAfter {};
    ASSERT_EQ(::lstat(ProgressFileName, &saveAfter) == 0, saveExisted) << c.name;
    if (saveExisted && S_ISREG(saveBefore.st_mode)) {
        EXPECT_EQ(ReadFileText(ProgressFileName), saveText) << c.name;
    }
    EXPECT_FALSE(fs::exists("data/new.rec")) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Refused, GameRecordRefusal, ::testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
