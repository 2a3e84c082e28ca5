/*
 * Converts a record's header between comment lines and a RecordHeader. Parse trims each line,
 * splits it at the first colon and checks the value by key, undoing the quoting that QuoteProgress
 * applies. ToText builds the lines in the other direction and ends with LoadingLine, whose fixed
 * width lets the recorder overwrite it later.
 */
#include "platform/replay/RecordHeader.h"
#include "platform/ParseNumber.h"
#include "platform/headless/QuotedToken.h"

#include <charconv>
#include <cstdio>
#include <sstream>

namespace {

// Room for the 7 digits of maxLoadingFrames and the 7 letters of the placeholder, with some to
// spare.
constexpr std::size_t loadingDigits = 12;

// Returns a view into the caller's text, so it must not outlive that text. A carriage return is
// dropped only at the end, where a CRLF file leaves one.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The inverse of QuoteProgress; false when the text is not a quoted string.
bool UnquoteProgress(std::string_view text, std::optional<std::string>& content)
{
    // The bare word means no file; a file whose content is the word none stays distinct because it
    // is written with quotes.
    if (text == "none") {
        content.reset();
        return true;
    }
    // The size test refuses a lone quote, which would otherwise pass as both the opening and the
    // closing one.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    text = text.substr(1, text.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            if (text[i] == '"') return false;
            out += text[i];
            continue;
        }
        if (++i >= text.size()) return false;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            // Here i stands on the x, so both digits must lie within the text; \x41 gives 4 * 16 +
            // 1 = 65, and the loop's own ++i steps past the second digit.
            if (i + 2 >= text.size()) return false;
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high < 0 || low < 0) return false;
            out += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default: return false;
        }
    }
    content = out;
    return true;
}

}  // namespace

// Fields are set as their lines are read: a repeated seed keeps its last value, and after a
// failure the fields read earlier stay set.
bool RecordHeader::Parse(const std::string& text, RecordHeader& header, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty()) continue;
        if (trimmed.front() != '#') break;   // the first rule ends the header
        const std::string_view body = Trim(trimmed.substr(1));
        // ToText's own explanation has a line ending in a colon; its whole sentence becomes the
        // key, matches none below and is skipped.
        const std::size_t colon = body.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view key = body.substr(0, colon);
        const std::string_view value = Trim(body.substr(colon + 1));
        if (key == "version") {
            header.version = std::string(value);
        } else if (key == "seed") {
            std::uint64_t seed = 0;
            if (!ParseNumber(value, seed)) {
                error = "record header: bad seed '" + std::string(value) + "'";
                return false;
            }
            header.seed = seed;
        } else if (key == "progress") {
            if (!UnquoteProgress(value, header.progress)) {
                error = "record header: bad progress '" + std::string(value) + "' (expected \"TEXT\" or none)";
                return false;
            }
            // Tells a progress of none from a header with no progress line; both can leave
            // progress empty.
            header.progressGiven = true;
        } else if (key == "stage") {
            std::int32_t stage = 0;
            if (!ParseNumber(value, stage) || stage < 1 || stage > maxStage) {
                error = "record header: bad stage " + QuotedToken(value);
                return false;
            }
            header.stage = stage;
        } else if (key == "loading") {
            std::int64_t frames = 0;
            if (value == "unknown") {   // the line was never filled in
                header.loadingUnknown = true;
                continue;
            }
            // Refuses signs, letters and an empty value first, so that the message below is left
            // for numbers that are too big.
            if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos) {
                error = "record header: bad loading " + QuotedToken(value);
                return false;
            }
            // Digits too many for any number are as much too many as a big number.
            if (!ParseNumber(value, frames) || frames > maxLoadingFrames) {
                error = "record header: loading " + QuotedToken(value) + " is more than the " +
                        std::to_string(maxLoadingFrames) + " frames a loading screen may take";
                return false;
            }
            header.loadingFrames = frames;
        }
    }
    return true;
}

std::string RecordHeader::QuoteProgress(const std::optional<std::string>& content)
{
    if (!content) return "none";
    std::string out = "\"";
    for (const char c : *content) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // The casts keep bytes from 0x80 up from turning negative where char is signed: 0xC3
            // is written as \xC3. The buffer's five chars hold the backslash, the x, two digits
            // and the terminating null.
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// The value 203 gets nine spaces and the placeholder five, so both lines are 24 bytes long; Trim
// removes the padding on reading.
std::string RecordHeader::LoadingLine(std::optional<std::int64_t> frames)
{
    std::string value = frames ? std::to_string(*frames) : "unknown";
    if (value.size() < loadingDigits) value.append(loadingDigits - value.size(), ' ');
    return "# loading: " + value + "\n";
}

std::string RecordHeader::ToText() const
{
    std::ostringstream text;
    text << "# Velorin input record. Replay it with velorin-sim --replay FILE, watch it with velorin --replay FILE.\n"
         << "# Frames count every frame the game presented from its start, the loading screen's included;\n"
         << "# `loading` is how many of them the loading screen took. A replay lines up on the loading's end:\n"
         << "# the simulator makes its loading screen last as long, the window shifts what follows.\n"
         << "# version: " << (version.empty() ? "unknown" : version) << "\n";
    if (seed) text << "# seed: " << *seed << "\n";
    if (progressGiven) text << "# progress: " << QuoteProgress(progress) << "\n";
    // Must stay last: RecordWriter::Open finds this line's offset by subtracting its length from
    // that of the whole text.
    text << LoadingLine(loadingFrames);
    return text.str();
}
