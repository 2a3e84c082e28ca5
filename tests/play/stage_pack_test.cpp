// Stage packs as text: the built-in stages' export reads back as the stage
// table, broken packs are refused with one line per problem naming the file,
// line and column, the limits hold, and a stage's hash follows its obstacles,
// not its spelling.
#include "play/CObstacle.h"
#include "play/StagePack.h"
#include "play/StagePackReader.h"
#include "play/StagePackText.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string header = "velorin-stages 1\nname Test\nauthor Tester\n";

// Fixes the file name to p.txt, the prefix that the expected problem lines begin with.
std::optional<StagePack> Read(const std::string& text, std::vector<std::string>& problems)
{
    return StagePackReader::Read(text, "p.txt", problems);
}

// Builds packs that sit at or just past a limit. The text needs its own trailing newline, since
// nothing is put between the copies.
std::string Repeat(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// ---------------------------------------------------------------- the built-in stages

TEST(StagePack, ShippedFileReadsAsTheStageTable)
{
    // Read from the source tree, so the result does not depend on the directory the test is run
    // from.
    const std::string text = ReadFileText(std::filesystem::path(VELORIN_SOURCE_DIR) / "data/stages/velorin.txt");
    std::vector<std::string> problems;
    const std::optional<StagePack> pack = StagePackReader::Read(text, "velorin.txt", problems);
    ASSERT_TRUE(pack) << (problems.empty() ? "" : problems[0]);
    ASSERT_EQ(pack->stages.size(), static_cast<std::size_t>(stageCount));
    // Counts on across stages: the table is one flat run of rows, while the pack nests its
    // obstacles by stage.
    std::size_t row = 0;
    for (const std::vector<StageObstacle>& stage : pack->stages) {
        for (const StageObstacle& obstacle : stage) {
            // Stops before a pack with too many obstacles would index past the end of the table.
            ASSERT_LT(row, stageObstacleTable.size());
            // The index moves on here, so the row numbers in the messages below count from 1.
            const StageObstacle& expected = stageObstacleTable[row++];
            EXPECT_EQ(obstacle.stage, expected.stage) << "row " << row;
            EXPECT_EQ(obstacle.x, expected.x) << "row " << row;
            EXPECT_EQ(obstacle.y, expected.y) << "row " << row;
            EXPECT_EQ(obstacle.z, expected.z) << "row " << row;
            EXPECT_EQ(obstacle.pattern, expected.pattern) << "row " << row;
        }
    }
    // The loop alone would pass a pack that ends early; this catches missing obstacles at the end.
    EXPECT_EQ(row, stageObstacleTable.size());
    EXPECT_EQ(pack->ContentHash(), StagePack::BuiltIn().ContentHash());
    EXPECT_TRUE(pack->proofs.empty());
}

// Goes from pack to text and back twice: first through StagePackText, then through ProvenPackText
// on the pack that was read. The second trip matters because it starts from text the reader kept,
// not from a pack built in memory.
TEST(StagePack, ExportReadsBackWithItsProofs)
{
    StagePack pack = StagePack::BuiltIn();
    // StageHash counts stages from 0, while a proof line in the text counts from 1. The stage must
    // still be 2 after the round trip, so writer and reader have to agree on the shift.
    pack.proofs.push_back({2, pack.StageHash(2), "# seed: 1\n10-12 Enter\n"});
    std::vector<std::string> problems;
    // The heading has two lines on purpose: if its second line were written bare, the reader would
    // refuse the pack.
    const std::optional<StagePack> back = Read(StagePackText(pack, "a heading\nof two lines"), problems);
    // The message is evaluated only when the assertion fails, so problems[0] is not touched on
    // success. It relies on a refusal leaving at least one problem.
    ASSERT_TRUE(back) << problems[0];
    EXPECT_EQ(back->ContentHash(), pack.ContentHash());
    ASSERT_EQ(back->proofs.size(), 1u);
    EXPECT_EQ(back->proofs[0].stage, 2);
    EXPECT_EQ(back->proofs[0].stageHash, pack.StageHash(2));
    EXPECT_EQ(back->proofs[0].record, "# seed: 1\n10-12 Enter\n");

    // --prove writes the author's text back as it was, then the new proofs.
    std::vector<std::string> again;
    const std::optional<StagePack> proven = Read(ProvenPackText(*back), again);
    ASSERT_TRUE(proven) << again[0];
    EXPECT_EQ(proven->stagesText, back->stagesText);
    // Still one proof, not two: the stages' text kept by the reader must not carry the old proof
    // along, or writing the pack again would double it.
    EXPECT_EQ(proven->proofs.size(), 1u);
}

// ---------------------------------------------------------------- what a pack may say

TEST(StagePack, HandWrittenPackWithCommentsDecimalsAndCrLf)
{
    // Packs what an editor may leave behind into one text: a byte order mark, CRLF line ends, a
    // comment ahead of the version line, blank lines, tabs and indents. Bounce stands at 500 and
    // -300, both the very edge of the allowed range.
    const std::string text =
        "\xEF\xBB\xBF# my pack\r\n"
        "velorin-stages 1\r\n"
        "name  Kanji 残りステージ #1  \r\n"
        "author Me\r\n"
        "\r\n"
        "stage            # the first\r\n"
        "  Grow -12.5 7   # left of centre\r\n"
        "\tBounce 500 -300\r\n"
        "stage\r\n";
    std::vector<std::string> problems;
    const std::optional<StagePack> pack = Read(text, problems);
    ASSERT_TRUE(pack) << problems[0];
    // In a name, '#' does not begin a comment, so "#1" stays. The extra blanks on both sides and
    // the carriage return are dropped.
    EXPECT_EQ(pack->name, "Kanji 残りステージ #1");
    EXPECT_EQ(pack->author, "Me");
    ASSERT_EQ(pack->stages.size(), 2u);
    ASSERT_EQ(pack->stages[0].size(), 2u);
    // Exact comparison is fine here, as -12.5 has an exact float value.
    EXPECT_EQ(pack->stages[0][0].x, -12.5f);
    EXPECT_EQ(pack->stages[0][0].pattern, ObstaclePattern::Grow);
    EXPECT_EQ(pack->stages[0][1].y, -300.0f);
    EXPECT_EQ(pack->stages[0][1].pattern, ObstaclePattern::Bounce);
    EXPECT_TRUE(pack->stages[1].empty());   // a stage of no obstacles is free to cross
}

TEST(StagePack, HashFollowsTheObstaclesNotTheirSpelling)
{
    std::vector<std::string> problems;
    const auto a = Read(header + "stage\nGrow 10 20\nHop 0 0\n", problems);
    // Differs from the first pack in comments, indents, trailing zeros and the sign of zero. The
    // last needs care in a hash: -0 and 0 compare equal as floats but differ in their bits.
    const auto spelled = Read("# x\n" + header + "stage # one\n  Grow 10.0 20.00   # here\nHop -0 0\n", problems);
    const auto moved = Read(header + "stage\nGrow 10 21\nHop 0 0\n", problems);
    // The same two obstacles in the other order count as a different stage, as obstacles are built
    // in the order of their rows.
    const auto reordered = Read(header + "stage\nHop 0 0\nGrow 10 20\n", problems);
    ASSERT_TRUE(a && spelled && moved && reordered);
    EXPECT_EQ(a->StageHash(0), spelled->StageHash(0));
    EXPECT_EQ(a->ContentHash(), spelled->ContentHash());
    EXPECT_NE(a->StageHash(0), moved->StageHash(0));
    EXPECT_NE(a->StageHash(0), reordered->StageHash(0));
    // The progress file is named after the content hash, so respelling a pack keeps its progress
    // file, while moving one obstacle by 1 leads to another file.
    EXPECT_EQ(a->ProgressFileName(), "StageData-" + a->ContentHash() + ".dat");
    EXPECT_NE(a->ProgressFileName(), moved->ProgressFileName());
}

TEST(StagePack, LimitsHoldAtTheirEdges)
{
    std::vector<std::string> problems;
    // Exactly 99 stages, and below exactly 10 obstacles in one stage, are still accepted.
    EXPECT_TRUE(Read(header + Repeat("stage\nGrow 0 0\n", 99), problems));
    EXPECT_TRUE(Read(header + "stage\n" + Repeat("Grow 0 0\n", 10), problems));
    EXPECT_TRUE(problems.empty());

    EXPECT_FALSE(Read(header + Repeat("stage\nGrow 0 0\n", 100), problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "p.txt:202:1: a pack may have at most 99 stages");

    problems.clear();
    EXPECT_FALSE(Read(header + "stage\n" + Repeat("Grow 0 0\n", 12), problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "p.txt:15:1: stage 1 has more than 10 obstacles, the most a field holds");
}

TEST(StagePack, ManyProblemsStopAtTwentyAndOversizedTextIsRefusedUnread)
{
    std::vector<std::string> problems;
    EXPECT_FALSE(Read(header + "stage\n" + Repeat("Nope 0 0\n", 5000), problems));
    // One more than the limit: twenty problems, then the closing line that says reading stopped.
    // That last line names no line or column, as it concerns the whole file.
    ASSERT_EQ(problems.size(), StagePackReader::maxProblems + 1);
    EXPECT_EQ(problems.back(), "p.txt: stopped after 20 problems");

    problems.clear();
    // One byte over the limit. The text is a single long comment, so if it were read, the
    // complaint would be about the absent version line instead of the size.
    EXPECT_FALSE(Read(std::string(StagePackReader::maxBytes + 1, '#'), problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "p.txt:1:1: a pack may have at most 4194304 bytes; this one has 4194305");
}

TEST(StagePack, AnUnreadableLineBringsNoProblemsThatFollowFromIt)
{
    // The length of 16 is given because a string made from a plain literal would end at the NUL.
    // It counts 5 letters, the NUL, a newline, the 8 characters of the obstacle and its newline.
    const std::string nulInTheStageLine = header + std::string("stage\0\nGrow 0 0\n", 16);
    // The literal is split after \xFF because the 'a' of "age" is a hex digit and would be taken
    // into the escape.
    const std::string brokenStageLine = header + "st\xFF" "age\nGrow 0 0\n";
    for (const std::string& text : {nulInTheStageLine, brokenStageLine}) {
        std::vector<std::string> problems;
        EXPECT_FALSE(Read(text, problems));
        // The lost line was the only 'stage'. A reader that merely skipped it would also complain
        // of an obstacle before the first stage.
        ASSERT_EQ(problems.size(), 1u) << problems.back();
        EXPECT_NE(problems[0].find(": expected UTF-8 text without NUL bytes"), std::string::npos) << problems[0];
    }
}

// ---------------------------------------------------------------- broken packs

struct BrokenCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest demands.
    const char* name;
    // A std::string rather than a character pointer, so that a case can hold a NUL byte.
    std::string text;
    std::string problem;   // the first line reported
};

// Must match the list in the reader's message word for word, order included. It is defined ahead
// of the cases because objects in one source file are initialized in order, and the cases copy it.
const std::string patterns = "Grow, Shrink, Burst, Rise, Sink, Swing, Hop, Circuit, Fountain, Spark, Wander, Bounce";

const BrokenCase brokenCases[] = {
    {"Empty", "", "p.txt:1:1: expected the version line 'velorin-stages 1'; the file is empty"},
    {"NoVersion", "name x\n", "p.txt:1:1: expected the version line 'velorin-stages 1' first, not 'name'"},
    {"LaterVersion", "velorin-stages 2\nname a\nauthor b\nstage\n",
     "p.txt:1:16: expected 'velorin-stages 1': this game reads packs of version 1"},
    {"NoName", "velorin-stages 1\nauthor b\nstage\n", "p.txt:4:1: expected a line 'name ...' before the first stage"},
    {"EmptyAuthor", "velorin-stages 1\nname a\nauthor   \nstage\n", "p.txt:3:1: expected a author after 'author'"},
    {"NameTwice", header + "name again\nstage\n", "p.txt:4:1: the pack has one name; it was given on line 2"},
    {"NameAfterStage", header + "stage\nname late\n", "p.txt:5:1: expected 'name' before the first stage"},
    {"NoStages", header, "p.txt:4:1: expected at least one 'stage'"},
    {"ObstacleBeforeStage", header + "Grow 0 0\n", "p.txt:4:1: expected 'stage' before the first obstacle"},
    {"UnknownPattern", header + "stage\n  Shrinkk 0 0\n",
     "p.txt:5:3: expected a pattern name (" + patterns + ") or 'stage', not 'Shrinkk'"},
    {"LowerCasePattern", header + "stage\ngrow 0 0\n",
     "p.txt:5:1: expected a pattern name (" + patterns + ") or 'stage', not 'grow'"},
    {"MissingY", header + "stage\nGrow 10\n", "p.txt:5:8: expected y after the pattern: 'Grow X Y'"},
    {"AZ", header + "stage\nGrow 10 20 0\n",
     "p.txt:5:12: expected nothing after x and y but a comment, not '0' (obstacles stand in the plane of the field: "
     "there is no z)"},
    {"XOutOfRange", header + "stage\nGrow 500.5 0\n", "p.txt:5:6: x 500.5 is out of range: -500 to 500"},
    {"YOutOfRange", header + "stage\nGrow 0 -301\n", "p.txt:5:8: y -301 is out of range: -300 to 300"},
    {"NotANumber", header + "stage\nGrow 1e3 0\n", "p.txt:5:6: expected a number from -500 to 500 for x, not '1e3'"},
    {"Infinity", header + "stage\nGrow 0 inf\n", "p.txt:5:8: expected a number from -300 to 300 for y, not 'inf'"},
    {"ColumnCountsCharacters", header + "stage # é\nGrow 0 0\nstage\n  Hop x 0 # ü\n",
     "p.txt:7:7: expected a number from -500 to 500 for x, not 'x'"},
    {"NotUtf8", header + "stage\nGrow 0 0 # \xFF\n", "p.txt:5:12: expected UTF-8 text without NUL bytes"},
    {"NulByte", header + std::string("stage\0\n", 7), "p.txt:4:6: expected UTF-8 text without NUL bytes"},
    {"WordAfterStage", header + "stage two\n", "p.txt:4:7: expected nothing after 'stage' but a comment, not 'two'"},
    {"ProofOfNoStage", header + "stage\nproof 2 0123456789abcdef\nend\n",
     "p.txt:5:7: expected a stage number from 1 to 1, not '2'"},
    {"ProofBadHash", header + "stage\nproof 1 XYZ\nend\n",
     "p.txt:5:9: expected the stage's hash, 16 digits 0-9 a-f, not 'XYZ'"},
    {"ProofNotClosed", header + "stage\nproof 1 0123456789abcdef\n1-2 Enter\n",
     "p.txt:7:1: expected 'end' to close the proof begun on line 5"},
    {"StageAfterProof", header + "stage\nproof 1 0123456789abcdef\nend\nstage\n",
     "p.txt:7:1: expected every stage before the first proof"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. Without it a case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* out)
{
    *out << c.name;
}

class BrokenPacks : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenPacks, RefusedWithOneLineNamingFileLineAndColumn)
{
    const BrokenCase& c = GetParam();
    std::vector<std::string> problems;
    EXPECT_FALSE(Read(c.text, problems)) << c.name;
    ASSERT_FALSE(problems.empty()) << c.name;
    // Only the first problem is compared, as one mistake may bring further ones after it.
    EXPECT_EQ(problems[0], c.problem) << c.name;
    // Each problem must stay on one line, even when it quotes a word from the pack.
    for (const std::string& line : problems) EXPECT_EQ(line.find('\n'), std::string::npos) << c.name;
}

// The lambda turns each case's name into the test's suffix, so a failure shows as Text/BrokenPacks
// with, say, MissingY at its end instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Text, BrokenPacks, ::testing::ValuesIn(brokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
