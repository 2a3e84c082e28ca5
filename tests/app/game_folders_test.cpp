// Where the game finds its data and keeps its save: the search order over
// $VELORIN_DATA_DIR, ./data, data/ beside the program and the installed
// ../share/velorin/data; the save folder that goes with each; the one-line
// message when nothing holds the data. Temporary folders and a made-up
// program path stand in for the machine; the real home is never touched.
#include "app/GameFolders.h"
#include "core/GameState.h"
#include "core/ProgressFile.h"
#include "assets/AssetCatalogue.h"
#include "play/StageTable.h"
#include "support/ChildProcess.h"
#include "support/SimulatorRun.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every catalogue file, empty: the search looks at names, not contents.
void MakeDataFolder(const fs::path& folder, const std::string& leaveOut = "")
{
    for (const std::string& file : AssetCatalogue::AllFiles()) {
        if (file == leaveOut) continue;
        fs::create_directories((folder / file).parent_path());
        std::ofstream(folder / file).put('x');
    }
}

// The places a case fills with data, under one temporary root:
//   work/data   prefix/bin/data   prefix/share/velorin/data   elsewhere/assets
enum Where { Working = 1, BesideProgram = 2, Installed = 4, FromVariable = 8 };

struct SearchCase {
    const char* name;
    int filled;                // Where bits holding the whole catalogue
    int partial;               // Where bits holding all but one file
    bool variableSet;          // $VELORIN_DATA_DIR names elsewhere/assets
    const char* data;          // expected data folder, relative to the root; "data/" as is; nullptr: none
    bool saveInWorkingFolder;  // otherwise $XDG_DATA_HOME/velorin/
};

const SearchCase searchCases[] = {
    {"WorkingFolderAsToday", Working, 0, false, "data/", true},
    {"BesideTheProgram", BesideProgram, 0, false, "prefix/bin/data/", false},
    {"InstalledPrefix", Installed, 0, false, "prefix/share/velorin/data/", false},
    {"VariableFirst", FromVariable | Working | BesideProgram | Installed, 0, true, "elsewhere/assets/", false},
    {"WorkingBeforeProgram", Working | BesideProgram | Installed, 0, false, "data/", true},
    {"BesideBeforeInstalled", BesideProgram | Installed, 0, false, "prefix/bin/data/", false},
    {"VariableWithoutDataSkipped", Installed, FromVariable, true, "prefix/share/velorin/data/", false},
    {"PartialWorkingFolderSkipped", Installed, Working, false, "prefix/share/velorin/data/", false},
    {"VariableUnusedWhenUnset", Installed | FromVariable, 0, false, "prefix/share/velorin/data/", false},
    {"NoneFound", 0, Working | Installed, true, nullptr, false},
};

class GameFolderSearchTable : public ::testing::TestWithParam<SearchCase> {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("velorin-folders-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "work");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path FolderOf(Where where) const
    {
        switch (where) {
        case Working: return root / "work" / "data";
        case BesideProgram: return root / "prefix" / "bin" / "data";
        case Installed: return root / "prefix" / "share" / "velorin" / "data";
        case FromVariable: return root / "elsewhere" / "assets";
        }
        return {};
    }

    FolderEnvironment Environment(bool variableSet) const
    {
        FolderEnvironment environment;
        if (variableSet) environment.dataDir = FolderOf(FromVariable).string();
        environment.xdgDataHome = (root / "xdg").string();
        environment.home = (root / "home").string();
        environment.workingFolder = root / "work";
        environment.executable = root / "prefix" / "bin" / "velorin";   // never run: only its folder counts
        return environment;
    }

    fs::path root;
};

TEST_P(GameFolderSearchTable, FindsTheFirstPlaceHoldingTheData)
{
    const SearchCase& c = GetParam();
    for (const Where where : {Working, BesideProgram, Installed, FromVariable}) {
        if (c.filled & where) MakeDataFolder(FolderOf(where));
        if (c.partial & where) MakeDataFolder(FolderOf(where), "Sound/4.mp3");
    }
    const GameFolderSearch search(Environment(c.variableSet));
    const std::optional<GameFolders> folders = search.Find();
    if (!c.data) {
        EXPECT_FALSE(folders) << c.name;
        return;
    }
    ASSERT_TRUE(folders) << c.name << ": " << search.NotFoundMessage();
    const std::string expected = std::string(c.data) == "data/" ? "data/" : (root / c.data).string();
    EXPECT_EQ(folders->data, expected) << c.name;
    EXPECT_EQ(folders->save, c.saveInWorkingFolder ? "" : (root / "xdg" / "velorin/").string()) << c.name;
    EXPECT_FALSE(fs::exists(root / "xdg")) << c.name << ": the save folder is made only when saving";
}

INSTANTIATE_TEST_SUITE_P(Places, GameFolderSearchTable, ::testing::ValuesIn(searchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFolderSearchTable, NothingFoundNamesEveryPlaceTriedAndWhatItLacksOnOneLine)
{
    MakeDataFolder(FolderOf(FromVariable), "Sound/4.mp3");
    FolderEnvironment environment = Environment(true);
    std::string message = GameFolderSearch(environment).NotFoundMessage();
    EXPECT_EQ(message.find('\n'), std::string::npos);
    const std::string root_ = root.string();
    EXPECT_EQ(message, "no game data found; tried $VELORIN_DATA_DIR (" + root_ + "/elsewhere/assets): lacks Sound/4.mp3; "
                       "./data (" + root_ + "/work/data): no such folder; " + root_ + "/prefix/bin/data: no such folder; " +
                       root_ + "/prefix/share/velorin/data: no such folder "
                       "(set VELORIN_DATA_DIR to the folder that holds all the game's files)");
    environment.dataDir.reset();
    message = GameFolderSearch(environment).NotFoundMessage();
    EXPECT_EQ(message.rfind("no game data found; tried $VELORIN_DATA_DIR (not set); ./data (", 0), 0u) << message;
}

// $VELORIN_DATA_DIR asked for a folder that cannot serve: the place used
// instead is named, with what the asked one lacks.
TEST_F(GameFolderSearchTable, AVariableThatCannotServeIsNamedWithWhatItLacks)
{
    MakeDataFolder(FolderOf(Installed));
    const auto note = [](const FolderEnvironment& environment) {
        const GameFolderSearch search(environment);
        return search.FallbackNote(*search.Find());
    };
    const std::string root_ = root.string();
    const std::string installed = root_ + "/prefix/share/velorin/data/";
    EXPECT_EQ(note(Environment(true)),
              "$VELORIN_DATA_DIR (" + root_ + "/elsewhere/assets) is no folder; using " + installed + " instead");
    MakeDataFolder(FolderOf(FromVariable), "Title.png");
    EXPECT_EQ(note(Environment(true)),
              "$VELORIN_DATA_DIR (" + root_ + "/elsewhere/assets) lacks Title.png; using " + installed + " instead");
    EXPECT_EQ(note(Environment(false)), "");
    fs::remove_all(FolderOf(FromVariable));
    MakeDataFolder(FolderOf(FromVariable));
    EXPECT_EQ(note(Environment(true)), "");
}

// Where the save goes once the data came from anywhere but ./data.
struct SaveCase {
    const char* name;
    const char* xdg;    // nullptr: unset
    const char* home;   // nullptr: unset
    const char* save;   // expected
};

const SaveCase saveCases[] = {
    {"XdgDataHome", "/x/share", "/h", "/x/share/velorin/"},
    {"XdgWithSlash", "/x/share/", "/h", "/x/share/velorin/"},
    {"HomeDefault", nullptr, "/h", "/h/.local/share/velorin/"},
    {"EmptyXdgMeansDefault", "", "/h", "/h/.local/share/velorin/"},
    {"RelativeXdgIgnored", "x/share", "/h", "/h/.local/share/velorin/"},
    {"NoHomeAtAllKeepsTheWorkingFolder", nullptr, nullptr, ""},
};

class SaveFolderTable : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveFolderTable, FollowsTheXdgRules)
{
    const SaveCase& c = GetParam();
    const ScopedWorkDir dir;
    MakeDataFolder("installed");
    FolderEnvironment environment;
    if (c.xdg) environment.xdgDataHome = c.xdg;
    if (c.home) environment.home = c.home;
    environment.workingFolder = dir.Path();
    environment.dataDir = (dir.Path() / "installed").string();
    const std::optional<GameFolders> folders = GameFolderSearch(environment).Find();
    ASSERT_TRUE(folders) << c.name;
    EXPECT_EQ(folders->save, c.save) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rules, SaveFolderTable, ::testing::ValuesIn(saveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The progress file in the player's data folder: the folder is made by the
// first save, and the title reads the file back from there.
TEST(SaveFolder, FirstSaveMakesTheFolderAndReadsBackFromIt)
{
    const ScopedWorkDir dir;
    Game.Reset();
    Game.SaveFolder = (dir.Path() / "xdg" / "velorin/").string();
    ASSERT_TRUE(WriteProgressFile(ProgressFileName, 1280));
    EXPECT_EQ(ReadFileText(dir.Path() / "xdg" / "velorin" / "StageData.dat"), "1280");
    EXPECT_FALSE(fs::exists(dir.Path() / "StageData.dat"));
    ReadProgressFile(ProgressFileName, stageCount);
    EXPECT_TRUE(Game.ProgressFileFound);
    EXPECT_EQ(Game.StartStage, 5);
    Game.Reset();
}

// A save folder that cannot be made ($XDG_DATA_HOME read-only, or a file):
// nothing is stored there yet, so nothing reads as unreadable, and the save
// names the folder and the system's reason. Run as a plain user, so the
// folder's permissions bind.
struct UnmadeCase {
    const char* name;
    void (*setUp)();
    const char* reason;
};

const UnmadeCase unmadeCases[] = {
    {"ReadOnlyDataHome", [] { fs::create_directory("xdg"); fs::permissions("xdg", fs::perms(0555)); },
     "Permission denied"},
    {"DataHomeIsAFile", [] { WriteFileText("xdg", "not a folder"); }, "Not a directory"},
};

class UnmadeSaveFolder : public ::testing::TestWithParam<UnmadeCase> {};

TEST_P(UnmadeSaveFolder, ReadsAsNoFileAndTheSaveSaysWhy)
{
    const UnmadeCase& c = GetParam();
    const ScopedWorkDir dir;
    fs::permissions(dir.Path(), fs::perms::all);
    c.setUp();
    const ChildOutcome outcome = RunInChild([&] {
        Game.Reset();
        Game.SaveFolder = (dir.Path() / "xdg" / "velorin/").string();
        ReadProgressFile(ProgressFileName, stageCount);
        std::string reason;
        const bool saved = WriteProgressFile(ProgressFileName, 256, reason);
        return std::to_string(Game.ProgressFileFound) + std::to_string(Game.ProgressUnreadable) +
               std::to_string(saved) + " " + reason;
    }, true);
    const std::string folder = (dir.Path() / "xdg" / "velorin/").string();
    EXPECT_EQ(outcome.report.rfind("000 cannot make the folder " + folder + ": ", 0), 0u) << c.name << ": " << outcome.report;
    EXPECT_NE(outcome.report.find(c.reason), std::string::npos) << c.name << ": " << outcome.report;
}

INSTANTIATE_TEST_SUITE_P(Places, UnmadeSaveFolder, ::testing::ValuesIn(unmadeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The game program itself, with no data anywhere it looks: one line, status 1,
// and no window (it runs without a display).
TEST(GameProgramData, NoneFoundSaysWhereItLookedAndExits1)
{
    const ScopedWorkDir dir;
    const SimulatorRun run =
        RunProgramFile(std::string("env -u VELORIN_DATA_DIR -u DISPLAY \"") + VELORIN_GAME + "\"", "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("velorin: no game data found; tried $VELORIN_DATA_DIR (not set); ./data (", 0), 0u)
        << run.err;
    EXPECT_NE(run.err.find("/share/velorin/data"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

}  // namespace
