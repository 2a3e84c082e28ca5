// The progress file: what a stored number means, what damaged files give, and
// that a failed write never destroys what was stored.
#include "core/GameState.h"
#include "core/ProgressFile.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

struct ReadCase {
    const char* name;
    const char* contents;
    int startStage;
};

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
    Game.StartStage = 99;
    ReadProgressFile();
    EXPECT_TRUE(Game.ProgressFileFound) << c.name;
    EXPECT_EQ(Game.StartStage, c.startStage) << c.name;
}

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

TEST(ProgressFile, MissingFileStartsFromTheFirstStage)
{
    Game.Reset();
    ScopedWorkDir dir;
    Game.StartStage = 7;
    Game.ProgressFileFound = true;
    ReadProgressFile();
    EXPECT_FALSE(Game.ProgressFileFound);
    EXPECT_EQ(Game.StartStage, 0);
}

TEST(ProgressFile, WritesPlainDecimalWithoutLineEnd)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(WriteProgressFile(1280));
    EXPECT_EQ(ReadFileText(ProgressFileName), "1280");
    ASSERT_TRUE(WriteProgressFile(0));
    EXPECT_EQ(ReadFileText(ProgressFileName), "0");
    EXPECT_FALSE(std::filesystem::exists(std::string(ProgressFileName) + ".tmp"));
}

TEST(ProgressFile, FailedWriteKeepsTheOldFileAndReportsFailure)
{
    ScopedWorkDir dir;
    WriteFileText(ProgressFileName, "2560");
    // The temporary file cannot be created where a directory stands.
    std::filesystem::create_directory(std::string(ProgressFileName) + ".tmp");
    EXPECT_FALSE(WriteProgressFile(512));
    EXPECT_EQ(ReadFileText(ProgressFileName), "2560");
}

TEST(ProgressFile, FullDiskDuringTheWriteKeepsTheOldFile)
{
    ScopedWorkDir dir;
    WriteFileText(ProgressFileName, "2560");
    // Writing through this link runs into a full disk at the flush.
    std::filesystem::create_symlink("/dev/full", std::string(ProgressFileName) + ".tmp");
    EXPECT_FALSE(WriteProgressFile(512));
    EXPECT_EQ(ReadFileText(ProgressFileName), "2560");
}

TEST(ProgressFile, FailedRenameKeepsTheOldPlaceAndLeavesNoTemporaryFile)
{
    ScopedWorkDir dir;
    // A directory in the file's place cannot be replaced by a file.
    std::filesystem::create_directory(ProgressFileName);
    std::filesystem::create_directory(std::string(ProgressFileName) + "/keep");
    EXPECT_FALSE(WriteProgressFile(512));
    EXPECT_TRUE(std::filesystem::exists(std::string(ProgressFileName) + "/keep"));
    EXPECT_FALSE(std::filesystem::exists(std::string(ProgressFileName) + ".tmp"));
}

}  // namespace
