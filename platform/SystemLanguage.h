// The player's language, as the system states it, for the texts the game
// draws: Japanese where the system speaks Japanese, English everywhere else.
// SystemLanguage is the one call that differs between systems, chosen at build
// time: platform/posix/SystemLanguage.cpp reads the locale's environment,
// platform/windows/SystemLanguage.cpp asks for the user's interface language,
// the page's build (platform/web/PageLanguage.cpp) asks the browser.
// The rest is plain text handling, the same everywhere, and tested as such.
#pragma once

#include "platform/platform.h"

#include <optional>
#include <string_view>

// The language of the player's system; English when it says nothing.
Language SystemLanguage();

// A locale name or language tag: "ja", "ja_JP.UTF-8", "ja-JP", "JA" are
// Japanese; anything else ("en_US", "C", "POSIX", "jv", "") is English.
Language LanguageOfLocale(std::string_view name);

// The language of messages as POSIX orders the locale's variables: the first
// of LC_ALL, LC_MESSAGES and LANG that is set and not empty names it; none
// (nullptr or empty) is the "C" locale, English.
Language LanguageOfEnvironment(const char* lcAll, const char* lcMessages, const char* lang);

// The language a command line names: "ja" or "en"; nothing for anything else.
std::optional<Language> LanguageNamed(std::string_view name);
