// The player's language on Linux and other POSIX systems: the locale the
// environment gives for messages. The page's build has its own (the browser's).
#include "platform/SystemLanguage.h"

#include <cstdlib>

Language SystemLanguage()
{
    return LanguageOfEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}
