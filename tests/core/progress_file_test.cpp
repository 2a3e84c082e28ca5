// The progress file: what a stored number means, what damaged files give, and
// that a failed write never destroys what was stored.
#include "core/GameState.h"
#include "core/ProgressFile.h"
#include "platform/FileStore.h"
#include "play/StageTable.h"
#include "support/ChildProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted to make whole-list
    // comparisons stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string OctalMode(mode_t mode)
{
    char text[8];
    // The mask drops the file type bits: a regular file's 0100644 becomes 0644 and prints as
    // "644".
    std::snprintf(text, sizeof text, "%03o", static_cast<unsigned>(mode & 0777));
    return text;
}

std::string Mode(const fs::path& path)
{
    struct stat status{};
    // lstat describes a link itself, not its target. "none" stands for an absent entry, so before
    // and after can be compared even when nothing is there.
    if (lstat(path.c_str(), &status) != 0) return "none";
    return OctalMode(status.st_mode);
}

// The mode a newly created file gets under this process's umask.
std::string NewFileMode()
{
    // umask can only be read by setting it, so it is put back at once. A mask of 022, for example,
    // gives 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return OctalMode(0666 & ~mask);
}

// A folder every user may write in (the tests' own folders belong to their user).
void OpenToEveryone(const fs::path& folder)
{
    fs::permissions(folder, fs::perms::all);
}

// One row: the text of the file and the stage it must yield. The name also becomes the test's
// suffix, so it has to be unique and made of letters, digits or underscores.
struct ReadCase {
    const char* name;
    const char* contents;
    int startStage;
};

// Game is global, so it is reset on both sides of each case to keep one row's stage and flags out
// of the next.
class ProgressRead : public ::testing::TestWithParam<ReadCase> {
protected:
    void SetUp() override { Game.Reset(); }
    void TearDown() override { Game.Reset(); }
};

TEST_P(ProgressRead, GivesStageWithinRange)
{
    const ReadCase& c = GetParam();
    ScopedWorkDir dir;
    WriteFileText(ProgressFileName, c.contents);
    // 99 lies outside the stage range, so a read that leaves StartStage untouched cannot pass.
    Game.StartStage = 99;
    ReadProgressFile(ProgressFileName, stageCount);
    EXPECT_TRUE(Game.ProgressFileFound) << c.name;
    EXPECT_EQ(Game.StartStage, c.startStage) << c.name;
}

// The stage is the stored number divided by 256, without the remainder: 2560 gives 10, and 300
// gives 1 with 44 dropped. Results are held between 0 and 29, so 25600, which would be 100, gives
// 29 and -300 gives 0. Text after the digits is ignored, and text without a leading number counts
// as 0.
const ReadCase readCases[] = {
    {"Stage10", "2560", 10},
    {"RemainderDropped", "300", 1},
    {"BelowOneStage", "255", 0},
    {"LastStage", "7424", 29},
    {"LeadingSpaceAndNewline", "  \n512\n", 2},
    {"TrailingGarbage", "768abc", 3},
    {"PlusSign", "+1024", 4},
    {"Empty", "", 0},
    {"Garbage", "velorin", 0},
    {"Negative", "-300", 0},
    {"BeyondLastStage", "25600", 29},
    {"Huge", "99999999999999999999999", 29},
    {"HugeNegative", "-99999999999999999999999", 0},
};

INSTANTIATE_TEST_SUITE_P(Files, ProgressRead, ::testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressFile, LongWhiteSpaceOrDigitsReadAsTheNumberAfterIt)
{
    Game.Reset();
    ScopedWorkDir dir;
    const std::size_t tenMegabytes = 10 * 1024 * 1024;
    // The number sits behind ten megabytes of blanks, so a reader that looks only at a fixed-size
    // beginning of the file would get 0, not 10.
    WriteFileText(ProgressFileName, std::string(tenMegabytes, ' ') + "\n\t2560");
    ReadProgressFile(ProgressFileName, stageCount);
    EXPECT_TRUE(Game.ProgressFileFound);
    EXPECT_EQ(Game.StartStage, 10);
    WriteFileText(ProgressFileName, "1" + std::string(tenMegabytes, '0'));
    ReadProgressFile(ProgressFileName, stageCount);
    EXPECT_EQ(Game.StartStage, 29) << "saturated, as the int range ends";
}

TEST(ProgressFile, MissingFileStartsFromTheFirstStage)
{
    Game.Reset();
    ScopedWorkDir dir;
    // Both fields start with the opposite of what is expected, which proves that the read clears
    // them rather than leaving them alone.
    Game.StartStage = 7;
    Game.ProgressFileFound = true;
    ReadProgressFile(ProgressFileName, stageCount);
    EXPECT_FALSE(Game.ProgressFileFound);
    EXPECT_EQ(Game.StartStage, 0);
}

TEST(ProgressFile, WritesPlainDecimalWithoutLineEnd)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(WriteProgressFile(ProgressFileName, 1280));
    EXPECT_EQ(ReadFileText(ProgressFileName), "1280");
    // The second value is shorter on purpose: writing over the old bytes without replacing them
    // would leave "0280".
    ASSERT_TRUE(WriteProgressFile(ProgressFileName, 0));
    EXPECT_EQ(ReadFileText(ProgressFileName), "0");
    EXPECT_EQ(FolderEntries("."), std::vector<std::string>{ProgressFileName});
}

TEST(ProgressFile, FailedRenameKeepsTheOldPlaceAndLeavesNoTemporaryFile)
{
    ScopedWorkDir dir;
    // A directory in the file's place cannot be replaced by a file.
    std::filesystem::create_directory(ProgressFileName);
    // The entry inside lets the test see that the failed save left the folder's contents alone as
    // well.
    std::filesystem::create_directory(std::string(ProgressFileName) + "/keep");
    EXPECT_FALSE(WriteProgressFile(ProgressFileName, 512));
    EXPECT_TRUE(std::filesystem::exists(std::string(ProgressFileName) + "/keep"));
    EXPECT_EQ(FolderEntries("."), std::vector<std::string>{ProgressFileName});
}

// ---------------------------------------------------------------- things in the file's place

struct PlaceCase {
    const char* name;
    std::function<void()> prepare;   // run in the test's folder, as the test's user
    bool plainUser;                  // read as a user whom permissions bind
    const char* expected;            // "found stage", "missing" or "unreadable"
};

// Each row puts something different at the progress file's path and states how a read must
// classify it.
class ProgressPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ProgressPlace, ReadsAsFoundMissingOrUnreadable)
{
    const PlaceCase& c = GetParam();
    ScopedWorkDir dir;
    OpenToEveryone(dir.Path());
    c.prepare();
    const std::string before = Mode(ProgressFileName);
    // The read runs in a child so that it can take on another user without changing the test
    // process. Its Game state stays there, so the outcome travels back as text.
    const ChildOutcome read = RunInChild([] {
        Game.Reset();
        Game.StartStage = 7;
        ReadProgressFile(ProgressFileName, stageCount);
        // Tested before the found flag, so an unreadable file is not reported as missing if that
        // flag is false too.
        if (Game.ProgressUnreadable) return std::string("unreadable ") + std::to_string(Game.StartStage);
        if (!Game.ProgressFileFound) return std::string("missing ") + std::to_string(Game.StartStage);
        return "found " + std::to_string(Game.StartStage);
    }, c.plainUser);
    EXPECT_EQ(read.report, c.expected) << c.name;
    EXPECT_EQ(Mode(ProgressFileName), before) << c.name << ": reading changes nothing";
}

// A folder or a dangling link counts as missing, because no stored progress is there to lose. A
// file without read permission, a link loop and a pipe count as unreadable, a state in which
// WriteProgressFile refuses to write. Both give stage 0, not the 7 set beforehand. The pipe has no
// writer, so a plain blocking open for reading would hang.
const PlaceCase placeCases[] = {
    {"Nothing", [] {}, false, "missing 0"},
    {"Folder", [] { fs::create_directory(ProgressFileName); }, false, "missing 0"},
    {"DanglingLink", [] { fs::create_symlink("nowhere.dat", ProgressFileName); }, false, "missing 0"},
    {"LinkToFile",
     [] {
         WriteFileText("real.dat", "2560");
         fs::create_symlink("real.dat", ProgressFileName);
     },
     false, "found 10"},
    {"NoReadPermission",
     [] {
         WriteFileText(ProgressFileName, "2560");
         // Permissions do not bind root, so this row needs the plain user to be refused.
         fs::permissions(ProgressFileName, fs::perms::none);
     },
     true, "unreadable 0"},
    {"LinkLoop",
     [] {
         // Each link names the other, so following them never reaches a file and the open fails
         // with an error other than "not found".
         fs::create_symlink("loop.dat", ProgressFileName);
         fs::create_symlink(ProgressFileName, "loop.dat");
     },
     false, "unreadable 0"},
    {"Pipe", [] { mkfifo(ProgressFileName, 0666); }, false, "unreadable 0"},
};

INSTANTIATE_TEST_SUITE_P(Files, ProgressPlace, ::testing::ValuesIn(placeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- saving over what is there

struct SaveCase {
    const char* name;
    std::function<void()> prepare;   // run in the test's folder, as the test's user
    bool plainUser;                  // save as a user whom permissions bind
    bool saved;                      // the write reports success
    const char* file;                // where the value is read back afterwards
    const char* contents;            // and what it holds
    const char* mode;                // the file's permissions afterwards ("new": as a new file gets)
};

// Each row prepares the folder, saves 512 over it and states what must be there afterwards,
// whether the save succeeds or not.
class ProgressSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(ProgressSave, SavesOrLeavesTheFileWhole)
{
    const SaveCase& c = GetParam();
    ScopedWorkDir dir;
    OpenToEveryone(dir.Path());
    c.prepare();
    // Taken after prepare(), so leftovers a row plants on purpose belong to the expected listing
    // and must survive the save.
    const std::vector<std::string> before = FolderEntries(".");
    const ChildOutcome save = RunInChild([] {
        std::string reason;
        const bool saved = WriteProgressFile(ProgressFileName, 512, reason);
        return std::string(saved ? "saved" : "failed: ") + reason;
    }, c.plainUser);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(save.report.rfind(c.saved ? "saved" : "failed: ", 0), 0u) << c.name << ": " << save.report;
    if (!c.saved) {
        // "failed: " is 8 characters long, so anything longer carries a reason.
        EXPECT_GT(save.report.size(), 8u) << c.name << ": a failure names its reason";
    }
    // Rows that expect "" rely on ReadFileText returning an empty string for a path it cannot
    // read.
    EXPECT_EQ(ReadFileText(c.file), c.contents) << c.name;
    EXPECT_EQ(Mode(c.file), std::string(c.mode) == "new" ? NewFileMode() : c.mode) << c.name;
    // No temporary file is left beside the file or the link's target.
    std::vector<std::string> after = FolderEntries(".");
    // The progress file's own name is removed from both lists because a first save adds it.
    // Everything else must match exactly.
    std::erase(after, std::string(ProgressFileName));
    std::vector<std::string> expected = before;
    std::erase(expected, std::string(ProgressFileName));
    EXPECT_EQ(after, expected) << c.name;
    // Only rows that use LinkToTarget have this folder. A temporary file made beside the link's
    // target would show up here.
    if (fs::is_directory("target")) {
        EXPECT_EQ(FolderEntries("target"), std::vector<std::string>{"real.dat"}) << c.name;
    }
}

// Stores stage 10 with mode 644 by default. The mode is set explicitly so that the umask of the
// test run does not affect the expected value.
void StoreOld(fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read)
{
    WriteFileText(ProgressFileName, "2560");
    fs::permissions(ProgressFileName, mode);
}

// With null contents the link dangles, but its folder exists and is writable, so a save by the
// plain user can still create the target.
void LinkToTarget(const char* contents)
{
    fs::create_directory("target");
    OpenToEveryone("target");
    if (contents) {
        WriteFileText("target/real.dat", contents);
        fs::permissions("target/real.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                               fs::perms::others_read);
    }
    fs::create_symlink("target/real.dat", ProgressFileName);
}

// Rows about missing permissions save as the plain user, since root would get past them. A refused
// save must leave both 2560 and the mode as they were. The pipe row reads back "nothing.dat"
// because reading the pipe itself could block.
const SaveCase saveCases[] = {
    {"NewFile", [] {}, true, true, ProgressFileName, "512", "new"},
    {"OldFile", [] { StoreOld(); }, false, true, ProgressFileName, "512", "644"},
    {"OldFileKeepsItsMode", [] { StoreOld(fs::perms::owner_read | fs::perms::owner_write); }, false, true,
     ProgressFileName, "512", "600"},
    {"StaleTemporaryFolder",
     [] {
         StoreOld();
         // A folder cannot be opened for writing, so the save must manage without this name. The
         // folder must still exist afterwards, as the listing is compared.
         fs::create_directory(std::string(ProgressFileName) + ".tmp");
     },
     false, true, ProgressFileName, "512", "644"},
    {"StaleTemporaryLinkToFullDisk",
     [] {
         StoreOld();
         // Every write to /dev/full fails with "no space left", so a save that followed this
         // leftover link would fail.
         fs::create_symlink("/dev/full", std::string(ProgressFileName) + ".tmp");
     },
     false, true, ProgressFileName, "512", "644"},
    {"ReadOnlyFile", [] { StoreOld(fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); },
     true, false, ProgressFileName, "2560", "444"},
    {"UnreadableFile", [] { StoreOld(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write); },
     true, false, ProgressFileName, "2560", "222"},
    {"ReadOnlyFolder",
     [] {
         StoreOld();
         // Mode 755 stops anyone but the owner from creating or renaming entries here, so a
         // replacement file cannot be put in place.
         fs::permissions(".", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
     },
     true, false, ProgressFileName, "2560", "644"},
    {"LinkToFile", [] { LinkToTarget("2560"); }, false, true, "target/real.dat", "512", "644"},
    {"DanglingLink", [] { LinkToTarget(nullptr); }, true, true, "target/real.dat", "512", "new"},
    {"LinkLoop",
     [] {
         // The row checks "loop.dat", itself a link: it has no readable contents, and 777 is the
         // mode of the link, not of a file.
         fs::create_symlink("loop.dat", ProgressFileName);
         fs::create_symlink(ProgressFileName, "loop.dat");
     },
     false, false, "loop.dat", "", "777"},
    {"Pipe", [] { mkfifo(ProgressFileName, 0644); }, false, false, "nothing.dat", "", "none"},
};

INSTANTIATE_TEST_SUITE_P(Files, ProgressSave, ::testing::ValuesIn(saveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressFile, ALinkStaysALinkAfterTheSave)
{
    ScopedWorkDir dir;
    LinkToTarget("2560");
    ASSERT_TRUE(WriteProgressFile(ProgressFileName, 768));
    EXPECT_TRUE(fs::is_symlink(ProgressFileName));
    // read_symlink returns the stored path text, so this shows that the link was not rewritten,
    // while the next check reads the new value through it.
    EXPECT_EQ(fs::read_symlink(ProgressFileName), "target/real.dat");
    EXPECT_EQ(ReadFileText(ProgressFileName), "768");
}

TEST(ProgressFile, AWriteThatFailsHalfwayKeepsTheOldFile)
{
    ScopedWorkDir dir;
    StoreOld();
    // A one-byte file size limit stops the write after its first digit.
    const ChildOutcome save = RunInChild([] {
        // SIGXFSZ would normally kill the process. Ignored, it lets the write return an error that
        // WriteProgressFile has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // Of "512" only the "5" fits. The limit covers the whole process, and a lowered hard limit
        // cannot be raised again without privilege, so it is set in the child only.
        const rlimit limit{1, 1};
        setrlimit(RLIMIT_FSIZE, &limit);
        return std::string(WriteProgressFile(ProgressFileName, 512) ? "saved" : "failed");
    });
    EXPECT_EQ(save.report, "failed");
    EXPECT_EQ(ReadFileText(ProgressFileName), "2560");
    EXPECT_EQ(FolderEntries("."), std::vector<std::string>{ProgressFileName});
}

TEST(ProgressFile, AnUnreadableFileIsNeverWrittenEvenOnceReadableAgain)
{
    ScopedWorkDir dir;
    Game.Reset();
    WriteFileText(ProgressFileName, "2560");
    // The file itself is readable here, so the flag alone must block the save. Writing 0 would
    // wipe out the stored stage 10.
    Game.ProgressUnreadable = true;   // as the title found it
    std::string reason;
    EXPECT_FALSE(WriteProgressFile(ProgressFileName, 0, reason));
    EXPECT_NE(reason.find("could not be read"), std::string::npos) << reason;
    EXPECT_EQ(ReadFileText(ProgressFileName), "2560");
    Game.Reset();
}

// ---------------------------------------------------------------- a kill at any moment of the save

class ProgressKill : public ::testing::TestWithParam<ReplaceStep> {};

// The hook lambda captures nothing and reads the step from here, so it must be set before the
// child starts.
ReplaceStep killAt = ReplaceStep::Started;

TEST_P(ProgressKill, LeavesTheOldOrTheNewValueWhole)
{
    ScopedWorkDir dir;
    StoreOld();
    killAt = GetParam();
    const ChildOutcome save = RunInChild([] {
        SetReplaceStepHook([](ReplaceStep step) {
            // SIGKILL cannot be caught, so no cleanup code runs. A temporary file may therefore
            // remain, and this test checks only the progress file.
            if (step == killAt) std::raise(SIGKILL);
        });
        WriteProgressFile(ProgressFileName, 512);
        return std::string("not killed");
    });
    // This also proves that the save reached the chosen step; otherwise the child would have
    // returned "not killed".
    EXPECT_EQ(save.signal, SIGKILL);
    const std::string stored = ReadFileText(ProgressFileName);
    // Relies on the enumerators being declared in the order of the steps: from Renamed onwards the
    // new value is in place, before it the old one.
    const bool renamed = GetParam() >= ReplaceStep::Renamed;
    EXPECT_EQ(stored, renamed ? "512" : "2560");
    // What the next run reads is whole.
    Game.Reset();
    ReadProgressFile(ProgressFileName, stageCount);
    // 512 / 256 = 2 for the new value and 2560 / 256 = 10 for the old one.
    EXPECT_EQ(Game.StartStage, renamed ? 2 : 10);
    Game.Reset();
}

// The kill is tried once at each listed step, and the test name uses the step's number.
INSTANTIATE_TEST_SUITE_P(Steps, ProgressKill,
                         ::testing::Values(ReplaceStep::Started, ReplaceStep::TemporaryCreated, ReplaceStep::Written,
                                           ReplaceStep::TemporarySynced, ReplaceStep::TemporaryClosed,
                                           ReplaceStep::Renamed, ReplaceStep::FolderSynced),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)); });

}  // namespace
