// The simulator's autoplay options: --autoplay, --stages A-B and --record FILE,
// and the combinations it refuses.
#include "support/TestWorld.h"
#include "tools/sim/SimOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each row is a command line with either the exact refusal text or the values it must parse to.
// The test splits the line into words, hands them to SimOptions::Parse and compares. The defaults
// here are those of a run without these options, so a refused row can stop after its error.
struct OptionsCase {
    const char* name;
    const char* arguments;
    const char* error;          // nullptr: accepted, with the values below
    bool autoplay = false;
    int firstStage = 0;
    int lastStage = 29;
    const char* record = "";
};

// A single number is a range of one stage, so 12 gives 12 to 12. The refusals quote the argument
// as typed, even '-2-4' with its leading minus.
const OptionsCase optionsCases[] = {
    {"AutoplayAlonePlaysEveryStage", "--autoplay", nullptr, true, 0, 29, ""},
    {"StagesAndRecord", "--seed 3 --autoplay --stages 5-7 --record r.txt --trace t.txt", nullptr, true, 5, 7, "r.txt"},
    {"OneStage", "--autoplay --stages 12", nullptr, true, 12, 12, ""},
    {"LastStageOnly", "--stages 29-29 --autoplay", nullptr, true, 29, 29, ""},
    {"PlainRunHasNoAutoplay", "--seed 2 --frames 10", nullptr, false, 0, 29, ""},
    {"StagesWithoutAutoplay", "--stages 0-3", "--stages works only with --autoplay"},
    {"RecordWithoutAutoplay", "--record r.txt", "--record works only with --autoplay"},
    {"AutoplayTakesNoInput", "--autoplay --input s.txt", "--autoplay makes its own input and takes no --input"},
    {"StagesBackwards", "--autoplay --stages 7-3", "--stages needs A-B with 0 <= A <= B <= 29, not '7-3'"},
    {"StagesPastTheLast", "--autoplay --stages 0-30", "--stages needs A-B with 0 <= A <= B <= 29, not '0-30'"},
    {"StagesNotNumbers", "--autoplay --stages a-b", "--stages needs A-B with 0 <= A <= B <= 29, not 'a-b'"},
    {"StagesNegative", "--autoplay --stages -2-4", "--stages needs A-B with 0 <= A <= B <= 29, not '-2-4'"},
    {"RecordNeedsAValue", "--autoplay --record", "option --record needs a value"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OptionsCase; without it a failing case would be printed as raw bytes.
void PrintTo(const OptionsCase& c, std::ostream* out)
{
    *out << c.name;
}

class AutoplayOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(AutoplayOptions, ParseOrRefuse)
{
    const OptionsCase& c = GetParam();
    std::string error;
    const std::optional<SimOptions> options = SimOptions::Parse(SplitWords(c.arguments), error);
    // A refusal must give no options and exactly this message. Returning here keeps the code below
    // from reading an empty optional.
    if (c.error) {
        EXPECT_FALSE(options.has_value()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        return;
    }
    // An ASSERT, since the lines below dereference the options.
    ASSERT_TRUE(options.has_value()) << c.name << ": " << error;
    EXPECT_EQ(options->autoplay, c.autoplay) << c.name;
    EXPECT_EQ(options->firstStage, c.firstStage) << c.name;
    EXPECT_EQ(options->lastStage, c.lastStage) << c.name;
    EXPECT_EQ(options->recordFile, c.record) << c.name;
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Arguments, AutoplayOptions, ::testing::ValuesIn(optionsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
