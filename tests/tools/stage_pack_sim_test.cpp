// velorin-sim with stage packs over the real artwork: a two-stage pack played
// through to the all-stages-cleared scene with its progress kept apart from
// the game's; --prove on a pack with one winnable and one impossible stage;
// --check on its proofs, before and after an edit; a broken pack refused.
#include "core/SceneNumbers.h"
#include "support/SimulatorRun.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string packHead = "velorin-stages 1\nname Two\nauthor Tests\n";
// Stage 1 is easy; on stage 2 an obstacle stands on the waiting piece.
const std::string easyStage = "stage\nGrow 0 250\n";
const std::string impossibleStage = "stage\nShrink -400 0   # on the piece\n";

class StagePackSimulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(GameDataFolder())) << "the simulator plays on the game's own data/";
    }

    // The single file whose name starts with StageData- in the folder.
    static std::string PackProgressFile()
    {
        std::string found;
        for (const fs::directory_entry& entry : fs::directory_iterator("."))
            if (entry.path().filename().string().rfind("StageData-", 0) == 0) found = entry.path().filename().string();
        return found;
    }

    ScopedWorkDir dir{GameDataFolder()};
};

TEST_F(StagePackSimulator, TwoStagePackPlaysToTheClearedSceneWithItsOwnProgress)
{
    WriteFileText("StageData.dat", "1024");   // the game's own progress: stage 5
    WriteFileText("two.txt", packHead + easyStage + "stage\nRise 0 0\n");
    const SimulatorRun run = RunSimulatorProgram("--autoplay --dir . --stages two.txt --seed 4 --trace t.txt");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("total: 2 of 2 stages cleared"), std::string::npos) << run.out;

    // The stages played are the pack's two, then the all-stages-cleared scene.
    std::istringstream trace(ReadFileText("t.txt"));
    long lastStagePlayed = -1;
    bool clearedSceneSeen = false;
    for (std::string line; std::getline(trace, line);) {
        const long scene = NumberAfter(line, "scene");
        if (scene == playScene) lastStagePlayed = std::max(lastStagePlayed, NumberAfter(line, "stage"));
        if (scene == clearedScene) clearedSceneSeen = true;
    }
    EXPECT_EQ(lastStagePlayed, 1);
    EXPECT_TRUE(clearedSceneSeen);

    // The game's save is untouched; the pack's is beside it.
    EXPECT_EQ(ReadFileText("StageData.dat"), "1024");
    const std::string packSave = PackProgressFile();
    ASSERT_FALSE(packSave.empty());
    EXPECT_EQ(packSave.size(), std::string("StageData-0123456789abcdef.dat").size()) << packSave;
    EXPECT_EQ(ReadFileText(packSave), "0");   // quit at the title after free play
}

TEST_F(StagePackSimulator, ProveFindsTheWinnableStageAndCheckFollowsEdits)
{
    WriteFileText("pack.txt", "# two stages\n" + packHead + easyStage + impossibleStage);
    const SimulatorRun prove = RunSimulatorProgram("--prove pack.txt");
    EXPECT_EQ(prove.status, 1) << prove.out << prove.err;
    EXPECT_EQ(prove.out.rfind("stage 1: proven in 1 attempt\nstage 2: not proven: the waiting piece is touched", 0), 0u)
        << prove.out;
    EXPECT_EQ(prove.err, "velorin-sim: 1 of 2 stages not proven\n");
    const std::string proven = ReadFileText("pack.txt");
    EXPECT_EQ(proven.rfind("# two stages\n" + packHead + easyStage + impossibleStage + "\nproof 1 ", 0), 0u) << proven;

    const SimulatorRun check = RunSimulatorProgram("--check pack.txt");
    EXPECT_EQ(check.status, 1) << check.err;
    EXPECT_EQ(check.out.rfind("stage 1: holds (cleared on frame ", 0), 0u) << check.out;
    EXPECT_NE(check.out.find("\nstage 2: no proof (velorin-sim --prove writes one)\n"), std::string::npos) << check.out;

    // Making stage 2 winnable leaves stage 1's proof holding; moving stage 1's
    // obstacle breaks it, even though the old input might still get through.
    std::string edited = proven;
    edited.replace(edited.find("Shrink -400 0"), 13, "Grow 0 -250  ");
    WriteFileText("pack.txt", edited);
    EXPECT_EQ(RunSimulatorProgram("--check pack.txt").out.rfind("stage 1: holds", 0), 0u);
    edited.replace(edited.find("Grow 0 250"), 10, "Grow 0 260");
    WriteFileText("pack.txt", edited);
    const SimulatorRun after = RunSimulatorProgram("--check pack.txt");
    EXPECT_EQ(after.status, 1);
    EXPECT_EQ(after.out.rfind("stage 1: does not hold: the stage was changed after it was proven\n", 0), 0u) << after.out;

    // Proved again, both hold.
    ASSERT_EQ(RunSimulatorProgram("--prove pack.txt").status, 0);
    const SimulatorRun again = RunSimulatorProgram("--check pack.txt");
    EXPECT_EQ(again.status, 0) << again.out << again.err;
}

// The record of a stage's proof, between its "proof" line and its "end".
std::string ProofRecord(const std::string& pack, int stage)
{
    const std::size_t line = pack.find("\nproof " + std::to_string(stage) + " ");
    const std::size_t start = pack.find('\n', line + 1) + 1;
    return pack.substr(start, pack.find("\nend\n", start) + 1 - start);
}

// The pack with a stage's proof record replaced.
std::string WithProofRecord(std::string pack, int stage, const std::string& record)
{
    const std::string old = ProofRecord(pack, stage);
    return pack.replace(pack.find(old), old.size(), record);
}

TEST_F(StagePackSimulator, CheckEndsInBoundedTimeAndSaysWhyAProofFails)
{
    WriteFileText("pack.txt", packHead + easyStage + "stage\nGrow 0 -250\n");
    ASSERT_EQ(RunSimulatorProgram("--prove pack.txt").status, 0);
    const std::string proven = ReadFileText("pack.txt");

    struct Case {
        std::string record;   // stage 2's proof
        std::string says;     // the start of stage 2's line
    };
    const Case cases[] = {
        // Once played for ever on the title: no proof takes more than ten minutes.
        {"1000000000000 Esc\n", "does not hold: its record does not reach the stage within 36000 frames (ten minutes)"},
        {"1-1000000000000 Right\n", "does not hold: its record does not reach the stage within 36000 frames"},
        {"300 Close\n", "does not hold: the record closes the window on frame 300, before the stage was cleared"},
        {"# seed: 18446744073709551616\n1 Enter\n", "does not hold: its record cannot be read: "},
        // Stage 1's record continues at stage 1, not at stage 2.
        {ProofRecord(proven, 1), "does not hold: its record plays stage 1, not this one"},
    };
    for (const Case& c : cases) {
        WriteFileText("pack.txt", WithProofRecord(proven, 2, c.record));
        const SimulatorRun check = RunSimulatorProgram("--check pack.txt", "timeout 300 ");
        EXPECT_EQ(check.status, 1) << c.record << check.err;
        EXPECT_EQ(check.out.rfind("stage 1: holds", 0), 0u) << check.out;
        EXPECT_NE(check.out.find("\nstage 2: " + c.says), std::string::npos) << c.record << check.out;
    }
}

// Proves `original` (three stages) as pack.txt in the background and, once
// the first stage's line is out, writes `edit` over it, as an author saving in
// an editor would. The prover is stopped while the edit is written; if its last
// stage's line was already out by then, it may have read the pack again
// before the edit, so the run is tried again (a loaded machine can be that slow).
SimulatorRun ProveWhileEditing(const std::string& original, const std::string& edit)
{
    WriteFileText("edit.txt", edit);
    SimulatorRun run;
    for (int attempt = 0; attempt < 5; ++attempt) {
        WriteFileText("pack.txt", original);
        std::filesystem::remove("pack-proven.txt");
        run = RunProgramFile("sh -c '\"$0\" --prove pack.txt & run=$!; "
                             "while ! grep -q \"^stage 1:\" out.txt; do sleep 0.05; done; kill -STOP $run; "
                             "if grep -q \"^stage 3:\" out.txt; then echo edited-too-late >&2; fi; "
                             "cp edit.txt pack.txt; kill -CONT $run; wait $run' \"" + std::string(VELORIN_SIM) + "\"",
                             "");
        if (run.err.find("edited-too-late") == std::string::npos) break;
    }
    return run;
}

TEST_F(StagePackSimulator, AnEditSavedWhileProvingIsKept)
{
    const std::string stages = packHead + easyStage + "stage\nGrow 0 -250\nstage\nRise 200 0\n";

    // Only its words changed: the proofs go into the text as it is now.
    const std::string reworded = "# reworded while proving\n" + stages;
    const SimulatorRun merged = ProveWhileEditing(stages, reworded);
    EXPECT_EQ(merged.status, 0) << merged.out << merged.err;
    EXPECT_NE(merged.out.find("3 of 3 stages proven; the proofs are in 'pack.txt'\n"), std::string::npos) << merged.out;
    EXPECT_EQ(ReadFileText("pack.txt").rfind(reworded + "\nproof 1 ", 0), 0u);
    EXPECT_EQ(RunSimulatorProgram("--check pack.txt").status, 0);

    // Its stages changed: the pack stays as edited, the proofs go beside it.
    const std::string restaged = packHead + easyStage;
    const SimulatorRun beside = ProveWhileEditing(stages, restaged);
    EXPECT_EQ(beside.status, 1) << beside.out << beside.err;
    EXPECT_NE(beside.out.find("3 of 3 stages proven; the proofs are in 'pack-proven.txt' ('pack.txt' was left as it is: "
                              "its stages were changed while it was being proven)\n"),
              std::string::npos)
        << beside.out;
    EXPECT_EQ(ReadFileText("pack.txt"), restaged);
    EXPECT_EQ(ReadFileText("pack-proven.txt").rfind(stages + "\nproof 1 ", 0), 0u);
    EXPECT_EQ(RunSimulatorProgram("--check pack-proven.txt").status, 0);
}

TEST_F(StagePackSimulator, ProofsThatCannotBeWrittenAreNotLost)
{
    // Larger than the files this run may write: neither the pack nor a file
    // beside it takes the proofs, so they come out on standard output.
    const std::string pack = "# " + std::string(900, '-') + "\n" + packHead + easyStage;   // 1 KiB with its proof
    WriteFileText("pack.txt", pack);
    const SimulatorRun full = RunProgramFile(
        "sh -c 'trap \"\" XFSZ; ulimit -f 2; exec \"$0\" --prove pack.txt 2>prove-err.txt' \"" + std::string(VELORIN_SIM) +
            "\" | cat",
        "");
    EXPECT_EQ(full.status, 0);   // cat's
    const std::string err = ReadFileText("prove-err.txt");
    EXPECT_NE(err.find("velorin-sim: cannot write the proofs into 'pack.txt' ("), std::string::npos) << err;
    EXPECT_NE(err.find("they were printed on standard output"), std::string::npos) << err;
    EXPECT_EQ(ReadFileText("pack.txt"), pack);
    const std::size_t printed = full.out.find("the pack as proven follows\n");
    ASSERT_NE(printed, std::string::npos) << full.out;
    WriteFileText("printed.txt", full.out.substr(printed + std::string("the pack as proven follows\n").size()));
    EXPECT_EQ(RunSimulatorProgram("--check printed.txt").status, 0) << ReadFileText("out.txt");
}

TEST_F(StagePackSimulator, BrokenPackIsRefusedBeforeTheRunWithALineAProblem)
{
    WriteFileText("bad.txt", packHead + "stage\nRize 0 0\nGrow 600 0\n");
    const SimulatorRun run = RunSimulatorProgram("--stages bad.txt --dir . --trace t.txt");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "velorin-sim: bad.txt:5:1: expected a pattern name (Grow, Shrink, Burst, Rise, Sink, Swing, Hop, Circuit, "
              "Fountain, Spark, Wander, Bounce) or 'stage', not 'Rize'\n"
              "velorin-sim: bad.txt:6:6: x 600 is out of range: -500 to 500\n");
    EXPECT_FALSE(fs::exists("t.txt"));

    // The pack's own words are quoted with their terminal controls escaped.
    WriteFileText("escape.txt", packHead + "stage\nRi\x1b]0;owned\x07ze 0 0\n");
    const SimulatorRun escaped = RunSimulatorProgram("--stages escape.txt");
    EXPECT_EQ(escaped.status, 2);
    EXPECT_NE(escaped.err.find("not 'Ri\\x1b]0;owned\\x07ze'\n"), std::string::npos) << escaped.err;
    EXPECT_EQ(escaped.err.find('\x1b'), std::string::npos);

    // A file of the system's that says it is empty is read for what it holds.
    const SimulatorRun status = RunSimulatorProgram("--stages /proc/self/status");
    EXPECT_EQ(status.status, 2);
    EXPECT_EQ(status.err.rfind("velorin-sim: /proc/self/status:1:1: expected the version line 'velorin-stages 1' first, not 'Name:'", 0), 0u)
        << status.err;

    // The automatic player's range counts the pack's stages.
    WriteFileText("two.txt", packHead + easyStage + easyStage);
    const SimulatorRun range = RunSimulatorProgram("--autoplay --stages two.txt --stages 0-2");
    EXPECT_EQ(range.status, 2);
    EXPECT_EQ(range.err, "velorin-sim: --stages needs A-B with 0 <= A <= B <= 1 for the 2 stages of 'two.txt', not '0-2'\n");

    // Nothing the run writes may land on the pack.
    const SimulatorRun onThePack = RunSimulatorProgram("--autoplay --stages two.txt --record two.txt");
    EXPECT_EQ(onThePack.status, 2);
    EXPECT_EQ(onThePack.err, "velorin-sim: --record 'two.txt' is the stage pack being played\n");
}

}  // namespace
