/*
 * Reads the text of a stage pack into a StagePack, or gives back nothing when at least one problem
 * was noted. Parse cuts the text into lines and hands them to ReadLine, which checks the encoding
 * and then picks a handler by the first word, or by whether a proof is open. The handlers share
 * the pack being filled, the current line's position, from which problem columns are counted, and
 * marks of what has been seen, which enforce the order: version, name and author, stages, proofs.
 * Reading goes on after a problem, so one pass can report several.
 */
#include "play/StagePackReader.h"

#include "play/PatternNames.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::string_view versionWord = "velorin-stages";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t hashDigits = 16;
// Counts the minus and the point too: -400.1234567 is just short enough.
constexpr std::size_t maxNumberChars = 12;

// One word of a line and the byte it starts at.
struct Word {
    // A view into the pack's text, valid only as long as that text is.
    std::string_view text;
    std::size_t at = 0;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The line's words up to a '#', which starts a comment.
std::vector<Word> Words(std::string_view line)
{
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        // A '#' ends a word even without a blank before it: 'Hop 40 20#low' gives three words, at
        // bytes 0, 4 and 7.
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') ++i;
        words.push_back({line.substr(start, i - start), start});
    }
    return words;
}

// Where a UTF-8 line first breaks the encoding (or holds a NUL); npos when it does not.
std::size_t Utf8Fault(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size()) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the ASCII test below
        // without this cast.
        const auto c = static_cast<unsigned char>(line[i]);
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (c == 0) return i;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte's high bits give the sequence's length and its low bits the start of the
        // code point: 0xE6 is 1110 0110, so three bytes, starting with 6.
        if ((c & 0xE0) == 0xC0) length = 2, point = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) length = 3, point = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) length = 4, point = c & 0x07;
        else return i;
        // Must come before the loop, which reads length - 1 further bytes; a sequence cut off by
        // the line's end is a fault at its lead byte.
        if (i + length > line.size()) return i;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(line[i + k]);
            if ((next & 0xC0) != 0x80) return i;
            point = (point << 6) | (next & 0x3F);
        }
        // A code point spelt with more bytes than it needs is no valid UTF-8: 0xC0 0xAF decodes to
        // 0x2F, which fits in one byte.
        const bool overlong = (length == 2 && point < 0x80) || (length == 3 && point < 0x800) ||
                              (length == 4 && point < 0x10000);
        // 0xD800 to 0xDFFF are the UTF-16 surrogates, which UTF-8 may not encode.
        if (overlong || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return i;
        i += length;
    }
    return std::string_view::npos;
}

// A decimal number as a person writes it: -12, 40, 7.5; no exponent, no sign
// but a leading minus.
std::optional<float> DecimalNumber(std::string_view text)
{
    if (text.empty() || text.size() > maxNumberChars) return std::nullopt;
    std::size_t i = text[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            ++digits;
        } else if (text[i] == '.' && !point && digits > 0) {
            point = true;
            // Counting starts again after the point, so '7.' ends with no digits and is refused
            // below. '.5' is refused earlier, as its point has no digit before it.
            digits = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    // The text is plain decimal by now, which strtof reads the same everywhere
    // (the game never changes the C locale).
    const float value = std::strtof(std::string(text).c_str(), nullptr);
    // Kept as -0, the value would be written '-0' by CoordinateText and give the stage another
    // hash than a plain 0 does.
    return value == 0.0f ? 0.0f : value;   // -0 is 0
}

std::string Quoted(std::string_view text)
{
    // Counted in bytes. It keeps a message short however long the offending word is.
    constexpr std::size_t shown = 40;
    std::string quoted = "'";
    quoted += text.substr(0, shown);
    if (text.size() > shown) quoted += "...";
    return quoted + "'";
}


// The reading of one text: line by line, noting problems as it goes.
class PackParser {
public:
    // The text is a view and the other two are references, so the parser must not outlive its
    // arguments. Parse moves the pack out at the end, so one parser serves one call.
    PackParser(std::string_view text, const std::string& fileName, std::vector<std::string>& problems)
        : text(text), fileName(fileName), problems(problems)
    {
    }

    std::optional<StagePack> Parse()
    {
        // Left in place, the mark would become part of the first word and the version line would
        // not match.
        if (text.substr(0, byteOrderMark.size()) == byteOrderMark) text.remove_prefix(byteOrderMark.size());
        // Tested before a line is read, and after the mark is removed, so the mark's three bytes
        // do not count.
        if (text.size() > StagePackReader::maxBytes) {
            Problem(1, 0, "a pack may have at most " + std::to_string(StagePackReader::maxBytes) +
                              " bytes; this one has " + std::to_string(text.size()));
            return std::nullopt;
        }
        std::size_t start = 0;
        // A newline at the very end opens no further line, because start then equals the text's
        // size.
        while (start < text.size() && !Full()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            // Line number and start are set before ReadLine, because Problem counts columns from
            // them.
            ++lineNumber;
            lineStart = start;
            std::string_view line = text.substr(start, end - start);
            // Lines may end in CR LF; the CR is dropped here, so it reaches neither the last word
            // nor a proof's record.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ReadLine(line);
            start = end + 1;
        }
        // What the whole text lacks is not said when a line could not be read:
        // it may be that line that has it.
        if (!Full() && !unreadableLines) Finish();
        if (problemCount > 0) {
            if (problemCount > StagePackReader::maxProblems)
                problems.push_back(fileName + ": stopped after " + std::to_string(StagePackReader::maxProblems) +
                                   " problems");
            return std::nullopt;
        }
        // Everything before the first proof's line, comments and spacing included, but without the
        // byte order mark.
        pack.stagesText = std::string(text.substr(0, proofsStart == std::string_view::npos ? text.size() : proofsStart));
        // The pack is a member, so without the move the return would copy it.
        return std::move(pack);
    }

private:
    // True only from the first problem past the limit. A text with exactly maxProblems problems is
    // therefore read to its end and gets no 'stopped' line.
    bool Full() const { return problemCount > StagePackReader::maxProblems; }

    // A problem at a byte of the current line (its column counted in characters).
    void Problem(std::size_t line, std::size_t byteInLine, const std::string& message)
    {
        // Counted even when it is not stored: this count, and not the list's size, is what stops
        // the reading and makes Parse fail.
        ++problemCount;
        if (problemCount > StagePackReader::maxProblems) return;
        std::size_t column = 1;
        // Continuation bytes are skipped, so a three-byte character moves the column by one. For a
        // line other than the current one the column stays 1, since lineStart belongs to the
        // current line.
        if (line == lineNumber) {
            for (std::size_t i = 0; i < byteInLine && lineStart + i < text.size(); ++i)
                if ((static_cast<unsigned char>(text[lineStart + i]) & 0xC0) != 0x80) ++column;
        }
        problems.push_back(fileName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message);
    }
    void Problem(const Word& word, const std::string& message) { Problem(lineNumber, word.at, message); }

    void ReadLine(std::string_view line)
    {
        // Comes before the proof test, so the lines of a record are checked as well.
        if (const std::size_t fault = Utf8Fault(line); fault != std::string_view::npos) {
            Problem(lineNumber, fault, "expected UTF-8 text without NUL bytes");
            // Silences complaints about things that may have stood on this line: those of Finish,
            // and a missing 'stage' in ReadObstacle.
            unreadableLines = true;
            return;
        }
        // Inside a proof a line is not split into words, so a '#' or a keyword in a record stays
        // part of it.
        if (proof) {
            ReadProofLine(line);
            return;
        }
        const std::vector<Word> words = Words(line);
        if (words.empty()) return;
        const std::string_view keyword = words[0].text;
        // The first line that holds a word is taken as the version line, whatever it says; blank
        // and comment lines may precede it.
        if (!versionSeen) {
            ReadVersion(words);
        } else if (keyword == "name" || keyword == "author") {
            ReadText(line, words);
        } else if (keyword == "stage") {
            ReadStage(words);
        } else if (keyword == "proof") {
            ReadProofStart(words);
        } else if (keyword == versionWord) {
            Problem(words[0], "the version line comes once, at the top");
        } else {
            ReadObstacle(words);
        }
    }

    void ReadVersion(const std::vector<Word>& words)
    {
        // Set even if the line turns out wrong, so the mistake is reported once and later lines
        // are read by their own keywords.
        versionSeen = true;
        const std::string expected = std::string(versionWord) + " " + std::to_string(StagePackReader::version);
        if (words[0].text != versionWord) {
            Problem(words[0], "expected the version line '" + expected + "' first, not " + Quoted(words[0].text));
            return;
        }
        if (words.size() != 2 || words[1].text != std::to_string(StagePackReader::version)) {
            const Word& at = words.size() > 1 ? words[1] : words[0];
            Problem(at, "expected '" + expected + "': this game reads packs of version " +
                            std::to_string(StagePackReader::version));
        }
    }

    // "name TEXT" or "author TEXT": the rest of the line as written.
    void ReadText(std::string_view line, const std::vector<Word>& words)
    {
        const bool isName = words[0].text == "name";
        std::string& target = isName ? pack.name : pack.author;
        std::size_t& seen = isName ? nameSeen : authorSeen;
        const std::string key(words[0].text);
        if (!pack.stages.empty() || proofsStart != std::string_view::npos) {
            Problem(words[0], "expected '" + key + "' before the first stage");
            return;
        }
        if (seen) {
            Problem(words[0], "the pack has one " + key + "; it was given on line " + std::to_string(seen));
            return;
        }
        // Recorded before the value is checked, so an empty or overlong name is not reported a
        // second time by Finish as missing.
        seen = lineNumber;
        // The value is cut from the line and not from the words, so inner blanks and '#' belong to
        // it: 'name  Hop # 2 ' gives 'Hop # 2'.
        std::size_t start = words[0].at + words[0].text.size();
        while (start < line.size() && IsBlank(line[start])) ++start;
        std::size_t end = line.size();
        while (end > start && IsBlank(line[end - 1])) --end;
        const std::string_view value = line.substr(start, end - start);
        if (value.empty()) Problem(words[0], "expected a " + key + " after '" + key + "'");
        else if (value.size() > StagePackReader::maxTextBytes)
            Problem(lineNumber, start, "a " + key + " may have at most " + std::to_string(StagePackReader::maxTextBytes) +
                                           " bytes; this one has " + std::to_string(value.size()));
        else target = std::string(value);
    }

    void ReadStage(const std::vector<Word>& words)
    {
        if (proofsStart != std::string_view::npos) {
            Problem(words[0], "expected every stage before the first proof");
            return;
        }
        // The stage is still opened after this problem, so its obstacles are not reported as
        // standing before the first stage or added to the previous one.
        if (words.size() > 1) Problem(words[1], "expected nothing after 'stage' but a comment, not " + Quoted(words[1].text));
        // Only the first stage past the limit is reported: the entry added for it takes the size
        // beyond maxStages, so the equality below fails for later ones. ReadObstacle stores
        // nothing in such entries.
        if (pack.stages.size() >= StagePackReader::maxStages) {
            if (pack.stages.size() == StagePackReader::maxStages)
                Problem(words[0], "a pack may have at most " + std::to_string(StagePackReader::maxStages) + " stages");
            pack.stages.emplace_back();   // counted once, never filled
            return;
        }
        pack.stages.emplace_back();
        tooMany = false;
    }

    void ReadObstacle(const std::vector<Word>& words)
    {
        if (pack.stages.empty()) {
            const bool known = PatternNamed(words[0].text).has_value();
            // The stage line may be the one that could not be read.
            if (known && unreadableLines) return;
            Problem(words[0], known ? "expected 'stage' before the first obstacle"
                                    : "expected 'velorin-stages', 'name', 'author', 'stage' or a pattern name, not " +
                                          Quoted(words[0].text));
            return;
        }
        if (proofsStart != std::string_view::npos) {
            Problem(words[0], "expected 'proof' or the end of the file after the first proof, not " + Quoted(words[0].text));
            return;
        }
        const std::optional<std::int32_t> pattern = PatternNamed(words[0].text);
        if (!pattern) {
            Problem(words[0], "expected a pattern name (" + PatternNameList() + ") or 'stage', not " + Quoted(words[0].text));
            return;
        }
        if (words.size() < 3) {
            // Points just past the last word, where the missing number belongs.
            Problem(lineNumber, words.back().at + words.back().text.size(),
                    "expected " + std::string(words.size() == 1 ? "x and y" : "y") + " after the pattern: '" +
                        std::string(words[0].text) + " X Y'");
            return;
        }
        if (words.size() > 3) {
            Problem(words[3], "expected nothing after x and y but a comment, not " + Quoted(words[3].text) +
                                  " (obstacles stand in the plane of the field: there is no z)");
            return;
        }
        // Both coordinates are read before either is tested, so a line with two bad numbers
        // reports both.
        const std::optional<float> x = Coordinate(words[1], "x", StagePackReader::maxX);
        const std::optional<float> y = Coordinate(words[2], "y", StagePackReader::maxY);
        if (!x || !y) return;
        std::vector<StageObstacle>& stage = pack.stages.back();
        const std::size_t index = pack.stages.size() - 1;
        // Comes after the checks above, so obstacles of a stage past the limit are still checked
        // but not kept.
        if (index >= StagePackReader::maxStages) return;
        if (stage.size() >= StagePackReader::maxObstacles) {
            // One report per stage; ReadStage clears the flag for the next one.
            if (!tooMany) {
                Problem(words[0], "stage " + std::to_string(index + 1) + " has more than " +
                                      std::to_string(StagePackReader::maxObstacles) +
                                      " obstacles, the most a field holds");
            }
            tooMany = true;
            return;
        }
        // Rows are appended in the order of their lines, which the stage's hash depends on. The
        // stored index is 0-based, while messages count stages from 1.
        stage.push_back(StageObstacle{static_cast<std::int32_t>(index), *x, *y, 0.0f, *pattern});
    }

    std::optional<float> Coordinate(const Word& word, const char* axis, float limit)
    {
        const std::string range = CoordinateText(-limit) + " to " + CoordinateText(limit);
        const std::optional<float> value = DecimalNumber(word.text);
        if (!value) {
            Problem(word, std::string("expected a number from ") + range + " for " + axis + ", not " + Quoted(word.text));
            return std::nullopt;
        }
        // The limits themselves are allowed.
        if (*value < -limit || *value > limit) {
            Problem(word, std::string(axis) + " " + std::string(word.text) + " is out of range: " + range);
            return std::nullopt;
        }
        return value;
    }

    // "proof STAGE HASH", then the record's lines as they are, to a line "end".
    void ReadProofStart(const std::vector<Word>& words)
    {
        // Only the first proof sets this. From then on names, stages and obstacles are refused,
        // and Parse ends stagesText here.
        if (proofsStart == std::string_view::npos) proofsStart = lineStart;
        // Set before the header is checked: even after a bad header the record's lines must be
        // consumed up to 'end', or they would be read as lines of the pack.
        proof = true;
        proofLine = lineNumber;
        current = StageProof{};
        // Stays -1 when a check below fails, which makes ReadProofLine drop the record at its
        // 'end'.
        current.stage = -1;
        if (words.size() != 3) {
            Problem(words[0], "expected 'proof STAGE HASH'");
            return;
        }
        std::size_t stage = 0;
        const auto [stop, error] = std::from_chars(words[1].text.data(), words[1].text.data() + words[1].text.size(), stage);
        // The stop position must be the word's end, or '12x' would pass as 12. A minus sign or an
        // overflowing number gives an error instead.
        if (error != std::errc() || stop != words[1].text.data() + words[1].text.size() || stage < 1 ||
            stage > pack.stages.size()) {
            Problem(words[1], "expected a stage number from 1 to " + std::to_string(pack.stages.size()) + ", not " +
                                  Quoted(words[1].text));
            return;
        }
        bool hex = words[2].text.size() == hashDigits;
        // Lower case only, as StageHash writes it. Just the form is checked; the hash is stored as
        // given and not compared with the stage's own.
        for (const char c : words[2].text) hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
        if (!hex) {
            Problem(words[2], "expected the stage's hash, 16 digits 0-9 a-f, not " + Quoted(words[2].text));
            return;
        }
        if (pack.ProofOf(static_cast<std::int32_t>(stage - 1)) != nullptr) {
            Problem(words[1], "stage " + std::to_string(stage) + " has a proof already");
            return;
        }
        current.stage = static_cast<std::int32_t>(stage - 1);
        current.stageHash = std::string(words[2].text);
    }

    void ReadProofLine(std::string_view line)
    {
        // Only trailing blanks are ignored, and only for the comparison: '  end' does not close
        // the proof, and record lines are kept with their blanks.
        std::string_view trimmed = line;
        while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.remove_suffix(1);
        if (trimmed != "end") {
            current.record.append(line);
            // Added to every record line, so the stored record has plain newlines whatever line
            // ends the file uses.
            current.record.push_back('\n');
            return;
        }
        proof = false;
        // The proof joins the pack only here, once closed, so an unclosed one is never stored. The
        // next ReadProofStart gives current a fresh value after the move.
        if (current.stage >= 0) pack.proofs.push_back(std::move(current));
    }

    // What the whole text must have had.
    void Finish()
    {
        const std::size_t after = lineNumber + 1;
        lineStart = text.size();
        // The other checks need a version line to have been seen, so a text of only blanks and
        // comments gets this one problem.
        if (!versionSeen) Problem(after, 0, "expected the version line 'velorin-stages 1'; the file is empty");
        if (versionSeen && !nameSeen) Problem(after, 0, "expected a line 'name ...' before the first stage");
        if (versionSeen && !authorSeen) Problem(after, 0, "expected a line 'author ...' before the first stage");
        if (versionSeen && pack.stages.empty()) Problem(after, 0, "expected at least one 'stage'");
        if (proof) Problem(after, 0, "expected 'end' to close the proof begun on line " + std::to_string(proofLine));
    }

    std::string_view text;
    bool unreadableLines = false;   // a line was no UTF-8 text, or held a NUL
    const std::string& fileName;
    std::vector<std::string>& problems;
    StagePack pack;
    std::size_t problemCount = 0;
    std::size_t lineNumber = 0;
    // Byte offset into the text once its mark is removed.
    std::size_t lineStart = 0;
    bool versionSeen = false;
    std::size_t nameSeen = 0;      // the line it was on; 0: not yet
    std::size_t authorSeen = 0;
    bool tooMany = false;          // the current stage's obstacles overflowed
    // Byte offset of the first proof's line; npos means that no proof has begun.
    std::size_t proofsStart = std::string_view::npos;
    bool proof = false;
    std::size_t proofLine = 0;
    StageProof current;
};

}  // namespace

std::optional<StagePack> StagePackReader::Read(std::string_view text, const std::string& fileName,
                                               std::vector<std::string>& problems)
{
    // A new parser for each text, so no state carries over. Problems are appended to the caller's
    // list, which is not cleared first.
    return PackParser(text, fileName, problems).Parse();
}
