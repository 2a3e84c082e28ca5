// The player's language from the system: the locale's variables in POSIX's
// order (LC_ALL, then LC_MESSAGES, then LANG; set but empty counts as unset),
// locale names and browsers' language tags, and the names --lang takes.
#include "platform/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

namespace {

#ifdef _WIN32
// Windows' C runtime sets and removes a variable (in the process's own
// environment too, which the game reads) with _putenv_s; an empty value removes it.
int setenv(const char* name, const char* value, int)
{
    return ::_putenv_s(name, value);
}

int unsetenv(const char* name)
{
    return ::_putenv_s(name, "");
}
#endif

struct EnvironmentCase {
    const char* name;
    const char* lcAll;        // nullptr: not set
    const char* lcMessages;
    const char* lang;
    Language expected;
};

const EnvironmentCase environmentCases[] = {
    {"NothingSetIsTheCLocale", nullptr, nullptr, nullptr, Language::English},
    {"JapaneseLang", nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
    {"EnglishLang", nullptr, nullptr, "en_US", Language::English},
    {"CLocale", nullptr, nullptr, "C", Language::English},
    {"PosixLocale", nullptr, nullptr, "POSIX", Language::English},
    {"LcAllWinsOverLang", "en_US.UTF-8", nullptr, "ja_JP.UTF-8", Language::English},
    {"LcAllJapaneseOverEnglishLang", "ja_JP.eucJP", nullptr, "en_GB.UTF-8", Language::Japanese},
    {"LcAllCWinsOverJapaneseMessages", "C", "ja_JP.UTF-8", "ja_JP.UTF-8", Language::English},
    {"MessagesWinOverLang", nullptr, "ja_JP.UTF-8", "en_US.UTF-8", Language::Japanese},
    {"EnglishMessagesOverJapaneseLang", nullptr, "en_US.UTF-8", "ja_JP.UTF-8", Language::English},
    {"EmptyLcAllIsUnset", "", nullptr, "ja_JP.UTF-8", Language::Japanese},
    {"EmptyEverywhere", "", "", "", Language::English},
    {"LanguageAlone", nullptr, nullptr, "ja", Language::Japanese},
    {"WithModifier", nullptr, nullptr, "ja_JP@cjknarrow", Language::Japanese},
    {"JavaneseIsNotJapanese", nullptr, nullptr, "jv_ID.UTF-8", Language::English},
    {"LongerCodeIsNotJapanese", nullptr, nullptr, "jam_JM", Language::English},
};

class LanguageFromEnvironment : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(LanguageFromEnvironment, FollowsPosixOrder)
{
    const EnvironmentCase& c = GetParam();
    EXPECT_EQ(LanguageOfEnvironment(c.lcAll, c.lcMessages, c.lang), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Locales, LanguageFromEnvironment, ::testing::ValuesIn(environmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The browser's tags ("ja", "ja-JP", "en-US") and their case.
TEST(LanguageOfLocale, ReadsBrowserTags)
{
    EXPECT_EQ(LanguageOfLocale("ja"), Language::Japanese);
    EXPECT_EQ(LanguageOfLocale("ja-JP"), Language::Japanese);
    EXPECT_EQ(LanguageOfLocale("JA-jp"), Language::Japanese);
    EXPECT_EQ(LanguageOfLocale("en-US"), Language::English);
    EXPECT_EQ(LanguageOfLocale("fr"), Language::English);
    EXPECT_EQ(LanguageOfLocale("j"), Language::English);
    EXPECT_EQ(LanguageOfLocale(""), Language::English);
}

TEST(LanguageNamed, TakesJaAndEnOnly)
{
    EXPECT_EQ(LanguageNamed("ja"), Language::Japanese);
    EXPECT_EQ(LanguageNamed("en"), Language::English);
    for (const char* other : {"", "JA", "jp", "ja_JP", "english", "de"})
        EXPECT_EQ(LanguageNamed(other), std::nullopt) << other;
}

// The real process's variables reach SystemLanguage, and are put back after.
class SystemLanguageOfProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (std::size_t i = 0; i < std::size(names); ++i)
            if (const char* value = std::getenv(names[i])) saved[i] = value;
    }

    void TearDown() override
    {
        for (std::size_t i = 0; i < std::size(names); ++i) {
            if (saved[i]) {
                setenv(names[i], saved[i]->c_str(), 1);
            } else {
                unsetenv(names[i]);
            }
        }
    }

    static constexpr const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved[std::size(names)];
};

TEST_F(SystemLanguageOfProcess, ReadsTheLocaleVariables)
{
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(SystemLanguage(), Language::Japanese);
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(SystemLanguage(), Language::English);
}

}  // namespace
