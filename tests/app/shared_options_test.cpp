// The options the game and the simulator share: each bad line is refused by
// both programs' parsers, with the same message.
#include "app/GameOptions.h"
#include "tools/sim/SimOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A table of bad argument lines is run through GameOptions::Parse and SimOptions::Parse, and both
// must return nothing and write exactly the message in the table. Each entry becomes a test of its
// own, so one failing line does not hide the others. A last test sends one good line through both
// parsers and compares the values they read.
struct BadLine {
    // Becomes the end of the test's name, so it must be unique in the table and use only
    // characters GoogleTest accepts there, such as letters and digits.
    const char* name;
    std::vector<std::string> arguments;
    std::string error;
};

// Messages quote the argument in printable form: a control byte appears as the text \x1b. A long
// one is cut, so "--" and 198 letters, 200 characters in all, show as the first 80 followed by the
// full count. A missing value and an empty one have different messages. The seed
// 18446744073709551616 is 2 to the 64th, one more than 64 bits hold.
const BadLine badLines[] = {
    {"Unknown", {"--fullscreen"}, "unknown argument '--fullscreen'"},
    {"SingleDash", {"-"}, "unknown argument '-'"},
    {"WordAfterHelp", {"--help", "extra"}, "unknown argument 'extra'"},
    {"ValueOfNoOption", {"--seed", "3", "4"}, "unknown argument '4'"},
    {"UnknownEscaped", {"--a\x01\x1b[2J"}, "unknown argument '--a\\x01\\x1b[2J'"},
    {"UnknownLong", {"--" + std::string(198, 'y')},
     "unknown argument '--" + std::string(78, 'y') + "'... (200 characters)"},

    {"SeedMissing", {"--seed"}, "option --seed needs a value"},
    {"SeedEmpty", {"--seed", ""}, "option --seed needs a value, not an empty one"},
    {"SeedWord", {"--seed", "many"}, "--seed needs a non-negative integer, not 'many'"},
    {"SeedNegative", {"--seed", "-1"}, "--seed needs a non-negative integer, not '-1'"},
    {"SeedPlus", {"--seed", "+1"}, "--seed needs a non-negative integer, not '+1'"},
    {"SeedSpace", {"--seed", " 1"}, "--seed needs a non-negative integer, not ' 1'"},
    {"SeedTrailing", {"--seed", "12x"}, "--seed needs a non-negative integer, not '12x'"},
    {"SeedHex", {"--seed", "0x10"}, "--seed needs a non-negative integer, not '0x10'"},
    {"SeedPastTwoToThe64", {"--seed", "18446744073709551616"},
     "--seed needs a non-negative integer, not '18446744073709551616'"},
    {"SeedEscaped", {"--seed", "1\x1b[2J"}, "--seed needs a non-negative integer, not '1\\x1b[2J'"},

    {"LangMissing", {"--lang"}, "option --lang needs a value"},
    {"LangEmpty", {"--lang", ""}, "option --lang needs a value, not an empty one"},
    {"LangOther", {"--lang", "fr"}, "--lang takes ja or en, not 'fr'"},
    {"LangLocale", {"--lang", "ja_JP.UTF-8"}, "--lang takes ja or en, not 'ja_JP.UTF-8'"},
    {"LangUpperCase", {"--lang", "EN"}, "--lang takes ja or en, not 'EN'"},

    {"StagesMissing", {"--stages"}, "option --stages needs a value"},
    {"StagesEmpty", {"--stages", ""}, "option --stages needs a value, not an empty one"},
    {"TwoPacks", {"--stages", "a.txt", "--stages", "b/pack"}, "give one stage pack with --stages"},

    {"RecordMissing", {"--record"}, "option --record needs a value"},
    {"RecordEmpty", {"--record", ""}, "option --record needs a value, not an empty one"},
    {"TwoRecordsWritten", {"--record", "a.rec", "--record", "b.rec"}, "give one record with --record"},
    {"ReplayMissing", {"--seed", "3", "--replay"}, "option --replay needs a value"},
    {"ReplayEmpty", {"--replay", ""}, "option --replay needs a value, not an empty one"},
    {"TwoRecordsReplayed", {"--replay", "a.rec", "--replay", "b.rec"}, "give one record with --replay"},
    {"RecordAndReplay", {"--record", "a.rec", "--replay", "b.rec"}, "--record and --replay do not go together"},
    {"ReplayAndRecord", {"--replay", "a.rec", "--lang", "en", "--record", "b.rec"},
     "--record and --replay do not go together"},
};

class SharedOptionsRefused : public ::testing::TestWithParam<BadLine> {};

TEST_P(SharedOptionsRefused, ByBothProgramsWithOneMessage)
{
    const BadLine& c = GetParam();
    std::string gameError;
    // Expectations rather than assertions, so the simulator's parser is still checked when the
    // game's fails.
    EXPECT_FALSE(GameOptions::Parse(c.arguments, gameError)) << c.name;
    EXPECT_EQ(gameError, c.error) << "velorin: " << c.name;
    // A string of its own, so a message left by the game's parser cannot pass for the simulator's.
    std::string simError;
    EXPECT_FALSE(SimOptions::Parse(c.arguments, simError)) << c.name;
    EXPECT_EQ(simError, c.error) << "velorin-sim: " << c.name;
}

// The lambda turns the entry's name into the suffix, giving names such as
// Table/SharedOptionsRefused.ByBothProgramsWithOneMessage/SeedWord.
INSTANTIATE_TEST_SUITE_P(Table, SharedOptionsRefused, ::testing::ValuesIn(badLines),
                         [](const auto& info) { return std::string(info.param.name); });

// What both take the same way: the last --seed and --lang count, the largest
// seed fits, and -h is --help.
TEST(SharedOptions, BothProgramsReadTheSameValues)
{
    // The earlier values differ from the later ones, so a parser that kept the first would give 5
    // and Japanese. The second seed is 2 to the 64th minus 1.
    const std::vector<std::string> line = {"--seed", "5", "--lang", "ja", "--seed", "18446744073709551615",
                                           "--lang", "en", "-h"};
    std::string error;
    const std::optional<GameOptions> game = GameOptions::Parse(line, error);
    // Must be an assertion, since the optional is dereferenced below.
    ASSERT_TRUE(game) << error;
    const std::optional<SimOptions> sim = SimOptions::Parse(line, error);
    ASSERT_TRUE(sim) << error;
    EXPECT_EQ(game->seed, 18446744073709551615u);
    EXPECT_EQ(sim->seed, 18446744073709551615u);
    EXPECT_TRUE(sim->seedGiven);
    EXPECT_EQ(game->language, Language::English);
    EXPECT_EQ(sim->language, Language::English);
    EXPECT_TRUE(game->help);
    EXPECT_TRUE(sim->help);
}

}  // namespace
