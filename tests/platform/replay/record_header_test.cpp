// The header of an input record: what it says, how it reads back, what it refuses.
#include "platform/headless/InputScript.h"
#include "platform/replay/RecordHeader.h"

#include <gtest/gtest.h>

namespace {

// progressGiven and progress together tell three cases apart: nothing said about progress, a
// progress file known to be absent (given, but nullopt), and a file with contents, which may be
// empty. A loading of nullopt means the length is not known yet, which differs from 0 frames.
struct RoundTripCase {
    const char* name;
    const char* version;
    std::optional<std::uint64_t> seed;
    bool progressGiven;
    std::optional<std::string> progress;
    std::optional<std::int64_t> loading;
};

class HeaderRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(HeaderRoundTrip, ReadsBackWhatWasWritten)
{
    const RoundTripCase& c = GetParam();
    RecordHeader written;
    written.version = c.version;
    written.seed = c.seed;
    written.progressGiven = c.progressGiven;
    written.progress = c.progress;
    written.loadingFrames = c.loading;
    // The rule after the header makes the text a whole record, so both parsers get the same input.
    const std::string text = written.ToText() + "12-14 Enter\n";

    RecordHeader read;
    std::string error;
    ASSERT_TRUE(RecordHeader::Parse(text, read, error)) << c.name << ": " << error;
    EXPECT_EQ(read.version, c.version) << c.name;
    EXPECT_EQ(read.seed, c.seed) << c.name;
    EXPECT_EQ(read.progressGiven, c.progressGiven) << c.name;
    EXPECT_EQ(read.progress, c.progress) << c.name;
    EXPECT_EQ(read.loadingFrames, c.loading) << c.name;
    EXPECT_EQ(read.loadingUnknown, !c.loading) << c.name << ": the placeholder reads as unknown";
    // The header is comments to the script parser.
    const auto script = InputScript::Parse(text, error);
    ASSERT_TRUE(script) << c.name << ": " << error;
    // The one rule is the appended Enter. A raw newline from the progress text would split its
    // comment line and leave a remainder for the script parser to trip over.
    EXPECT_EQ(script->rules.size(), 1u) << c.name;
}

// The rows sit on the edges: the largest 64-bit seed, progress bytes that need escaping (quote,
// backslash, line ends, control and high bytes), a loading of 0, and the longest loading, which is
// still accepted.
const RoundTripCase roundTripCases[] = {
    {"Everything", "1.0.0", 18446744073709551615ull, true, std::string("512"), 203},
    {"NoProgressFile", "1.0.0", 7, true, std::nullopt, 146},
    {"ProgressWithOddBytes", "2.1", 0, true, std::string("5\"1\\2\n\r\t\x01\xff#"), 86},
    {"EmptyProgressFile", "1.0.0", 1, true, std::string(), 0},
    {"LoadingNotKnownYet", "1.0.0", 1, false, std::nullopt, std::nullopt},
    {"LongestLoading", "1.0.0", 1, false, std::nullopt, RecordHeader::maxLoadingFrames},
};

// The row's name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Records, HeaderRoundTrip, ::testing::ValuesIn(roundTripCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordHeader, TheLoadingLineKeepsItsWidthSoItCanBeFilledInPlace)
{
    const std::size_t width = RecordHeader::LoadingLine(std::nullopt).size();
    // Twelve digits must fit the line, though Parse refuses values far smaller than that.
    for (const std::int64_t frames : {0LL, 146LL, 999999999999LL}) EXPECT_EQ(RecordHeader::LoadingLine(frames).size(), width);
    RecordHeader header;
    const std::string text = header.ToText();
    // The loading line must also come last in the header: its place is then the header's length
    // less the line's width. A field written after it would break that.
    EXPECT_EQ(text.substr(text.size() - width), RecordHeader::LoadingLine(std::nullopt));
}

TEST(RecordHeader, EndsAtTheFirstRuleAndSkipsOtherComments)
{
    RecordHeader header;
    std::string error;
    // The rule at frame 10 closes the header, so the later seed of 4 does not replace 9. Blank
    // lines and unknown keys are passed over without an error.
    ASSERT_TRUE(RecordHeader::Parse("# made by hand\n\n# seed: 9\n# note: anything\n10 Enter\n# seed: 4\n", header, error));
    EXPECT_EQ(header.seed, 9u);
    // Fields with no line in the text stay unset, and their absence is no failure.
    EXPECT_FALSE(header.progressGiven);
    EXPECT_FALSE(header.loadingFrames);
    EXPECT_TRUE(header.version.empty());
}

struct BadHeaderCase {
    const char* name;
    const char* text;
    const char* message;
};

class BadHeader : public ::testing::TestWithParam<BadHeaderCase> {};

TEST_P(BadHeader, IsRefusedWithTheValue)
{
    const BadHeaderCase& c = GetParam();
    RecordHeader header;
    std::string error;
    EXPECT_FALSE(RecordHeader::Parse(c.text, header, error)) << c.name;
    // The whole message is compared, so a change to the parser's wording must be made in these
    // rows too.
    EXPECT_EQ(error, c.message) << c.name;
}

// Numbers with a sign or trailing text are bad values, while plain digits above the limit get the
// message naming it. 1000001 is the first value refused. The twenty nines do not fit in 64 bits,
// yet must be reported as too long, not as a bad number.
const BadHeaderCase badHeaderCases[] = {
    {"NegativeSeed", "# seed: -1\n", "record header: bad seed '-1'"},
    {"SeedWithText", "# seed: 12abc\n", "record header: bad seed '12abc'"},
    {"UnquotedProgress", "# progress: 512\n", "record header: bad progress '512' (expected \"TEXT\" or none)"},
    {"BadEscape", "# progress: \"5\\q\"\n", "record header: bad progress '\"5\\q\"' (expected \"TEXT\" or none)"},
    {"ShortHexEscape", "# progress: \"\\x4\"\n", "record header: bad progress '\"\\x4\"' (expected \"TEXT\" or none)"},
    {"NegativeLoading", "# loading: -3\n", "record header: bad loading '-3'"},
    {"LoadingWithText", "# loading: 12 frames\n", "record header: bad loading '12 frames'"},
    // A replay stretches its loading screen to the value: no more than a loading screen can take.
    {"LoadingOneFrameTooLong", "# loading: 1000001\n",
     "record header: loading '1000001' is more than the 1000000 frames a loading screen may take"},
    {"LoadingPastTwoToThe31", "# loading: 3000000000\n",
     "record header: loading '3000000000' is more than the 1000000 frames a loading screen may take"},
    {"LoadingPastAnyNumber", "# loading: 99999999999999999999\n",
     "record header: loading '99999999999999999999' is more than the 1000000 frames a loading screen may take"},
};

INSTANTIATE_TEST_SUITE_P(Records, BadHeader, ::testing::ValuesIn(badHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
