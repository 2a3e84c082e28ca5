// The player's records in velorin-sim, over the real artwork: a run keeps them
// beside its save, a time-attack attempt keeps its clear when it is the best,
// and --check-records replays every best of a records file, telling those
// that hold from those that were changed or cut.
#include "app/Records.h"
#include "app/RecordsText.h"
#include "play/StagePack.h"
#include "support/SimulatorRun.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// Stage 1 of the game: round the obstacle at the origin, then confirm on
// frame 379 (an attempt's first stage frame is 2). Confirming later waits
// longer before the ride, so the clear is slower.
std::string RoundStroke(int confirm = 379)
{
    // Each line ends in a newline and is written as a record spells its rules, because tests look
    // for this whole text inside a kept record. The confirm spans three frames: 379 gives "379-381
    // Enter". From frame 376 until the confirm nothing is held.
    return "7-89 Stick:0,-1000\n90-303 Stick:1000,0\n304-375 Stick:1000,1000\n" + std::to_string(confirm) + "-" +
           std::to_string(confirm + 2) + " Enter\n";
}

// A pack of one easy stage, for a whole game that takes seconds to play.
const std::string onePack = "velorin-stages 1\nname One\nauthor Tests\nstage\nGrow 0 250\n";
// The stick stays held on the confirm's own frame, so frame 291 is one rule carrying both. Taking
// away the last line therefore removes the confirm and leaves the push on frames 4 to 290.
const std::string onePackStroke = "4-290 Stick:998,0\n291 Enter Stick:998,0\n";

// A text that cannot be parsed fails the test through EXPECT but still returns, since ASSERT
// cannot be used in a function with a result. Callers must check that a stage or best is there
// before using it.
Records ReadRecords(const fs::path& file)
{
    const RecordsReading reading = RecordsText::Parse(ReadFileText(file));
    EXPECT_EQ(reading.state, RecordsReading::State::Read) << file;
    return reading.records;
}

// The records file of a pack played in the working folder.
std::string PackRecordsFile()
{
    // rfind with position 0 tests for a prefix. The hyphen keeps out Records.txt, the file of the
    // game's own stages. Folder order is unspecified, so the result is certain only while one pack
    // has been played here.
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        if (entry.path().filename().string().rfind("Records-", 0) == 0) return entry.path().filename().string();
    return "";
}

// The frames of a time-attack line's clear; -1 when it is no clear.
long ClearedFrames(const std::string& line)
{
    std::smatch match;
    // The count comes from the parentheses, not from the rounded seconds: a line ending in "(450
    // frames)" gives 450. Lines for lost or unfinished attempts do not match and give -1, which no
    // real clear can have.
    if (!std::regex_search(line, match, std::regex(R"(^stage \d+: cleared in \S+ s \((\d+) frames\)\n$)"))) return -1;
    return std::stol(match[1]);
}

// GoogleTest builds a new fixture for each test, so counts never carry over from one test to
// another. Within a test they do add up, because attempts share the working folder and its records
// file.
class SimulatorRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so missing artwork shows up as
        // this one message and not as a string of failed attempts.
        ASSERT_TRUE(fs::exists(GameDataFolder())) << "attempts are played on the game's own data/";
    }

    // Plays stage 1 and returns the run without judging it, since some tests want a failure. With
    // --dir . the records land in the working folder, where the next attempt finds them. The
    // script file is overwritten on each call, and further options go last.
    SimulatorRun TimeAttack(const std::string& script, const std::string& more = "")
    {
        WriteFileText("attempt.txt", script);
        return RunSimulatorProgram("--time-attack 1 --input attempt.txt --dir . " + more);
    }

    ScopedWorkDir dir{GameDataFolder()};
};

TEST_F(SimulatorRecords, AScriptRunCountsItsPlayBesideItsSave)
{
    WriteFileText("script.txt", "148 Enter\n377 Enter\n");   // New Start, past the rule picture
    ASSERT_EQ(RunSimulatorProgram("--input script.txt --frames 700 --trace t.txt").status, 0);
    const Records records = ReadRecords("Records.txt");
    // Fatal, because the lines below index the first stage and would read past an empty list.
    ASSERT_EQ(records.stages.size(), 1u);
    EXPECT_EQ(records.stages[0].started, 1);
    // 700 frames get the run into stage 1 but not through the game, so there is a start to count
    // and no whole-game best.
    EXPECT_FALSE(records.game);
}

TEST_F(SimulatorRecords, ATimeAttackClearIsKeptWithItsRecordAndHoldsWhenChecked)
{
    const SimulatorRun attempt = TimeAttack(RoundStroke());
    ASSERT_EQ(attempt.status, 0) << attempt.out << attempt.err;
    const long frames = ClearedFrames(attempt.out);
    // One bound covers two failures: -1 from an output that is no clear, and a clear reported no
    // later than the confirm that starts the ride.
    ASSERT_GT(frames, 379) << attempt.out;

    const Records records = ReadRecords("Records.txt");
    ASSERT_EQ(records.stages.size(), 1u);
    EXPECT_EQ(records.stages[0].started, 1);
    EXPECT_EQ(records.stages[0].cleared, 1);
    ASSERT_TRUE(records.stages[0].best);
    EXPECT_EQ(records.stages[0].best->frames, frames);
    // The devices as the attempt read them, frame for frame.
    EXPECT_NE(records.stages[0].best->record.find("# stage: 1\n" + RoundStroke()), std::string::npos)
        << records.stages[0].best->record;

    const SimulatorRun check = RunSimulatorProgram("--check-records Records.txt");
    EXPECT_EQ(check.status, 0) << check.err;
    // Cuts out what stands between " in " and " (", unit included. In "stage 1: cleared in 7.50 s
    // (450 frames)" these begin at 16 and 26, so 26 - 16 - 4 = 6 characters from 20 on give "7.50
    // s". The check must print the same time.
    const std::string time = attempt.out.substr(attempt.out.find(" in ") + 4, attempt.out.find(" (") - attempt.out.find(" in ") - 4);
    EXPECT_EQ(check.out, "stage 1: holds (" + time + ")\n1 of 1 bests hold\n");
}

// Both orders are needed: one shows that a slower clear does not replace the best, the other that
// a faster one does.
TEST_F(SimulatorRecords, TheBestStaysAcrossRunsUntilAFasterClear)
{
    struct Case {
        const char* what;
        int firstConfirm;
        int secondConfirm;
    };
    const Case cases[] = {
        {"a slower clear after the best", 379, 479},
        {"a faster clear after the best", 479, 379},
    };
    for (const Case& c : cases) {
        // Both cases use one folder. Without this the second would start with the first one's best
        // and end with 4 starts instead of 2. Removing a file that is not there, as on the first
        // pass, is no error.
        fs::remove("Records.txt");
        const SimulatorRun first = TimeAttack(RoundStroke(c.firstConfirm));
        const SimulatorRun second = TimeAttack(RoundStroke(c.secondConfirm));
        ASSERT_EQ(first.status, 0) << c.what << first.out << first.err;
        ASSERT_EQ(second.status, 0) << c.what << second.out << second.err;
        // The earlier confirm is the faster clear. With 379 then 479 that is the first run's
        // output, with 479 then 379 the second's.
        const long fast = ClearedFrames(c.firstConfirm < c.secondConfirm ? first.out : second.out);
        const long slow = ClearedFrames(c.firstConfirm < c.secondConfirm ? second.out : first.out);
        ASSERT_LT(fast, slow) << c.what;

        const Records records = ReadRecords("Records.txt");
        ASSERT_TRUE(records.stages.at(0).best) << c.what;
        EXPECT_EQ(records.stages[0].best->frames, fast) << c.what;
        // In both cases the kept record must be the stroke confirmed on 379, so that the time and
        // the record are known to come from the same attempt.
        EXPECT_NE(records.stages[0].best->record.find(RoundStroke(379)), std::string::npos) << c.what;
        // The counters take in both attempts, the one that did not become the best included.
        EXPECT_EQ(records.stages[0].started, 2) << c.what;
        EXPECT_EQ(records.stages[0].cleared, 2) << c.what;
    }
}

TEST_F(SimulatorRecords, AnAttemptNotClearedFailsAndIsCountedWithoutABest)
{
    struct Case {
        std::string script;
        std::string more;   // options
        std::string line;   // its start
    };
    // The second limit, 3001, is the script's last input on frame 1 plus 3000 frames. In the last
    // case --frames 300 ends the attempt before the confirm on 379, so a stroke that would clear
    // the stage does not.
    const Case cases[] = {
        {"7-400 Stick:1000,0\n401-403 Enter\n", "", "stage 1: lost on frame "},                // into the obstacle
        {"1 Up\n", "", "stage 1: not cleared within 3001 frames\n"},                            // waits after its input
        {"1 Up\n100 Esc\n", "", "stage 1: not cleared: the attempt was left on frame 100\n"},  // quits
        {RoundStroke(), "--frames 300", "stage 1: not cleared within 300 frames\n"},            // gives up
    };
    for (const Case& c : cases) {
        const SimulatorRun attempt = TimeAttack(c.script, c.more);
        EXPECT_EQ(attempt.status, 1) << c.line << attempt.err;
        // Compared as a prefix, because the frame of the loss is left open in the first case. The
        // newline count below makes sure that nothing follows the line.
        EXPECT_EQ(attempt.out.rfind(c.line, 0), 0u) << attempt.out;
        EXPECT_EQ(std::count(attempt.out.begin(), attempt.out.end(), '\n'), 1) << attempt.out;
    }
    const Records records = ReadRecords("Records.txt");
    ASSERT_EQ(records.stages.size(), 1u);
    // The records file is not removed between cases, so all four attempts add up here. Only the
    // ride into the obstacle counts as lost; the timeouts and the one that was left count as
    // started and nothing more.
    EXPECT_EQ(records.stages[0].started, 4);
    EXPECT_EQ(records.stages[0].lost, 1);
    EXPECT_EQ(records.stages[0].cleared, 0);
    EXPECT_FALSE(records.stages[0].best);
}

TEST_F(SimulatorRecords, ChangedOrCutBestsOfAPackAndItsWholeGameDoNotHold)
{
    // A whole game of the pack by the automatic player, then a time-attack clear of its stage.
    WriteFileText("one.txt", onePack);
    const SimulatorRun game = RunSimulatorProgram("--autoplay --dir . --stages one.txt");
    ASSERT_EQ(game.status, 0) << game.out << game.err;
    ASSERT_EQ(TimeAttack(onePackStroke, "--stages one.txt").status, 0);
    // Searched for by prefix, so that the test does not depend on how the rest of a pack's file
    // name is made.
    const std::string file = PackRecordsFile();
    ASSERT_FALSE(file.empty());
    const Records kept = ReadRecords(file);
    ASSERT_TRUE(kept.game);
    ASSERT_TRUE(kept.stages.at(0).best);
    EXPECT_EQ(kept.stages[0].started, 2) << "the run's stage and the attempt, nothing of the autoplay's copies";

    // The untouched file must pass first. Otherwise a failure further down could come from the
    // records themselves and not from the change made to them.
    const SimulatorRun check = RunSimulatorProgram("--check-records " + file + " --stages one.txt");
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out.find("stage 1: holds ("), 0u) << check.out;
    EXPECT_NE(check.out.find("\nwhole game: holds ("), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("\n2 of 2 bests hold\n"), std::string::npos) << check.out;

    // The last rule of a record: the confirm that starts the ride.
    const auto cut = [](std::string record) {
        // Dropping the final newline lets rfind find the one before the last rule, and + 1 keeps
        // that one: "a\nb\n" becomes "a\n". The record must not be empty, as pop_back needs a
        // character to remove.
        record.pop_back();
        return record.substr(0, record.rfind('\n') + 1);
    };
    struct Case {
        const char* what;
        bool game;             // the whole game's best, or the stage's
        std::int64_t frames;   // added to the time
        bool cutShort;         // the record's last rule taken away
        std::string line;      // the line that says so
    };
    const std::string stageFrames = std::to_string(kept.stages[0].best->frames);
    const std::string gameFrames = std::to_string(kept.game->frames);
    // The times go one frame down for the stage and one up for the game, since a best holds only
    // when its frames match the replay exactly. The expected lines are built from the kept times,
    // so no frame count is fixed here.
    const Case cases[] = {
        {"a stage's time a frame faster", false, -1, false,
         "stage 1: does not hold: its record clears the stage in " + stageFrames + " frames, not " +
             std::to_string(kept.stages[0].best->frames - 1) + "\n"},
        {"a stage's record cut short", false, 0, true, "stage 1: does not hold: its record does not clear the stage within "},
        {"the whole game a frame slower", true, 1, false,
         "whole game: does not hold: its record reaches the all-stages-cleared screen " + gameFrames +
             " frames after New Start, not " + std::to_string(kept.game->frames + 1) + "\n"},
        {"the whole game's record cut short", true, 0, true,
         "whole game: does not hold: its record does not reach the all-stages-cleared screen from a New Start within "
         "3000 frames of its last input\n"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that changes do not pile up and the other best stays
        // good, which the "1 of 2" below relies on.
        Records changed = kept;
        // A reference into the copy: the edits below must reach it before it is turned into text.
        KeptBest& best = c.game ? *changed.game : *changed.stages[0].best;
        best.frames += c.frames;
        if (c.cutShort) best.record = cut(best.record);
        WriteFileText("changed.txt", RecordsText::ToText(changed));
        const SimulatorRun run = RunSimulatorProgram("--check-records changed.txt --stages one.txt");
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << c.what << ":\n" << run.out;
        EXPECT_NE(run.out.find("\n1 of 2 bests hold\n"), std::string::npos) << c.what << ":\n" << run.out;
        EXPECT_EQ(run.err, "velorin-sim: 1 of 2 bests do not hold\n") << c.what;
    }
}

struct Refusal {
    const char* name;
    const char* records;     // written to r.txt first, when given; GAME stands for the game's stages' hash
    const char* arguments;
    const char* message;     // the one line's start, after "velorin-sim: "
};

class SimulatorRecordsRefusals : public ::testing::TestWithParam<Refusal> {};

// Status 2 sets a refused command line or records file apart from status 1, which an attempt not
// cleared or a best that does not hold gives.
TEST_P(SimulatorRecordsRefusals, ExitWithStatusTwoAndOneLine)
{
    const Refusal& c = GetParam();
    ScopedWorkDir dir(GameDataFolder());
    WriteFileText("s.txt", "1 Up\n");
    WriteFileText("one.txt", onePack);
    if (c.records) {
        std::string records = c.records;
        // The hash is filled in at run time, so the case still names the game's stages when they
        // change. Texts without the placeholder are written as they are, and with a null pointer
        // r.txt is never made, as the missing-file case needs.
        if (const std::size_t at = records.find("GAME"); at != std::string::npos)
            records.replace(at, 4, StagePack::BuiltIn().ContentHash());
        WriteFileText("r.txt", records);
    }
    const SimulatorRun run = RunSimulatorProgram(c.arguments);
    EXPECT_EQ(run.status, 2) << run.out;
    // Some messages in the table are only the beginning of the line, so this tests a prefix; the
    // count of newlines then holds the rest to a single line.
    EXPECT_EQ(run.err.rfind(std::string("velorin-sim: ") + c.message, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    // A refused run must not leave a records file behind, not even an empty one.
    EXPECT_FALSE(fs::exists("Records.txt"));
}

// The stage limit follows the pack in use: 31 is refused against the game's 30 stages, and 2
// already against the pack of one.
const Refusal refusals[] = {
    {"StageBeyondTheGame", nullptr, "--time-attack 31 --input s.txt",
     "--time-attack needs a stage from 1 to 30 of the game's 30 stages, not 31\n"},
    {"StageBeyondThePack", nullptr, "--time-attack 2 --input s.txt --stages one.txt",
     "--time-attack needs a stage from 1 to 1 of the 1 stages of 'one.txt', not 2\n"},
    {"StageZero", nullptr, "--time-attack 0 --input s.txt", "--time-attack needs one stage number from 1, not '0'\n"},
    {"NoScript", nullptr, "--time-attack 1", "--time-attack needs --input FILE, the attempt's input script\n"},
    {"AttemptWithAutoplay", nullptr, "--time-attack 1 --input s.txt --autoplay",
     "--time-attack takes only --input, --dir, --stages FILE, --frames and --lang\n"},
    {"CheckWithAScript", "velorin-records 1\n", "--check-records r.txt --input s.txt",
     "--check-records takes only --dir, --stages FILE and --lang\n"},
    {"MissingRecords", nullptr, "--check-records r.txt", "cannot read --check-records 'r.txt': No such file or directory\n"},
    {"NoRecordsText", "hello\n", "--check-records r.txt", "--check-records 'r.txt' is no records file (line 1: "},
    {"NewerRecords", "velorin-records 2\nwhatever comes\n", "--check-records r.txt",
     "--check-records 'r.txt' is from a newer version of the game (velorin-records 2)"},
    {"RecordsOfAnotherPack", "velorin-records 1\nstages 2 0123456789abcdef\n", "--check-records r.txt",
     "--check-records 'r.txt' holds the records of a stage pack whose content hash is 0123456789abcdef, not of the "
     "game's thirty stages: give that pack with --stages FILE"},
    {"RecordsOfTheGameWithAPack", "velorin-records 1\nstages 30 GAME\n", "--check-records r.txt --stages one.txt",
     "--check-records 'r.txt' holds the records of the game's thirty stages, not of the stage pack 'one.txt': leave "
     "out --stages\n"},
};

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Arguments, SimulatorRecordsRefusals, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
