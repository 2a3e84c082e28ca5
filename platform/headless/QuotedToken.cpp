/*
 * Makes text of any content printable, byte by byte, with AppendEscaped writing what may not
 * appear as it is. QuotedToken passes printable ASCII only and cuts long input; PrintableLine
 * keeps the whole line.
 */
#include "platform/headless/QuotedToken.h"

#include <cstdio>

namespace {

constexpr std::size_t shownCharacters = 80;

void AppendEscaped(std::string& out, unsigned char c)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
    out += escaped;
}

}  // namespace

std::string QuotedToken(std::string_view text)
{
    std::string quoted = "'";
    // The limit counts input bytes, so 80 control characters still grow to 320 characters of
    // escapes.
    const std::size_t shown = text.size() > shownCharacters ? shownCharacters : text.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Escaping the backslash too keeps a typed \x1b distinct from a real escape byte.
        if (c == '\\' || c == '\'') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c > 0x7e) {
            AppendEscaped(quoted, c);
        } else {
            quoted += static_cast<char>(c);
        }
    }
    quoted += '\'';
    if (shown < text.size()) quoted += "... (" + std::to_string(text.size()) + " characters)";
    return quoted;
}

std::string PrintableLine(std::string_view text)
{
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // C1 controls are U+0080..U+009F, in UTF-8 0xC2 then 0x80..0x9F.
        const bool c1 = c == 0xc2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xe0) == 0x80;
        if (c < 0x20 || c == 0x7f) {
            AppendEscaped(line, c);
        } else if (c1) {
            AppendEscaped(line, c);
            // Takes the second byte along, so 0xC2 0x9B becomes \xc2\x9b; the c1 test has made
            // sure it exists.
            AppendEscaped(line, static_cast<unsigned char>(text[++i]));
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}
