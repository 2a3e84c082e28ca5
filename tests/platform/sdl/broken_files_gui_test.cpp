// The table of broken data files through the SDL backend, in the test
// program's window: -1, one line on standard error naming the file and the
// reason, and little memory (the process's peak resident size, started over
// before each load). A named pipe must not block: the test would never end.
#include "platform/sdl/GuiWindow.h"
#include "support/BrokenFiles.h"
#include "support/TestWorld.h"

namespace {

std::string CaseName(const ::testing::TestParamInfo<BrokenFile>& info)
{
    return info.param.name;
}

class SdlBrokenFiles : public ::testing::TestWithParam<BrokenFile> {
protected:
    void SetUp() override
    {
        if (!GuiBackend()) GTEST_SKIP() << "no display";
    }
};

TEST_P(SdlBrokenFiles, AreRefusedWithOneLineAndLittleMemory)
{
    const BrokenFile& c = GetParam();
    const ScopedWorkDir dir;
    const std::string path = (dir.Path() / c.fileName).string();
    c.make(path);

    const ChildLoad load = LoadMeasured([&](const std::string& p) { return LoadAsset(c.kind, p); }, path, c.unreadable);
    EXPECT_EQ(load.handle, -1) << c.name;
    EXPECT_EQ(LinesNaming(load.err, path + ": "), 1) << c.name << ": " << load.err;
    RecordProperty("peakGrowthKb", std::to_string(load.peakGrowthKb));
    if (memoryMeasured) {
        EXPECT_LT(load.peakGrowthKb, refusalBudgetKb) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Sdl, SdlBrokenFiles, ::testing::ValuesIn(BrokenFileTable()), CaseName);

class SdlLargestAccepted : public SdlBrokenFiles {};

TEST_P(SdlLargestAccepted, LoadsWithinTheBudget)
{
    const BrokenFile& c = GetParam();
    const ScopedWorkDir dir;
    const std::string path = (dir.Path() / c.fileName).string();
    c.make(path);

    const ChildLoad load = LoadMeasured([&](const std::string& p) { return LoadAsset(c.kind, p); }, path, false);
    EXPECT_GE(load.handle, 0) << c.name << ": " << load.err;
    RecordProperty("peakGrowthKb", std::to_string(load.peakGrowthKb));
    if (memoryMeasured) {
        EXPECT_LT(load.peakGrowthKb, refusalBudgetKb) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Sdl, SdlLargestAccepted, ::testing::ValuesIn(LargestAcceptedTable()), CaseName);

}  // namespace
