#include "platform/headless/QuotedToken.h"

#include <cstdio>

namespace {

constexpr std::size_t shownCharacters = 80;

}  // namespace

std::string QuotedToken(std::string_view text)
{
    std::string quoted = "'";
    const std::size_t shown = text.size() > shownCharacters ? shownCharacters : text.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '\'') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c > 0x7e) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            quoted += escaped;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    quoted += '\'';
    if (shown < text.size()) quoted += "... (" + std::to_string(text.size()) + " characters)";
    return quoted;
}
