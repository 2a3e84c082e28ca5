// The simulator's records file is the run's own: a copy of the game the
// automatic player forks to look ahead plays on from the run's state, and
// what it counts there must never reach the file (nor put a broken one
// aside), while the run itself keeps its records as the game does.
#include "app/RecordsText.h"
#include "support/TestWorld.h"
#include "tools/sim/ForkedRun.h"
#include "tools/sim/RunRecordsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

Records SomeRecords()
{
    Records records;
    records.stagesHash = "0123456789abcdef";
    records.Stage(2).started = 5;
    return records;
}

// What a copy finds after writing records through its store.
std::string WriteInACopy(RunRecordsStore& store)
{
    ForkedRun fork;
    std::string report;
    std::string error;
    if (fork.Start([] { return std::string(); }, report, error) == ForkedRun::Side::Copy) {
        const bool said = store.Write(SomeRecords());
        fork.Finish(std::string(said ? "kept" : "refused") + " " + ReadFileText("Records.txt"));
    }
    EXPECT_TRUE(error.empty()) << error;
    return report;
}

TEST(RunRecordsStore, ACopyOfTheRunWritesNothingAndTheRunItselfDoes)
{
    struct Case {
        const char* what;
        const char* before;   // the file before; nullptr: none
    };
    const Case cases[] = {
        {"no file yet", nullptr},
        {"a file the run read", "velorin-records 1\nstages 1 0123456789abcdef\nstage 1 started 1 cleared 0 lost 0\n"},
        {"a broken file, to be put aside on the run's first write", "no records at all\n"},
    };
    for (const Case& c : cases) {
        ScopedWorkDir dir;
        if (c.before) WriteFileText("Records.txt", c.before);
        RunRecordsStore store("Records.txt");
        store.Read();

        EXPECT_EQ(WriteInACopy(store), std::string("kept ") + (c.before ? c.before : "")) << c.what;
        EXPECT_FALSE(ForkedRun::InCopy());
        EXPECT_EQ(ReadFileText("Records.txt"), c.before ? c.before : "") << c.what;
        EXPECT_FALSE(fs::exists("Records.txt.unreadable")) << c.what;

        ASSERT_TRUE(store.Write(SomeRecords())) << c.what;
        EXPECT_EQ(ReadFileText("Records.txt"), RecordsText::ToText(SomeRecords())) << c.what;
    }
}

}  // namespace
