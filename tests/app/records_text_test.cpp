// The records text: records written and read back equal (LF, CRLF, a byte
// order mark; records whose input records hold comment lines, blank lines and
// words like "end" that are no end); a table of texts that read in part or
// not at all, with what is kept and each line said; the bounds of the text
// and of a record; and records that cannot be written.
#include "app/RecordsText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The reader never checks what these lines mean, only where they stop. A record must end with a
// line end and hold no line that is just "end", or the best around it could not be written and
// read back.
const std::string stageRecord =
    "# version: 1.0.0\n"
    "# seed: 1\n"
    "# stage: 1\n"
    "2-40 Right\n"
    "41 Enter\n";
const std::string gameRecord =
    "# version: 1.0.0\n"
    "# seed: 8815390212\n"
    "# progress: \"512\"\n"
    "# loading: 203\n"
    "0-12 Space\n";
// Both hashes are exactly 16 digits from 0-9 a-f, as the format demands. They differ, so a reader
// that mixed up the hash of all the stages with that of one stage would fail the comparisons.
const std::string stagesHash = "0123456789abcdef";
const std::string stageHash = "fedcba9876543210";

// The records of the example text below.
Records Example()
{
    Records records;
    records.stagesHash = stagesHash;
    records.stages.resize(30);
    // The three counts are started, cleared and lost, in that order. The index is one less than
    // the number in the text: stages[0] is written as "stage 1".
    records.stages[0] = {12, 3, 9, KeptBest{734, stageHash, stageRecord}};
    records.stages[1] = {1, 1, 0, std::nullopt};
    // The game's best keeps an empty stage hash; a hash there is a fault, as the case
    // GameBestWithAHash shows.
    records.game = KeptBest{123456, "", gameRecord};
    return records;
}

const std::string exampleText =
    "velorin-records 1\n"
    "# The player's records, by hand.\n"
    "stages 30 0123456789abcdef\n"
    "stage 1 started 12 cleared 3 lost 9\n"
    "\n"
    "stage 2 started 1 cleared 1 lost 0   # a comment after the words\n"
    "best stage 1 734 fedcba9876543210\n" +
    stageRecord +
    "end\n"
    "best game 123456\n" +
    gameRecord +
    "end\n";

std::string WithCrlf(const std::string& text)
{
    std::string crlf;
    // Adds a carriage return before each line end, those inside the records too. Parse has to drop
    // them all, since the records compared with hold bare line feeds.
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// ---------------------------------------------------------------- round trips

struct RoundTripCase {
    const char* name;
    // A plain function pointer, which a lambda without captures converts to. Each call builds
    // fresh records, so no case can change those of another.
    Records (*records)();
};

// The table goes from no records at all to every number at its largest. StagesWithoutAHash leaves
// stagesHash empty, which is allowed, while the hash of a stage's best is not optional.
const RoundTripCase roundTrips[] = {
    {"Nothing", [] { return Records{}; }},
    {"TheExample", Example},
    {"StagesWithoutAHash", [] {
         Records r;
         r.stages.resize(3);
         r.stages[2].lost = 4;
         return r;
     }},
    {"ABestOnAStageNeverCounted", [] {
         Records r = Example();
         // Index 29 is the last of the 30 stages. Its counts are all zero, so the best alone has
         // to bring it through the text.
         r.stages[29].best = KeptBest{1, stageHash, "1 Enter\n"};
         return r;
     }},
    {"BoundsReached", [] {
         Records r = Example();
         r.stages.resize(RecordsText::maxStages);
         // Index 998 is the last one once there are maxStages, 999, of them. The empty record is
         // allowed too: "end" then follows the "best" line at once.
         r.stages[998] = {RecordsText::maxCount, RecordsText::maxCount, 0, KeptBest{RecordsText::maxFrames, stageHash, ""}};
         return r;
     }},
    {"RecordsThatLookLikeTheFile", [] {
         Records r = Example();
         // Lines the file itself would read as its own outside a record.
         r.game->record = "# version: 1.0.0\n\n   \nstage 1 started 99 cleared 0 lost 0\n  end\nendless\nend-ish\n"
                          "best game 5\nvelorin-records 2\n1-2 Right  \t\n# 名前: ヴェロリン\n";
         return r;
     }},
};

class RecordsTextRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RecordsTextRoundTrip, ReadsBackEqual)
{
    const Records records = GetParam().records();
    // Checked first, and ending the test when it fails: a fault here means the case itself is
    // wrong, and the comparisons below would say nothing about the reader.
    ASSERT_EQ(RecordsText::Fault(records), "");
    const std::string text = RecordsText::ToText(records);
    // The same text three ways: with line feeds, with CRLF, and after the three bytes of the UTF-8
    // byte order mark. All of them must give equal records with no problem said.
    for (const std::string& written : {text, WithCrlf(text), "\xEF\xBB\xBF" + text}) {
        const RecordsReading reading = RecordsText::Parse(written);
        EXPECT_EQ(reading.state, RecordsReading::State::Read) << Lines(reading.problems);
        EXPECT_EQ(reading.problems, std::vector<std::string>{});
        EXPECT_EQ(reading.records, records) << text;
    }
    // Written again, the text is the same: nothing drifts from one run to the next.
    EXPECT_EQ(RecordsText::ToText(RecordsText::Parse(WithCrlf(text)).records), text);
}

// GoogleTest makes each case's name part of the test's name, so the names in a table have to be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Records, RecordsTextRoundTrip, ::testing::ValuesIn(roundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordsTextWritten, AsTheFormatSays)
{
    // Pins the written bytes, which the round trips cannot: they would still pass if writer and
    // reader changed together. Stages 3 to 30 hold nothing and get no line. The comments and the
    // blank line of exampleText are gone, since Records keeps no text from outside the bests'
    // records.
    EXPECT_EQ(RecordsText::ToText(Example()),
              "velorin-records 1\n"
              "# The player's records for Velorin's stages, kept by the game. Check the bests with velorin-sim "
              "--check-records FILE.\n"
              "stages 30 0123456789abcdef\n"
              "stage 1 started 12 cleared 3 lost 9\n"
              "stage 2 started 1 cleared 1 lost 0\n"
              "best stage 1 734 fedcba9876543210\n" +
                  stageRecord + "end\nbest game 123456\n" + gameRecord + "end\n");
}

// ---------------------------------------------------------------- readings

using State = RecordsReading::State;

struct ReadCase {
    const char* name;
    // A std::string and not a C string, because the BinaryJunk text holds NUL bytes, where a C
    // string would end. Its length of 10 is given by hand: 7 bytes, two NULs and the line end.
    std::string text;
    State state;
    const char* said;            // every problem, a line each
    Records (*records)();        // what is kept
};

Records Nothing()
{
    return {};
}

// The example with the changes of a case.
Records ExampleWithoutGame()
{
    Records r = Example();
    r.game.reset();
    return r;
}

const std::string head = "velorin-records 1\nstages 30 0123456789abcdef\n";

// The first line that is neither blank nor a comment decides the state. If it is no version line,
// the text is Unreadable, even where a whole example follows, as in BinaryJunk. A higher version
// gives Newer, whatever comes after the number, and nothing below is read. Only under version 1
// are problems met line by line, which gives Partly and keeps the rest.
const ReadCase readCases[] = {
    {"TheExample", exampleText, State::Read, "", Example},
    {"CommentsAndBlankLinesBeforeTheVersion", "# mine\n\n \t\nvelorin-records 1\n", State::Read, "", Nothing},
    {"Empty", "", State::Unreadable, "line 1: expected the version line 'velorin-records 1'; the text has none\n",
     Nothing},
    {"OnlyComments", "# a\n# b\n", State::Unreadable,
     "line 3: expected the version line 'velorin-records 1'; the text has none\n", Nothing},
    {"Junk", "hello there\nstages 30 0123456789abcdef\n", State::Unreadable,
     "line 1: expected the version line 'velorin-records 1', not 'hello there'\n", Nothing},
    {"BinaryJunk", std::string("\x7F" "ELF\x02\x01\x01\0\0\n", 10) + exampleText, State::Unreadable,
     "line 1: expected the version line 'velorin-records 1'; the line holds a NUL byte\n", Nothing},
    {"VersionZero", "velorin-records 0\n", State::Unreadable,
     "line 1: expected the version line 'velorin-records 1', not 'velorin-records 0'\n", Nothing},
    {"VersionWithoutANumber", "velorin-records\n", State::Unreadable,
     "line 1: expected the version line 'velorin-records 1', not 'velorin-records'\n", Nothing},
    {"VersionOneWithMore", "velorin-records 1 beta\n", State::Unreadable,
     "line 1: expected the version line 'velorin-records 1', not 'velorin-records 1 beta'\n", Nothing},
    {"Newer", "velorin-records 2\nstages 30 0123456789abcdef\nstage 1 started 1 cleared 0 lost 1\n", State::Newer,
     "line 1: velorin-records 2 is from a newer version of the game\n", Nothing},
    {"NewerWithWordsOfItsOwn", "\xEF\xBB\xBF# x\nvelorin-records 12 packed\n\x01\x02\n", State::Newer,
     "line 2: velorin-records 12 is from a newer version of the game\n", Nothing},
    {"CutShort", exampleText.substr(0, exampleText.size() - 4), State::Partly,
     "line 14: the best begun here is not closed by 'end' (the text is cut short); it is not taken\n",
     ExampleWithoutGame},
    {"CutShortInTheFirstBest", exampleText.substr(0, exampleText.find("41 Enter")), State::Partly,
     "line 7: the best begun here is not closed by 'end' (the text is cut short); it is not taken\n", [] {
         Records r = ExampleWithoutGame();
         r.stages[0].best.reset();
         return r;
     }},
    {"EndWithBlanksAfterIt", head + "best game 10\n1 Enter\nend \t\n", State::Read, "", [] {
         // Blanks after "end" still close the record. The "stages" line alone makes the 30 empty
         // tallies, with no "stage" line needed.
         Records r;
         r.stagesHash = stagesHash;
         r.stages.resize(30);
         r.game = KeptBest{10, "", "1 Enter\n"};
         return r;
     }},
    {"EachKindOfBadLine",
     "velorin-records 1\n"
     "stage 1 started 1 cleared 0 lost 0\n"
     "stages 3 0123456789ABCDEF\n"
     "stages 3 0123456789abcdef\n"
     "stages 4\n"
     "stage 0 started 1 cleared 0 lost 0\n"
     "stage 4 started 1 cleared 0 lost 0\n"
     "stage 1 started -1 cleared 0 lost 0\n"
     "stage 1 started 1000000000000000000 cleared 0 lost 0\n"
     "stage 1 begun 1 cleared 0 lost 0\n"
     "stage 2 started 999999999999999999 cleared 0 lost 7\n"
     "stage 2 started 1 cleared 1 lost 1\n"
     "velorin-records 1\n"
     "trophy 3\n"
     "stage 3 started \xC3\x28 cleared 0 lost 0\n",
     State::Partly,
     "line 2: expected the 'stages' line before the first stage; the line is not taken\n"
     "line 3: expected 'stages COUNT HASH' (COUNT from 0 to 999, HASH 16 digits 0-9 a-f), not "
     "'stages 3 0123456789ABCDEF'\n"
     "line 5: the 'stages' line comes once; it was given on line 4; this one is not taken\n"
     "line 6: expected a stage number from 1 to 3, not '0'; the line is not taken\n"
     "line 7: expected a stage number from 1 to 3, not '4'; the line is not taken\n"
     "line 8: expected 'stage N started A cleared B lost C' (counts of at most 18 digits), not "
     "'stage 1 started -1 cleared 0 lost 0'; the line is not taken\n"
     "line 9: expected 'stage N started A cleared B lost C' (counts of at most 18 digits), not "
     "'stage 1 started 1000000000000000000 clea...'; the line is not taken\n"
     "line 10: expected 'stage N started A cleared B lost C' (counts of at most 18 digits), not "
     "'stage 1 begun 1 cleared 0 lost 0'; the line is not taken\n"
     "line 12: stage 2 was given on line 11; this line is not taken\n"
     "line 13: the version line comes once, at the top; this one is not taken\n"
     "line 14: expected 'stages', 'stage' or 'best', not 'trophy'; the line is not taken\n"
     "line 15: the line is not UTF-8 text; it is not taken\n",
     [] {
         Records r;
         r.stagesHash = stagesHash;
         r.stages.resize(3);
         r.stages[1] = {RecordsText::maxCount, 0, 7, std::nullopt};
         return r;
     }},
    // A best refused is read to its end all the same: its record's lines are never the file's.
    {"EachKindOfBadBest",
     head +
         "best stage 1 0 fedcba9876543210\nstage 1 started 50 cleared 0 lost 0\nend\n"
         "best stage 1 216000001 fedcba9876543210\nend\n"
         "best stage 31 5 fedcba9876543210\nend\n"
         "best stage 1 5 fedcba987654321\nend\n"
         "best game 5 fedcba9876543210\nend\n"
         "best 5\nend\n"
         "best stage 2 5 fedcba9876543210\n1 Enter\n" + std::string("2 Right\r\n", 9) + "3 \xFF\nstage 2 started 9 cleared 0 lost 0\nend\n"
         "best stage 1 7 fedcba9876543210\n1 Enter\nend\n"
         "best stage 1 6 fedcba9876543210\nstage 1 started 60 cleared 0 lost 0\nend\n"
         "best game 8\nend\n"
         "best game 9\nbest game 10\nend\n",
     State::Partly,
     "line 3: expected 'best stage N FRAMES HASH' or 'best game FRAMES' (FRAMES from 1 to 216000000, HASH 16 "
     "digits 0-9 a-f), not 'best stage 1 0 fedcba9876543210'; the best is not taken\n"
     "line 6: expected 'best stage N FRAMES HASH' or 'best game FRAMES' (FRAMES from 1 to 216000000, HASH 16 "
     "digits 0-9 a-f), not 'best stage 1 216000001 fedcba9876543210'; the best is not taken\n"
     "line 8: expected a stage number from 1 to 30, not '31'; the best is not taken\n"
     "line 10: expected 'best stage N FRAMES HASH' or 'best game FRAMES' (FRAMES from 1 to 216000000, HASH 16 "
     "digits 0-9 a-f), not 'best stage 1 5 fedcba987654321'; the best is not taken\n"
     "line 12: expected 'best stage N FRAMES HASH' or 'best game FRAMES' (FRAMES from 1 to 216000000, HASH 16 "
     "digits 0-9 a-f), not 'best game 5 fedcba9876543210'; the best is not taken\n"
     "line 14: expected 'best stage N FRAMES HASH' or 'best game FRAMES' (FRAMES from 1 to 216000000, HASH 16 "
     "digits 0-9 a-f), not 'best 5'; the best is not taken\n"
     "line 19: a line of the best begun on line 16 is not UTF-8 text; the best is not taken\n"
     "line 25: stage 1's best was given on line 22; this one is not taken\n"
     "line 30: the game's best was given on line 28; this one is not taken\n",
     [] {
         Records r;
         r.stagesHash = stagesHash;
         r.stages.resize(30);
         r.stages[0].best = KeptBest{7, stageHash, "1 Enter\n"};
         r.game = KeptBest{8, "", ""};
         return r;
     }},
};

// GoogleTest finds this by its name and argument type when it prints a parameter. Without it a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class RecordsTextReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RecordsTextReading, KeepsWhatReadsAndSaysTheRest)
{
    const ReadCase& c = GetParam();
    const RecordsReading reading = RecordsText::Parse(c.text);
    EXPECT_EQ(reading.state, c.state);
    EXPECT_EQ(Lines(reading.problems), c.said);
    // Equal only while a case has no more problems than maxProblems, as past that just the count
    // goes on. The longest case here has 12.
    EXPECT_EQ(reading.problemCount, reading.problems.size());
    EXPECT_EQ(reading.records, c.records());
    // Whatever was read can be written, and reads back the same.
    EXPECT_EQ(RecordsText::Fault(reading.records), "");
    EXPECT_EQ(RecordsText::Parse(RecordsText::ToText(reading.records)).records, reading.records);
}

INSTANTIATE_TEST_SUITE_P(Records, RecordsTextReading, ::testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The table's tests run under the name Records/RecordsTextReading, so this plain test does not
// need a case and is not run once for each.
TEST(RecordsTextReading, NewerKeepsItsVersion)
{
    // The number is kept even though nothing else of a newer text is, so a caller can name the
    // version it met.
    EXPECT_EQ(RecordsText::Parse("velorin-records 7\n").version, 7);
    EXPECT_EQ(RecordsText::Parse(exampleText).version, 1);
}

// ---------------------------------------------------------------- bounds

// A text of exactly `size` bytes: the example, padded with a comment line.
std::string TextOfSize(std::size_t size)
{
    std::string text = exampleText + "#";
    // The "#" is already in text when its size is taken, and the 1 leaves room for the line end,
    // so the sum is exactly `size`. It has to be at least two more than the example's size: below
    // that the unsigned subtraction would wrap to a huge number.
    text += std::string(size - text.size() - 1, 'x') + "\n";
    return text;
}

TEST(RecordsTextBounds, TheWholeTextUpToFourMebibytes)
{
    const RecordsReading largest = RecordsText::Parse(TextOfSize(RecordsText::maxBytes));
    EXPECT_EQ(largest.state, State::Read);
    EXPECT_EQ(largest.records, Example());

    // One byte more, 4194305, and nothing is kept: unlike a bad line, a text over the bound is
    // refused as a whole.
    const RecordsReading over = RecordsText::Parse(TextOfSize(RecordsText::maxBytes + 1));
    EXPECT_EQ(over.state, State::TooLarge);
    EXPECT_EQ(Lines(over.problems), "the text has 4194305 bytes, more than the 4194304 a records text may have\n");
    EXPECT_EQ(over.records, Records{});
}

TEST(RecordsTextBounds, ARecordUpToOneMebibyte)
{
    // Lines of 1 KiB with their line ends: a record of exactly the bound, and one a line longer.
    const std::string line = std::string(1023, '#') + "\n";
    std::string largest;
    while (largest.size() < RecordsText::maxRecordBytes) largest += line;
    // 1024 lines of 1024 bytes make 1048576. The loop lands on the bound only because it is a
    // multiple of the line's length; with another bound it would overshoot, and this stops the
    // test.
    ASSERT_EQ(largest.size(), RecordsText::maxRecordBytes);

    const RecordsReading fits = RecordsText::Parse(head + "best game 9\n" + largest + "end\n");
    EXPECT_EQ(fits.state, State::Read);
    // Ends the test when there is no best, as the next line reaches into the optional.
    ASSERT_TRUE(fits.records.game.has_value());
    EXPECT_EQ(fits.records.game->record, largest);

    // The extra line "1 Enter" puts the record 8 bytes over. The reader still has to look for its
    // "end", or the "stage 3" line after it would be swallowed.
    const RecordsReading over =
        RecordsText::Parse(head + "best game 9\n" + largest + "1 Enter\nend\nstage 3 started 1 cleared 0 lost 1\n");
    EXPECT_EQ(over.state, State::Partly);
    EXPECT_EQ(Lines(over.problems), "line 3: the record of the best begun here has more than 1048576 bytes; the best "
                                    "is not taken\n");
    EXPECT_FALSE(over.records.game.has_value());
    EXPECT_EQ(over.records.stages.at(2).lost, 1);   // the lines after it are read
}

TEST(RecordsTextBounds, ProblemsKeptUpToTwentyAndAllCounted)
{
    std::string text = head;
    for (int i = 0; i < 30; ++i) text += "what\n";
    const RecordsReading reading = RecordsText::Parse(text);
    EXPECT_EQ(reading.state, State::Partly);
    EXPECT_EQ(reading.problems.size(), RecordsText::maxProblems);
    // The messages stop at the cap but the count does not, so whoever reports them can say how
    // many more there were.
    EXPECT_EQ(reading.problemCount, 30u);
}

// ---------------------------------------------------------------- records that cannot be written

struct FaultCase {
    const char* name;
    // Changes a fresh Example() in place. The spoilers rely on what it holds: 30 stages, a best on
    // stage 1 and a best of the game, which they reach into without checking.
    void (*spoil)(Records& records);
    const char* fault;
};

// Each record fault is one that would not survive the text. A line "end" would close the record
// early, a missing last line end would join the closing "end" to "2 Enter", and a carriage return
// would be dropped on reading. RecordTooLarge is made of line ends alone, so that its size is the
// one thing wrong with it.
const FaultCase faultCases[] = {
    {"StagesHashNotHex", [](Records& r) { r.stagesHash = "0123456789ABCDEF"; },
     "the stages' hash '0123456789ABCDEF' is not 16 digits 0-9 a-f"},
    {"TooManyStages", [](Records& r) { r.stages.resize(1000); }, "there are 1000 stages, more than 999"},
    {"NegativeCount", [](Records& r) { r.stages[1].lost = -1; }, "stage 2 has a count of -1"},
    {"CountPastEighteenDigits", [](Records& r) { r.stages[1].started = RecordsText::maxCount + 1; },
     "stage 2 has a count of 1000000000000000000"},
    {"NoTime", [](Records& r) { r.stages[0].best->frames = 0; },
     "stage 1's best: its time 0 is not from 1 to 216000000 frames"},
    {"StageHashMissing", [](Records& r) { r.stages[0].best->stageHash.clear(); },
     "stage 1's best: its stage hash '' is not 16 digits 0-9 a-f"},
    {"GameBestWithAHash", [](Records& r) { r.game->stageHash = stageHash; },
     "the game's best: it has a stage hash, which the game's best has not"},
    {"RecordHoldsEnd", [](Records& r) { r.game->record += "end  \n2 Enter\n"; },
     "the game's best: its record holds a line 'end'"},
    {"RecordWithoutItsLastLineEnd", [](Records& r) { r.game->record += "2 Enter"; },
     "the game's best: its record does not end with a line end"},
    {"RecordWithCrlf", [](Records& r) { r.game->record += "2 Enter\r\n"; },
     "the game's best: a line of its record holds a carriage return"},
    {"RecordWithANul", [](Records& r) { r.game->record += std::string("2 \0\n", 4); },
     "the game's best: a line of its record holds a NUL byte"},
    {"RecordTooLarge", [](Records& r) { r.game->record = std::string(RecordsText::maxRecordBytes + 1, '\n'); },
     "the game's best: its record has more than 1048576 bytes"},
    {"TextTooLarge",
     [](Records& r) {
         // Each record of 200,000 bytes is well within its own bound of 1048576; only the sum is
         // too much. Thirty of them make 6,000,000 bytes, and the lines around them, with the
         // game's best, add the other 2437. Any change to the written format, even to its comment
         // line, changes that number.
         for (StageTally& tally : r.stages) tally.best = KeptBest{5, stageHash, std::string(200'000, '\n')};
     },
     "their text would have 6002437 bytes, more than 4194304"},
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

class RecordsTextFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(RecordsTextFault, Said)
{
    // Built anew for every case, so the fault said comes from this case's change alone.
    Records records = Example();
    GetParam().spoil(records);
    EXPECT_EQ(RecordsText::Fault(records), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(Records, RecordsTextFault, ::testing::ValuesIn(faultCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
