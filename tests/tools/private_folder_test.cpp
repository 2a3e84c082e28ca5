// The simulator's private folder, as a run without --dir makes it from the
// folder it was started in: its data/ holds the caller's data files (through
// a link, a junction, or a copy where the system makes neither, as under
// Wine), what the game writes stays in it, and it goes away with everything in
// it while the caller's files stay whole, a read-only one included.
#include "tools/sim/PrivateFolder.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(PrivateFolder, SeesTheDataFilesAndGoesAwayLeavingThemWhole)
{
    const ScopedWorkDir dir;
    fs::create_directories("data/Sound");
    WriteFileText("data/Title.png", "title");
    WriteFileText("data/Sound/1.mp3", "music");
    WriteFileText("data/Hit.wav", "hit");
    fs::permissions("data/Hit.wav", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    fs::path made;
    {
        std::string error;
        const PrivateFolder folder(fs::path(".") / "data", error);
        ASSERT_FALSE(folder.Path().empty()) << error;
        made = folder.Path();
        EXPECT_TRUE(made.is_absolute()) << made;
        EXPECT_EQ(ReadFileText(made / "data" / "Title.png"), "title");
        EXPECT_EQ(ReadFileText(made / "data" / "Sound" / "1.mp3"), "music");
        EXPECT_EQ(ReadFileText(made / "data" / "Hit.wav"), "hit");
        WriteFileText(made / "StageData.dat", "256");
    }

    EXPECT_FALSE(fs::exists(made)) << made;
    EXPECT_FALSE(fs::exists("StageData.dat"));
    EXPECT_EQ(ReadFileText("data/Title.png"), "title");
    EXPECT_EQ(ReadFileText("data/Sound/1.mp3"), "music");
    EXPECT_EQ(ReadFileText("data/Hit.wav"), "hit");
    fs::permissions("data/Hit.wav", fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
