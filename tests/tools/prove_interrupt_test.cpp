// A signal during velorin-sim --prove ends the whole run, the copies of the
// game it forks to look ahead included: one summary that says it was
// interrupted, no process of the run left behind, and the pack written once,
// whole, with every proof it had before (as a terminal's Ctrl+C reaches the
// whole process group, and as a kill reaches the original alone).
#include "support/SimulatorRun.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The first stages of the game's own: each attempt at one takes copies of the game.
std::string FirstStagesOfTheGame(int count)
{
    const std::string all = ReadFileText(fs::path(GameDataFolder()) / "stages" / "velorin.txt");
    std::size_t end = 0;
    for (int stage = 0; stage <= count && end != std::string::npos; ++stage) end = all.find("\nstage", end + 1);
    return all.substr(0, end == std::string::npos ? all.size() : end + 1);
}

int Count(const std::string& text, const std::string& what)
{
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

constexpr int stages = 30;

struct Interruption {
    const char* name;
    const char* signal;
    int afterStage;   // sent once this stage's line is out; 0: a moment after the start
    bool wholeGroup;  // the terminal's way; else the original alone
};

class ProveInterrupted : public ::testing::TestWithParam<Interruption> {
protected:
    ScopedWorkDir dir{GameDataFolder()};
};

TEST_P(ProveInterrupted, EndsEveryCopyAndKeepsTheProofs)
{
    const Interruption& c = GetParam();
    // Proven whole once, for every case: every stage has a proof to keep.
    static std::string proven;
    if (proven.empty()) {
        WriteFileText("pack.txt", FirstStagesOfTheGame(stages));
        ASSERT_EQ(RunSimulatorProgram("--prove pack.txt").status, 0) << ReadFileText("err.txt");
        proven = ReadFileText("pack.txt");
    }
    ASSERT_EQ(Count(proven, "\nproof "), stages);
    WriteFileText("pack.txt", proven);

    // The run in a session of its own, so that its whole group can be signalled
    // and looked for afterwards.
    const std::string script =
        "rm -f out.txt err.txt\n"
        "setsid \"" + std::string(VELORIN_SIM) + "\" --prove pack.txt >out.txt 2>err.txt & run=$!\n"
        // A background job starts with SIGINT ignored: not before the run catches it.
        "until [ $(( 0x$(awk '/^SigCgt/ {print $2}' /proc/$run/status) & 2 )) -ne 0 ]; do sleep 0.01; done\n"
        + (c.afterStage == 0 ? std::string("sleep 0.2\n")
                             : "until grep -q '^stage " + std::to_string(c.afterStage) + ":' out.txt; do sleep 0.01; done\n") +
        "kill -" + c.signal + " " + (c.wholeGroup ? "-$run" : "$run") + "\n"
        "timeout 60 sh -c \"while kill -0 $run 2>/dev/null; do sleep 0.1; done\" || echo 'still running' >>left.txt\n"
        "wait $run; echo $? >status.txt\n"
        // Copies killed with their original are gone within moments.
        "for i in $(seq 50); do pgrep -s $run >/dev/null || exit 0; sleep 0.1; done\n"
        "pgrep -a -s $run >>left.txt\n";
    WriteFileText("interrupt.sh", script);
    ASSERT_EQ(std::system("sh interrupt.sh"), 0);
    EXPECT_FALSE(fs::exists("left.txt")) << ReadFileText("left.txt");

    const std::string out = ReadFileText("out.txt");
    const std::string err = ReadFileText("err.txt");
    EXPECT_EQ(ReadFileText("status.txt"), "1\n") << out << err;
    EXPECT_EQ(Count(out, "stages proven; the proofs are in"), 1) << out;
    EXPECT_NE(out.find("interrupted at stage "), std::string::npos) << out;
    EXPECT_EQ(out.find("(--frames)"), std::string::npos) << out;
    EXPECT_EQ(err, "velorin-sim: the proving was interrupted; the proofs made before it are kept\n") << out;

    // Whole, and every stage still proven: the new proofs and the earlier ones.
    const std::string after = ReadFileText("pack.txt");
    EXPECT_EQ(after.substr(0, after.find("\nproof ")), proven.substr(0, proven.find("\nproof ")));
    EXPECT_EQ(Count(after, "\nproof "), stages) << after;
    EXPECT_EQ(Count(after, "\nend\n"), stages);
    const SimulatorRun check = RunSimulatorProgram("--check pack.txt");
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

const Interruption interruptions[] = {
    {"CtrlCEarly", "INT", 0, true},
    {"CtrlCOnTheWay", "INT", 2, true},
    {"TerminatedOnTheWay", "TERM", 5, true},
    {"OriginalAloneInterrupted", "INT", 3, false},
};

INSTANTIATE_TEST_SUITE_P(Signals, ProveInterrupted, ::testing::ValuesIn(interruptions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
