// The system-independent half of the player's language: reading locale names,
// language tags and the command line's names. SystemLanguage itself lives in
// the system's own file.
#include "platform/SystemLanguage.h"

namespace {

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

Language LanguageOfLocale(std::string_view name)
{
    // The language code is the name's first part, ended by the territory
    // ('_' in a locale, '-' in a tag), the codeset ('.') or the modifier ('@'):
    // "ja" only, so Javanese ("jv") or a longer code never counts.
    const std::size_t end = name.find_first_of("_-.@");
    const std::string_view code = name.substr(0, end);
    if (code.size() == 2 && Lower(code[0]) == 'j' && Lower(code[1]) == 'a') return Language::Japanese;
    return Language::English;
}

Language LanguageOfEnvironment(const char* lcAll, const char* lcMessages, const char* lang)
{
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value) return LanguageOfLocale(value);
    return Language::English;
}

std::optional<Language> LanguageNamed(std::string_view name)
{
    if (name == "ja") return Language::Japanese;
    if (name == "en") return Language::English;
    return std::nullopt;
}
