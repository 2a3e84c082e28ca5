// The player's language in the page: the page's ?lang= when it names one,
// else the browser's preferred language (velorin_page_language).
#include "platform/SystemLanguage.h"
#include "platform/web/BrowserCalls.h"

#include <cstdlib>

Language SystemLanguage()
{
    char* tag = velorin_page_language();
    if (!tag) return Language::English;
    const Language language = LanguageOfLocale(tag);
    std::free(tag);
    return language;
}
