// The game's command line: what Parse accepts, and what the velorin program
// prints and returns for --help, --version and an unknown argument (it opens
// no window for any of them).
#include "app/GameOptions.h"
#include "support/SimulatorRun.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>


namespace {

// Checks the command line at two levels, first the parser alone and then the built program. Each
// parser table pairs an argument string with either the exact error or the values expected, and
// its test splits the string, calls GameOptions::Parse and compares one or the other. The program
// tests run the VELORIN_GAME file in a scratch folder and compare exit status, standard output and
// standard error. Status 2 marks a refused argument or stage pack, 0 an answered request.
struct OptionsCase {
    const char* name;
    const char* arguments;
    const char* error;   // nullptr: accepted, with the values below
    // The defaults let a row that expects an error stop after its third field.
    bool help = false;
    bool version = false;
};

// Parse only records flags and does not choose between them, so "--version --help" sets both. In
// "--version 2" the 2 is read as an argument of its own and refused.
const OptionsCase optionsCases[] = {
    {"NoArgumentsPlays", "", nullptr, false, false},
    {"Help", "--help", nullptr, true, false},
    {"ShortHelp", "-h", nullptr, true, false},
    {"Version", "--version", nullptr, false, true},
    {"Both", "--version --help", nullptr, true, true},
    // The simulator has no --version.
    {"VersionTakesNoValue", "--version 2", "unknown argument '2'"},
};

class GameOptionsParse : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(GameOptionsParse, GivesOptionsOrOneLineError)
{
    const OptionsCase& c = GetParam();
    std::string error;
    const std::optional<GameOptions> options = GameOptions::Parse(SplitWords(c.arguments), error);
    if (c.error) {
        EXPECT_FALSE(options) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        // A refused command line gives an empty optional, so there are no values to compare.
        return;
    }
    // This has to be an ASSERT, because the lines after it dereference the optional.
    ASSERT_TRUE(options) << c.name << ": " << error;
    EXPECT_EQ(options->help, c.help) << c.name;
    EXPECT_EQ(options->showVersion, c.version) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, GameOptionsParse, ::testing::ValuesIn(optionsCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RecordOptionsCase {
    const char* name;
    const char* arguments;
    const char* error;   // nullptr: accepted, with the values below
    // Optional, so that a given seed of 0 differs from no seed at all, as the RecordWithSeed and
    // Replay rows require.
    std::optional<std::uint64_t> seed;
    const char* record;
    const char* replay;
};

// An empty file name stands for an option not given. RecordWithSeed puts the seed last, so the
// order of the options must not matter.
const RecordOptionsCase recordOptionsCases[] = {
    {"Seed", "--seed 42", nullptr, 42, "", ""},
    {"RecordWithSeed", "--record game.rec --seed 0", nullptr, 0, "game.rec", ""},
    {"Replay", "--replay game.rec", nullptr, std::nullopt, "", "game.rec"},
};

class RecordOptionsParse : public ::testing::TestWithParam<RecordOptionsCase> {};

TEST_P(RecordOptionsParse, GivesOptionsOrOneLineError)
{
    const RecordOptionsCase& c = GetParam();
    std::string error;
    const std::optional<GameOptions> options = GameOptions::Parse(SplitWords(c.arguments), error);
    if (c.error) {
        EXPECT_FALSE(options) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        return;
    }
    ASSERT_TRUE(options) << c.name << ": " << error;
    // Compares the optionals themselves: nullopt matches only nullopt, so a seed made up by the
    // parser would fail the Replay row.
    EXPECT_EQ(options->seed, c.seed) << c.name;
    EXPECT_EQ(options->recordFile, c.record) << c.name;
    EXPECT_EQ(options->replayFile, c.replay) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Records, RecordOptionsParse, ::testing::ValuesIn(recordOptionsCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LanguageOptionsCase {
    const char* name;
    const char* arguments;
    const char* error;   // nullptr: accepted, with the language below
    // nullopt means --lang was absent; the parser must leave it so and not fill in a default
    // language.
    std::optional<Language> language;
};

// A repeated --lang is no error: "--lang ja --lang en" gives English.
const LanguageOptionsCase languageOptionsCases[] = {
    {"NotGivenLeavesTheSystems", "--seed 1", nullptr, std::nullopt},
    {"Japanese", "--lang ja", nullptr, Language::Japanese},
    {"English", "--lang en --replay game.rec", nullptr, Language::English},
    {"LastOneCounts", "--lang ja --lang en", nullptr, Language::English},
};

class LanguageOptionsParse : public ::testing::TestWithParam<LanguageOptionsCase> {};

TEST_P(LanguageOptionsParse, GivesTheLanguageOrOneLineError)
{
    const LanguageOptionsCase& c = GetParam();
    std::string error;
    const std::optional<GameOptions> options = GameOptions::Parse(SplitWords(c.arguments), error);
    if (c.error) {
        EXPECT_FALSE(options) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        return;
    }
    ASSERT_TRUE(options) << c.name << ": " << error;
    EXPECT_EQ(options->language, c.language) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageOptionsParse, ::testing::ValuesIn(languageOptionsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameOptions, VersionComesFromTheBuild)
{
    // The same text, with a newline added, is what the Version row below expects from the program.
    EXPECT_EQ(GameOptions::VersionLine(), "Velorin 1.0.0");
}

TEST(GameOptions, UsageTellsTheControlsTheDataSearchAndTheSave)
{
    const std::string usage = GameOptions::Usage();
    // Looks for each part anywhere in the text, so wording and order may change freely, and each
    // missing part is reported by itself.
    for (const char* part : {"--help", "--version", "--lang ja|en", "LC_MESSAGES", "Esc", "Enter", "$VELORIN_DATA_DIR", "./data",
                             "../share/velorin/data", "StageData.dat", "$XDG_DATA_HOME/velorin/"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

// The real program: each of these ends before any window opens.
struct ProgramCase {
    const char* name;
    const char* arguments;
    int status;
    bool usageOnOut;
    bool usageOnErr;
    const char* out;   // nullptr: not checked beyond the usage
};

// Asked-for usage goes to standard output with status 0. After an unknown argument it goes to
// standard error with status 2, and standard output stays empty.
const ProgramCase programCases[] = {
    {"Help", "--help", 0, true, false, nullptr},
    {"Version", "--version", 0, false, false, "Velorin 1.0.0\n"},
    {"UnknownArgument", "--bogus", 2, false, true, ""},
};

// GoogleTest registers these cases as Table/GameProgram, so the plain GameProgram tests further
// down do not clash with them.
class GameProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(GameProgram, PrintsAndExits)
{
    const ProgramCase& c = GetParam();
    ScopedWorkDir dir;
    // The inner quotes keep a program path with spaces in one piece on the command line.
    const SimulatorRun run = RunProgramFile(std::string("\"") + VELORIN_GAME + "\"", c.arguments);
    EXPECT_EQ(run.status, c.status) << c.name;
    const std::string usageStart = "Usage: velorin";
    // rfind with position 0 matches only at the start. Comparing the result with the flag also
    // checks that the Version row prints no usage.
    EXPECT_EQ(run.out.rfind(usageStart, 0) == 0, c.usageOnOut) << c.name << ": " << run.out;
    if (c.out) {
        EXPECT_EQ(run.out, c.out) << c.name;
    }
    if (c.usageOnErr) {
        // The argument is spelled out here, so another row with usageOnErr set would need its own
        // --bogus or a change to this line.
        EXPECT_EQ(run.err.rfind("velorin: unknown argument '--bogus'\n" + usageStart, 0), 0u) << run.err;
    } else {
        EXPECT_EQ(run.err, "") << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GameProgram, ::testing::ValuesIn(programCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A language the game has no texts for stops it before any window opens.
TEST(GameProgram, RefusesAnUnknownLanguage)
{
    ScopedWorkDir dir;
    const SimulatorRun run = RunProgramFile(std::string("\"") + VELORIN_GAME + "\"", "--lang de");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Only the beginning is compared, which leaves the rest of the usage text free to change.
    EXPECT_EQ(run.err.rfind("velorin: --lang takes ja or en, not 'de'\nUsage: velorin", 0), 0u) << run.err;
}

// A broken or missing stage pack stops the game before any window opens, a
// line per problem; --stages needs its file.
TEST(GameProgram, RefusesABrokenStagePackBeforeTheWindow)
{
    ScopedWorkDir dir;
    WriteFileText("bad.txt", "velorin-stages 1\nname a\nauthor b\nstage\nGrow 0 0 0\nstage\nWander 0 -400\n");
    // With DISPLAY unset, a run that got past the pack check would have no X display to open a
    // window on.
    const std::string game = std::string("env -u DISPLAY \"") + VELORIN_GAME + "\"";
    const SimulatorRun run = RunProgramFile(game, "--stages bad.txt");
    EXPECT_EQ(run.status, 2);
    // The whole of standard error is compared: reading must go on past the first fault, report in
    // file order and print no usage after it.
    EXPECT_EQ(run.err, "velorin: bad.txt:5:10: expected nothing after x and y but a comment, not '0' (obstacles stand in "
                       "the plane of the field: there is no z)\n"
                       "velorin: bad.txt:7:10: y -400 is out of range: -300 to 300\n");

    const SimulatorRun missing = RunProgramFile(game, "--stages none.txt");
    EXPECT_EQ(missing.status, 2);
    // What follows this start is the reason for the failed read, which is left unchecked.
    EXPECT_EQ(missing.err.rfind("velorin: cannot read the stage pack 'none.txt': ", 0), 0u) << missing.err;

    std::string error;
    // No p.txt is written in this test, so Parse must accept the name without opening the file.
    const std::optional<GameOptions> options = GameOptions::Parse(SplitWords("--seed 3 --stages p.txt"), error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->stagesFile, "p.txt");
    // Without a '.' or a '/' the simulator would read a range of stages: the
    // game wants the file's name written so that both take it as a pack.
    EXPECT_FALSE(GameOptions::Parse(SplitWords("--stages mypack"), error));
    EXPECT_EQ(error, "--stages needs a stage pack file, a name with a '.' or a '/', not 'mypack'");
    // The slash alone makes the same name acceptable, although no such file was written.
    EXPECT_TRUE(GameOptions::Parse(SplitWords("--stages ./mypack"), error)) << error;
}

}  // namespace
