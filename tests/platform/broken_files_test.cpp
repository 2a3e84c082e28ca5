// Broken data files through the headless backend, each loaded in a child
// process of its own: -1, one line on standard error naming the file and the
// reason, and little memory, whatever the file claims. The same table runs
// through the SDL backend in tests/platform/sdl/broken_files_gui_test.cpp.
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/BrokenFiles.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void UseHeadless()
{
    PlatformUseBackend(std::make_unique<HeadlessBackend>(1));
    PlatformInit();
}

std::string CaseName(const ::testing::TestParamInfo<BrokenFile>& info)
{
    return info.param.name;
}

class BrokenFiles : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFiles, AreRefusedWithOneLineAndLittleMemory)
{
    const BrokenFile& c = GetParam();
    const ScopedWorkDir dir;
    const std::string path = (dir.Path() / c.fileName).string();
    c.make(path);

    const ChildLoad load = LoadInChild(UseHeadless, [&](const std::string& p) { return LoadAsset(c.kind, p); },
                                       path, c.unreadable);
    ASSERT_TRUE(load.finished) << c.name << ": the load did not return";
    EXPECT_EQ(load.handle, -1) << c.name;
    EXPECT_EQ(LinesNaming(load.err, path + ": "), 1) << c.name << ": " << load.err;
    RecordProperty("peakGrowthKb", std::to_string(load.peakGrowthKb));
    if (memoryMeasured) {
        EXPECT_LT(load.peakGrowthKb, refusalBudgetKb) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Headless, BrokenFiles, ::testing::ValuesIn(BrokenFileTable()), CaseName);

class LargestAccepted : public ::testing::TestWithParam<BrokenFile> {};

// At the edge of the limits a file still loads, and costs at most the budget.
TEST_P(LargestAccepted, LoadsWithinTheBudget)
{
    const BrokenFile& c = GetParam();
    const ScopedWorkDir dir;
    const std::string path = (dir.Path() / c.fileName).string();
    c.make(path);

    const ChildLoad load = LoadInChild(UseHeadless, [&](const std::string& p) { return LoadAsset(c.kind, p); },
                                       path, false);
    ASSERT_TRUE(load.finished) << c.name;
    EXPECT_GE(load.handle, 0) << c.name << ": " << load.err;
    RecordProperty("peakGrowthKb", std::to_string(load.peakGrowthKb));
    if (memoryMeasured) {
        EXPECT_LT(load.peakGrowthKb, refusalBudgetKb) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Headless, LargestAccepted, ::testing::ValuesIn(LargestAcceptedTable()), CaseName);

}  // namespace
