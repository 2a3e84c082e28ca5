// The player's records file through the real reader and writer, in a fresh
// save folder each: files that are missing, whole, junk, a newer game's, cut
// short, too large, a folder or out of reach; what Read gives, the one line
// said, and what the next Write does with the file (written, put aside first,
// or left as it was). Then records kept across a restart, a write that fails
// leaving the old file whole, a huge file never read whole, and the file's
// name for the stages in play.
#include "app/RecordsFile.h"
#include "app/RecordsText.h"
#include "core/GameState.h"
#include "play/StagePack.h"
#include "play/StagesInPlay.h"
#include "support/ChildProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string stagesHash = "0123456789abcdef";

const std::string wholeText =
    "velorin-records 1\n"
    "stages 30 0123456789abcdef\n"
    "stage 1 started 12 cleared 3 lost 9\n"
    "best stage 1 734 fedcba9876543210\n"
    "# version: 1.0.0\n"
    "2-40 Right\n"
    "end\n"
    "best game 123456\n"
    "# seed: 8815390212\n"
    "0-12 Space\n"
    "end\n";

Records Whole()
{
    Records records;
    records.stagesHash = stagesHash;
    records.stages.resize(30);
    records.stages[0] = {12, 3, 9, KeptBest{734, "fedcba9876543210", "# version: 1.0.0\n2-40 Right\n"}};
    records.game = KeptBest{123456, "", "# seed: 8815390212\n0-12 Space\n"};
    return records;
}

Records Nothing()
{
    return {};
}

Records WholeButTheGame()
{
    Records records = Whole();
    records.game.reset();
    return records;
}

// What a run writes after reading: one more start of stage 1.
Records Played(Records records)
{
    records.stagesHash = stagesHash;
    records.Stage(0).started += 1;
    return records;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The files put aside beside the records file, by name, with what they hold.
std::map<std::string, std::string> AsideFiles(const fs::path& folder)
{
    std::map<std::string, std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".unreadable") != std::string::npos) found[name] = ReadFileText(entry.path());
    }
    return found;
}

// What becomes of the file at the write.
enum class After {
    Written,      // it holds the records written
    PutAside,     // as Written, the file as it was under `aside`
    AsBefore,     // byte for byte (or still a folder), nothing put aside
};

struct FileCase {
    const char* name;
    void (*make)(const fs::path& file);   // what stands at the file's place
    fs::perms mode;                       // the file's, when not unknown: then run as a plain user
    Records (*read)();                    // what Read gives
    const char* said;                     // every line of the read and the write; FILE is the path
    bool written;
    After after;
    const char* aside = "";               // After::PutAside: the name it went to, beside FILE
};

constexpr fs::perms keep = fs::perms::unknown;

const std::string cutShort = wholeText.substr(0, wholeText.size() - 4);   // the last "end" lost

const FileCase fileCases[] = {
    {"Missing", [](const fs::path&) {}, keep, Nothing, "", true, After::Written},
    {"Whole", [](const fs::path& f) { WriteFileText(f, wholeText); }, keep, Whole, "", true, After::Written},
    {"Junk", [](const fs::path& f) { WriteFileText(f, "hello\n"); }, keep, Nothing,
     "the records file FILE cannot be read (line 1: expected the version line 'velorin-records 1', not 'hello'); "
     "its records are not used, and the file is put aside as FILE.unreadable before the records are next written\n",
     true, After::PutAside, ".unreadable"},
    {"JunkWhereOneWasPutAsideBefore",
     [](const fs::path& f) {
         WriteFileText(f, std::string("\0\0\0", 3));
         WriteFileText(f.string() + ".unreadable", "an older one");
     },
     keep, Nothing,
     "the records file FILE cannot be read (line 1: expected the version line 'velorin-records 1'; the line holds a "
     "NUL byte); its records are not used, and the file is put aside as FILE.unreadable-2 before the records are "
     "next written\n",
     true, After::PutAside, ".unreadable-2"},
    {"Newer", [](const fs::path& f) { WriteFileText(f, "velorin-records 2\nstages 30 0123456789abcdef\n"); }, keep,
     Nothing,
     "the records file FILE is from a newer version of the game (velorin-records 2); it is left as it is, and this "
     "run's records are not kept\n",
     false, After::AsBefore},
    {"CutShort", [](const fs::path& f) { WriteFileText(f, cutShort); }, keep, WholeButTheGame,
     "the records file FILE, line 8: the best begun here is not closed by 'end' (the text is cut short); it is not "
     "taken; what could be read is kept, and the file is put aside as FILE.unreadable before the records are next "
     "written\n",
     true, After::PutAside, ".unreadable"},
    {"ManyProblems",
     [](const fs::path& f) { WriteFileText(f, wholeText + "stage 2 started x cleared 0 lost 0\nwhat\nwhat\n"); }, keep,
     Whole,
     "the records file FILE, line 12: expected 'stage N started A cleared B lost C' (counts of at most 18 digits), not "
     "'stage 2 started x cleared 0 lost 0'; the line is not taken (and 2 more problems); what could be read is kept, "
     "and the file is put aside as FILE.unreadable before the records are next written\n",
     true, After::PutAside, ".unreadable"},
    {"TenMegabytes", [](const fs::path& f) { WriteFileText(f, wholeText + std::string(10 << 20, '#')); }, keep, Nothing,
     "the records file FILE is larger than 4 MiB; its records are not read, and the file is put aside as "
     "FILE.unreadable before the records are next written\n",
     true, After::PutAside, ".unreadable"},
    {"Folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, keep, Nothing,
     "cannot use the records file FILE (it is a folder); it is left as it is, and this run's records are not kept\n",
     false, After::AsBefore},
    {"NoRightToReadIt", [](const fs::path& f) { WriteFileText(f, wholeText); }, fs::perms::none, Nothing,
     "cannot use the records file FILE (Permission denied); it is left as it is, and this run's records are not "
     "kept\n",
     false, After::AsBefore},
};

void PrintTo(const FileCase& c, std::ostream* out)
{
    *out << c.name;
}

class RecordsFileCases : public ::testing::TestWithParam<FileCase> {};

// Reads the file, and writes back what was read with one more start.
TEST_P(RecordsFileCases, ReadThenWrite)
{
    const FileCase& c = GetParam();
    const ScopedWorkDir dir;
    fs::permissions(dir.Path(), fs::perms::all);
    const fs::path save = dir.Path() / "save";
    fs::create_directories(save);
    fs::permissions(save, fs::perms::all);
    const fs::path file = save / "Records.txt";
    c.make(file);
    const bool folder = fs::is_directory(file);
    const std::string before = fs::is_regular_file(file) ? ReadFileText(file) : "";
    std::map<std::string, std::string> aside = AsideFiles(save);
    const bool plainUser = c.mode != keep;
    if (plainUser) fs::permissions(file, c.mode);

    const ChildOutcome outcome = RunInChild([&] {
        RecordsFile records(file.string());
        const Records read = records.Read();
        const bool written = records.Write(Played(read));
        return RecordsText::ToText(read) + "---\n" + std::to_string(written) + "\n" + Lines(records.TakeProblems());
    }, plainUser);
    if (plainUser) fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

    const std::string expected = RecordsText::ToText(c.read()) + "---\n" + std::to_string(c.written) + "\n" +
                                 Replaced(c.said, "FILE", file.string());
    EXPECT_EQ(outcome.report, expected);
    // Beside it, what was put aside before stays, and the file joins it when put aside now.
    if (c.after == After::PutAside) aside["Records.txt" + std::string(c.aside)] = before;
    EXPECT_EQ(AsideFiles(save), aside);
    switch (c.after) {
    case After::AsBefore:
        EXPECT_EQ(fs::is_directory(file), folder);
        EXPECT_EQ(folder ? "" : ReadFileText(file), before);
        break;
    case After::PutAside:
    case After::Written: {
        EXPECT_EQ(ReadFileText(file), RecordsText::ToText(Played(c.read())));
        // The next run reads it whole, and says nothing.
        RecordsFile again(file.string());
        EXPECT_EQ(again.Read(), Played(c.read()));
        EXPECT_EQ(again.TakeProblems(), std::vector<std::string>{});
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Records, RecordsFileCases, ::testing::ValuesIn(fileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- across runs

TEST(RecordsFileRuns, ABestKeptAcrossARestart)
{
    const ScopedWorkDir dir;
    const fs::path file = dir.Path() / "save" / "Records.txt";   // the folder is made by the write
    {
        RecordsFile first(file.string());
        EXPECT_EQ(first.Read(), Records{});
        ASSERT_TRUE(first.Write(Whole()));
    }
    RecordsFile second(file.string());
    EXPECT_EQ(second.Read(), Whole());
    Records better = Whole();
    better.stages[0].best->frames = 700;
    ASSERT_TRUE(second.Write(better));
    EXPECT_EQ(RecordsFile(file.string()).Read(), better);
    EXPECT_EQ(second.TakeProblems(), std::vector<std::string>{});
}

// A newer game's file is spared by a write that comes without a read, and the
// line is said once however often the game tries.
TEST(RecordsFileRuns, ANewerFileIsSparedWithoutARead)
{
    const ScopedWorkDir dir;
    const fs::path file = dir.Path() / "Records.txt";
    const std::string newer = "velorin-records 3\nwhatever it holds\n";
    WriteFileText(file, newer);
    RecordsFile records(file.string());
    EXPECT_FALSE(records.Write(Whole()));
    EXPECT_FALSE(records.Write(Whole()));
    EXPECT_EQ(records.Read(), Records{});
    EXPECT_EQ(records.TakeProblems().size(), 1u);
    EXPECT_EQ(ReadFileText(file), newer);
}

// Records that could not be read back are not written at all.
TEST(RecordsFileRuns, RecordsThatCannotBeWrittenLeaveTheFile)
{
    const ScopedWorkDir dir;
    const fs::path file = dir.Path() / "Records.txt";
    WriteFileText(file, wholeText);
    RecordsFile records(file.string());
    Records broken = records.Read();
    broken.game->record += "end\n";
    EXPECT_FALSE(records.Write(broken));
    EXPECT_EQ(Lines(records.TakeProblems()), "the records are not written to the records file " + file.string() +
                                                 " (the game's best: its record holds a line 'end'); what it holds "
                                                 "stays\n");
    EXPECT_EQ(ReadFileText(file), wholeText);
}

// ---------------------------------------------------------------- failed writes

struct FailedWriteCase {
    const char* name;
    const std::string* text;   // the file before
    const char* said;          // the write's line; FILE is the path
};

const FailedWriteCase failedWrites[] = {
    {"Whole", &wholeText, "cannot write the records file FILE (Permission denied); what it held stays\n"},
    {"CutShortCannotBePutAside", &cutShort,
     "cannot put the records file FILE aside as FILE.unreadable (Permission denied); it is left as it is, and this "
     "run's records are not kept\n"},
};

void PrintTo(const FailedWriteCase& c, std::ostream* out)
{
    *out << c.name;
}

class RecordsFileFailedWrite : public ::testing::TestWithParam<FailedWriteCase> {};

// The save folder made read-only between the read and the write: the old file
// stays whole, and nothing is left beside it.
TEST_P(RecordsFileFailedWrite, LeavesTheOldFileWhole)
{
    const FailedWriteCase& c = GetParam();
    const ScopedWorkDir dir;
    fs::permissions(dir.Path(), fs::perms::all);
    const fs::path save = dir.Path() / "save";
    fs::create_directories(save);
    const fs::path file = save / "Records.txt";
    WriteFileText(file, *c.text);
    // The plain user the write runs as owns the folder, so that it may take its own right to write there.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(save.c_str(), 65534, 65534), 0);
    }
    fs::permissions(save, fs::perms::all);
    fs::permissions(file, fs::perms::all);

    const ChildOutcome outcome = RunInChild([&] {
        RecordsFile records(file.string());
        const Records read = records.Read();
        records.TakeProblems();
        fs::permissions(save, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        const bool written = records.Write(Played(read));
        return std::to_string(written) + "\n" + Lines(records.TakeProblems());
    }, true);
    fs::permissions(save, fs::perms::all);

    EXPECT_EQ(outcome.report, "0\n" + Replaced(c.said, "FILE", file.string()));
    EXPECT_EQ(ReadFileText(file), *c.text);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(save)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Records.txt"});
}

INSTANTIATE_TEST_SUITE_P(Records, RecordsFileFailedWrite, ::testing::ValuesIn(failedWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// A file far larger than any memory is refused by its first bytes: reading it
// whole would take 8 GiB. (Sparse: it takes no room on the disk.)
TEST(RecordsFileHuge, IsNeverReadWhole)
{
    const ScopedWorkDir dir;
    const fs::path file = dir.Path() / "Records.txt";
    WriteFileText(file, wholeText);
    fs::resize_file(file, std::uintmax_t{8} << 30);
    RecordsFile records(file.string());
    EXPECT_EQ(records.Read(), Records{});
    ASSERT_EQ(records.TakeProblems().size(), 1u);
    ASSERT_TRUE(records.Write(Whole()));
    EXPECT_EQ(fs::file_size(file.string() + ".unreadable"), std::uintmax_t{8} << 30);
    EXPECT_EQ(RecordsFile(file.string()).Read(), Whole());
}

// ---------------------------------------------------------------- where it lives

TEST(RecordsFileName, BesideTheProgressFileOfTheStagesInPlay)
{
    StagePack pack;
    pack.stages = {{StageObstacle{0, 10.0f, 20.0f, 0.0f, 0}}};
    EXPECT_EQ(RecordsFile::FileNameFor(nullptr), "Records.txt");
    EXPECT_EQ(RecordsFile::FileNameFor(&pack), "Records-" + pack.ContentHash() + ".txt");
    EXPECT_EQ(pack.ProgressFileName(), "StageData-" + pack.ContentHash() + ".dat");

    const std::string saveFolder = Game.SaveFolder;
    Game.SaveFolder = "saves/";
    EXPECT_EQ(RecordsFile::PathInPlay(), "saves/Records.txt");
    PlayStagePack(std::make_shared<const StagePack>(pack));
    EXPECT_EQ(RecordsFile::FileNameInPlay(), "Records-" + pack.ContentHash() + ".txt");
    EXPECT_EQ(RecordsFile::PathInPlay(), "saves/Records-" + pack.ContentHash() + ".txt");
    PlayStagePack(nullptr);
    Game.SaveFolder = saveFolder;
}

}  // namespace
