// The player's language on Windows: the locale's variables when the player
// set one (as on Linux), otherwise the language of Windows' own interface.
#include "platform/SystemLanguage.h"

#include "platform/windows/WideText.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <windows.h>

namespace {

std::optional<std::string> Variable(const wchar_t* name)
{
    const wchar_t* value = ::_wgetenv(name);
    if (!value || !*value) return std::nullopt;
    return WideText::ToUtf8(value);
}

}  // namespace

Language SystemLanguage()
{
    const auto lcAll = Variable(L"LC_ALL");
    const auto lcMessages = Variable(L"LC_MESSAGES");
    const auto lang = Variable(L"LANG");
    if (lcAll || lcMessages || lang)
        return LanguageOfEnvironment(lcAll ? lcAll->c_str() : nullptr, lcMessages ? lcMessages->c_str() : nullptr,
                                     lang ? lang->c_str() : nullptr);
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE ? Language::Japanese : Language::English;
}
