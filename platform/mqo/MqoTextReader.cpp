/*
 * Cuts the text into lines and the lines into tokens through two cursors: next_ runs over the
 * whole text, pos_ over the current line. A line must be fetched before its tokens, since fetching
 * one puts pos_ back to 0 and no token read crosses a line end. Lines and words are views into the
 * caller's text, which must outlive the reader. Decimal numbers go through ParseFloating and
 * integers through std::from_chars, and both must then stop where AtNumberEnd allows. A failed
 * read may leave pos_ moved, so a caller should give up rather than try another token.
 */
#include "platform/mqo/MqoTextReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Holds when the library has a from_chars overload taking a chars_format for T; the integer
// overloads take a base there and do not match.
template <typename T>
concept FloatFromChars = requires(const char* text, T& value) {
    std::from_chars(text, text, value, std::chars_format::general);
};

// The longest decimal number at text: [-]digits[.digits][e[+-]digits].
const char* DecimalEnd(const char* text, const char* end)
{
    const auto digits = [end](const char* p) {
        while (p < end && *p >= '0' && *p <= '9') ++p;
        return p;
    };
    const char* p = text;
    if (p < end && *p == '-') ++p;
    p = digits(p);
    if (p < end && *p == '.') p = digits(p + 1);
    // An exponent counts only with digits behind it. In "2e" the end stays before the e, so
    // ReadFloat then finds a letter there and refuses the number.
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* exponent = p + 1;
        if (exponent < end && (*exponent == '+' || *exponent == '-')) ++exponent;
        const char* after = digits(exponent);
        if (after > exponent) p = after;
    }
    return p;
}

// std::from_chars for a floating-point number in the general format. Where the
// standard library lacks it (the browser build's), the same decimal text is
// read with strtod, whose locale there is always "C".
template <typename T>
std::from_chars_result ParseFloating(const char* begin, const char* end, T& value)
{
    if constexpr (FloatFromChars<T>) {
        return std::from_chars(begin, end, value, std::chars_format::general);
    } else {
        const char* const stop = DecimalEnd(begin, end);
        // strtod needs a terminating zero, which a view into the text lacks. Copying only the
        // decimal part also keeps strtod from reading hexadecimal: "0x10" is cut to "0".
        const std::string text(begin, stop);
        char* parsedEnd = nullptr;
        const T parsed = static_cast<T>(std::strtod(text.c_str(), &parsedEnd));
        if (parsedEnd == text.c_str()) return {begin, std::errc::invalid_argument};
        // strtod reports overflow as infinity; this turns it into the error from_chars would give.
        if (!std::isfinite(parsed)) return {begin, std::errc::result_out_of_range};
        value = parsed;
        // The end lies in the copy, so its offset is carried back to the caller's text.
        return {begin + (parsedEnd - text.c_str()), std::errc()};
    }
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsWordChar(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

MqoTextReader::MqoTextReader(std::string_view text) : text_(text) {}

// ---------------------------------------------------------------- lines

bool MqoTextReader::NextRawLine()
{
    // A newline at the very end adds no empty line: after "a\n" next_ equals the size, and the
    // text is finished.
    if (next_ >= text_.size()) {
        return false;
    }
    const std::size_t end = text_.find('\n', next_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    line_ = text_.substr(next_, stop - next_);
    next_ = end == std::string_view::npos ? text_.size() : end + 1;
    if (!line_.empty() && line_.back() == '\r') {
        line_.remove_suffix(1);
    }
    pos_ = 0;
    return true;
}

bool MqoTextReader::NextLine()
{
    while (NextRawLine()) {
        // The trim matters to OpensChunk and ClosesChunk, which look for the brace at the very
        // edge of the line.
        line_ = Trim(line_);
        if (!line_.empty()) {
            return true;
        }
    }
    return false;
}

bool MqoTextReader::OpensChunk() const
{
    return !line_.empty() && line_.back() == '{';
}

bool MqoTextReader::ClosesChunk() const
{
    return line_ == "}";
}

bool MqoTextReader::SkipChunk()
{
    // The current line's brace counts as the first level. A nested opening line raises depth to 2,
    // its closing line brings it back to 1, and the next one ends the skip at 0.
    int depth = 1;
    while (NextLine()) {
        if (ClosesChunk()) {
            if (--depth == 0) {
                return true;
            }
        } else if (OpensChunk()) {
            ++depth;
        }
    }
    return false;
}

// ---------------------------------------------------------------- tokens

void MqoTextReader::SkipBlanks()
{
    while (pos_ < line_.size() && IsBlank(line_[pos_])) {
        ++pos_;
    }
}

bool MqoTextReader::AtLineEnd()
{
    SkipBlanks();
    return pos_ == line_.size();
}

bool MqoTextReader::ReadWord(std::string_view& word)
{
    SkipBlanks();
    const std::size_t start = pos_;
    while (pos_ < line_.size() && IsWordChar(line_[pos_])) {
        ++pos_;
    }
    // Set even on failure, to an empty view; ReadChunks ignores the result and relies on that.
    word = line_.substr(start, pos_ - start);
    return !word.empty();
}

bool MqoTextReader::ReadQuoted(std::string& text)
{
    SkipBlanks();
    if (pos_ >= line_.size() || line_[pos_] != '"') {
        return false;
    }
    // There is no escape character: the next double quote ends the text. An empty pair succeeds
    // with an empty string.
    const std::size_t close = line_.find('"', pos_ + 1);
    if (close == std::string_view::npos) {
        return false;
    }
    text.assign(line_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close + 1;
    return true;
}

// A number ends at a blank, a closing parenthesis or the end of the line,
// so that "1.5x" or "2)3" never pass for numbers.
bool MqoTextReader::AtNumberEnd() const
{
    return pos_ == line_.size() || IsBlank(line_[pos_]) || line_[pos_] == ')';
}

bool MqoTextReader::ReadFloat(float& value)
{
    SkipBlanks();
    std::size_t start = pos_;
    // start is where parsing begins, first where a digit or point must stand. For "-2" they are 0
    // and 1; for "+2" both are 1; "+-2" fails because first lands on the minus.
    std::size_t first = start;
    if (start < line_.size() && line_[start] == '+') {
        start = first = start + 1;  // from_chars takes a minus sign only
    } else if (start < line_.size() && line_[start] == '-') {
        first = start + 1;
    }
    // Digits must follow the sign: from_chars would also take "inf" and "nan".
    if (first >= line_.size() || !(IsDigit(line_[first]) || line_[first] == '.')) {
        return false;
    }
    // Read as double: tiny values like 1e-50 then become 0 instead of failing.
    double parsed = 0.0;
    const char* begin = line_.data() + start;
    const char* end = line_.data() + line_.size();
    const auto result = ParseFloating(begin, end, parsed);
    if (result.ec != std::errc()) {
        return false;
    }
    pos_ = static_cast<std::size_t>(result.ptr - line_.data());
    // A double beyond float's range, such as 1e39, is refused before the cast, which would be
    // undefined for it. value is written only after this test.
    if (!AtNumberEnd() || !(std::fabs(parsed) <= std::numeric_limits<float>::max())) {
        return false;
    }
    value = static_cast<float>(parsed);
    return true;
}

bool MqoTextReader::ReadInt(std::int64_t& value)
{
    SkipBlanks();
    std::size_t start = pos_;
    if (start < line_.size() && line_[start] == '+') {
        ++start;
    }
    const char* begin = line_.data() + start;
    const char* end = line_.data() + line_.size();
    const auto result = std::from_chars(begin, end, value);
    // start exceeds pos_ only when a plus sign was stepped over.
    if (result.ec != std::errc() || (start > pos_ && value < 0)) {
        return false;  // also refuses "+-1"
    }
    pos_ = static_cast<std::size_t>(result.ptr - line_.data());
    // "3.5" stops at the point and is refused here, though value already holds 3.
    return AtNumberEnd();
}

bool MqoTextReader::ReadCount(std::size_t& count)
{
    std::int64_t value = 0;
    if (!ReadInt(value) || value < 0) {
        return false;
    }
    count = static_cast<std::size_t>(value);
    return true;
}

bool MqoTextReader::Consume(char c)
{
    SkipBlanks();
    if (pos_ >= line_.size() || line_[pos_] != c) {
        return false;
    }
    ++pos_;
    return true;
}

// Starts at depth 1 because the caller has consumed the opening parenthesis. Parentheses inside
// quotes do not count, so ("a)b") ends at the last one; a line that ends first gives false.
bool MqoTextReader::SkipParenthesised()
{
    int depth = 1;
    bool quoted = false;
    for (; pos_ < line_.size(); ++pos_) {
        const char c = line_[pos_];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '(') {
            ++depth;
        } else if (!quoted && c == ')' && --depth == 0) {
            ++pos_;
            return true;
        }
    }
    return false;
}
