// The simulator's --lang: the game's texts stay Japanese whatever the locale,
// so traces do not change from one machine to another, and --lang en or ja
// reaches the game.
#include "platform/headless/HeadlessBackend.h"
#include "support/TestWorld.h"
#include "tools/sim/Simulation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

struct LanguageCase {
    const char* name;
    const char* arguments;
    const char* error;         // nullptr: accepted
    Language language = Language::Japanese;
    const char* caption = "";  // what the play scene draws in that language
};

const LanguageCase languageCases[] = {
    {"DefaultIsJapanese", "--seed 3", nullptr, Language::Japanese, "残りステージ"},
    {"English", "--lang en", nullptr, Language::English, "Stages Left"},
    {"Japanese", "--lang ja --frames 9", nullptr, Language::Japanese, "残りステージ"},
};

class SimulatorLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(SimulatorLanguage, ParsesAndReachesThePlayCaption)
{
    const LanguageCase& c = GetParam();
    std::string error;
    std::optional<SimOptions> options = SimOptions::Parse(SplitWords(c.arguments), error);
    if (c.error) {
        EXPECT_FALSE(options) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        return;
    }
    ASSERT_TRUE(options) << c.name << ": " << error;
    EXPECT_EQ(options->language, c.language) << c.name;

    // A Japanese locale on the machine must not change the default.
    const char* const previous = std::getenv("LC_ALL");
    const std::string saved = previous ? previous : "";
    setenv("LC_ALL", c.language == Language::Japanese ? "en_US.UTF-8" : "ja_JP.UTF-8", 1);
    ScopedWorkDir dir(GameDataFolder());
    std::set<std::string> captions;
    std::string error2;
    const std::optional<InputScript> script = InputScript::Parse("300 Enter\n500 Space\n", error2);
    ASSERT_TRUE(script) << error2;
    int frames = 0;
    const SimResult result = RunGame(*options, script, [&](HeadlessBackend& backend) {
        for (const RecordedCall& call : backend.LastFrame().Calls(CallKind::DrawTextLine)) captions.insert(call.text);
        return ++frames < 900;
    });
    if (previous) {
        setenv("LC_ALL", saved.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(captions, std::set<std::string>{c.caption}) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Options, SimulatorLanguage, ::testing::ValuesIn(languageCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
