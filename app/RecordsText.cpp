/*
 * Turns records into lines of text and back, and tells beforehand whether that round trip would
 * hold. RecordsParser walks the text once: until the version line is accepted a bad line gives up
 * the whole text, and after it a bad line costs only itself or the best it belongs to. A 'best'
 * line switches the parser into a mode where lines are gathered as they are until 'end'. ToText
 * writes without checking, so Fault applies the reader's limits first, sharing LineFault, IsEnd
 * and IsHash with the parser so that both sides agree on what a line may be.
 */
#include "app/RecordsText.h"

#include "platform/ParseNumber.h"

#include <optional>

namespace {

constexpr std::string_view versionWord = "velorin-records";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t hashDigits = 16;
constexpr std::size_t maxCountDigits = 18;
// Starts with '#' and ends with a line end, so the parser finds no words in it and skips it. Text
// added here without a '#' at the start of its line would be read as a keyword line.
constexpr const char* explanation =
    "# The player's records for Velorin's stages, kept by the game. "
    "Check the bests with velorin-sim --check-records FILE.\n";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The line's words up to a '#', which starts a comment.
std::vector<std::string_view> Words(std::string_view line)
{
    // The words are views into the line, so they hold only as long as the parsed text does.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        // A '#' ends a word even without a blank before it: "stage 3#x" gives "stage" and "3".
        if (line[i] == '#') break;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The length of the UTF-8 character at line[at], or 0 where none starts.
std::size_t CharacterLength(std::string_view line, std::size_t at)
{
    // Taken as unsigned, since a plain char may be signed and bytes from 0x80 up would then
    // compare as negative.
    const auto lead = static_cast<unsigned char>(line[at]);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    // C0 and C1 could only start overlong two-byte forms and F5 upwards would pass 0x10FFFF, so
    // none of them is a lead byte here. lowest is the smallest code point that needs this length.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, lowest = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, lowest = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, lowest = 0x10000;
    else return 0;
    if (at + length > line.size()) return 0;
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For C3 A9 that gives 3, and the loop then makes (3 << 6) | 0x29 = 0xE9.
    std::uint32_t point = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(line[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        point = (point << 6) | (next & 0x3F);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    // Overlong forms are refused here: E0 80 80 decodes to 0, below the 0x800 that three bytes are
    // for.
    return point < lowest || point > 0x10FFFF || surrogate ? 0 : length;
}

// Why a line (without its line end) is no line of text the file can hold: not
// UTF-8, a NUL, a carriage return (which would read back as a line end); ""
// when it is one.
std::string LineFault(std::string_view line)
{
    // Steps by whole characters, so a NUL or carriage return is looked for only where a character
    // starts.
    for (std::size_t at = 0; at < line.size();) {
        if (line[at] == '\0') return "holds a NUL byte";
        if (line[at] == '\r') return "holds a carriage return";
        const std::size_t length = CharacterLength(line, at);
        if (length == 0) return "is not UTF-8 text";
        at += length;
    }
    return "";
}

std::string_view WithoutTrailingBlanks(std::string_view line)
{
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

// Trailing blanks are forgiven, leading ones are not: "end  " closes a record, while " end" is one
// of its lines. RecordFault uses the same test, so a record line that the parser would take for
// the end is found before writing.
bool IsEnd(std::string_view line)
{
    return WithoutTrailingBlanks(line) == "end";
}

// Lower-case digits only; a hash with 'A' to 'F' is refused, not converted.
bool IsHash(std::string_view text)
{
    if (text.size() != hashDigits) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Refuses signs and blanks as well as an empty word, so "+5" and "-5" are no numbers here.
bool AllDigits(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return !text.empty();
}

// A decimal number of digits alone from low to high; nothing otherwise.
std::optional<std::int64_t> Number(std::string_view word, std::int64_t low, std::int64_t high)
{
    std::int64_t value = 0;
    // The length is tested on the word as written, leading zeros included: "007" is 7, but
    // nineteen digits are refused even if they are all zeros. Eighteen digits fit in 64 bits, so
    // the value cannot overflow.
    if (!AllDigits(word) || word.size() > maxCountDigits || !ParseNumber(word, value)) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Cuts what is quoted to 40 bytes, so that a very long line in the text cannot make a very long
// problem message.
std::string Quoted(std::string_view text)
{
    constexpr std::size_t shown = 40;
    std::string quoted = "'";
    quoted += text.substr(0, shown);
    if (text.size() > shown) quoted += "...";
    return quoted + "'";
}

// Puts the words back with single blanks, so a message shows the line without its comment and
// extra spacing.
std::string Joined(const std::vector<std::string_view>& words)
{
    std::string joined;
    for (const std::string_view word : words) joined += (joined.empty() ? "" : " ") + std::string(word);
    return joined;
}

// Why a best's record cannot be written as lines that read back the same; "" when it can.
std::string RecordFault(const std::string& record)
{
    if (record.size() > RecordsText::maxRecordBytes)
        return "its record has more than " + std::to_string(RecordsText::maxRecordBytes) + " bytes";
    // The loop below relies on this: with a line end as the last byte, find always meets one and
    // end is never npos. An empty record passes and has no lines to look at.
    if (!record.empty() && record.back() != '\n') return "its record does not end with a line end";
    std::size_t start = 0;
    while (start < record.size()) {
        const std::size_t end = record.find('\n', start);
        const std::string_view line = std::string_view(record).substr(start, end - start);
        if (const std::string fault = LineFault(line); !fault.empty()) return "a line of its record " + fault;
        if (IsEnd(line)) return "its record holds a line 'end'";
        start = end + 1;
    }
    return "";
}

// Checks a best against the same bounds as ReadBestStart and ReadRecordLine. The game's best must
// have no stage hash, because its heading has no place for one and it would be lost on reading
// back.
std::string BestFault(const KeptBest& best, bool stage)
{
    if (best.frames < 1 || best.frames > RecordsText::maxFrames)
        return "its time " + std::to_string(best.frames) + " is not from 1 to " + std::to_string(RecordsText::maxFrames) +
               " frames";
    if (stage && !IsHash(best.stageHash)) return "its stage hash " + Quoted(best.stageHash) + " is not 16 digits 0-9 a-f";
    if (!stage && !best.stageHash.empty()) return "it has a stage hash, which the game's best has not";
    return RecordFault(best.record);
}

// ---------------------------------------------------------------- reading

// The reading of one text, line by line, noting problems as it goes.
class RecordsParser {
public:
    // Keeps only a view, so the text must outlive the parser. One parser does one Parse, since
    // Finished moves the result out.
    explicit RecordsParser(std::string_view text) : text(text) {}

    RecordsReading Parse()
    {
        if (text.size() > RecordsText::maxBytes) {
            reading.state = RecordsReading::State::TooLarge;
            Note("the text has " + std::to_string(text.size()) + " bytes, more than the " +
                 std::to_string(RecordsText::maxBytes) + " a records text may have");
            return Finished();
        }
        // Dropped before the first line is cut, or the version word would not match.
        if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
        std::size_t start = 0;
        while (start < text.size() && !settled) {
            std::size_t end = text.find('\n', start);
            // A last line without a line end still counts. start then becomes size + 1, which ends
            // the loop; a text ending in a line end leaves start at size, so no empty extra line
            // is read.
            if (end == std::string_view::npos) end = text.size();
            ++lineNumber;
            std::string_view line = text.substr(start, end - start);
            // Takes off one carriage return, for CRLF. In "x\r\r" the other stays and LineFault
            // reports it.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ReadLine(line);
            start = end + 1;
        }
        if (settled) return Finished();
        if (!versionSeen) {
            ++lineNumber;   // the line after the last
            Refuse(RecordsReading::State::Unreadable, "expected the version line 'velorin-records 1'; the text has none");
            return Finished();
        }
        // Nothing needs undoing here: a best reaches the records only through CloseBest, so the
        // unfinished one is simply dropped.
        if (best.open)
            Problem(best.line, "the best begun here is not closed by 'end' (the text is cut short); it is not taken");
        reading.state = reading.problemCount == 0 ? RecordsReading::State::Read : RecordsReading::State::Partly;
        return Finished();
    }

private:
    // A best being read: its first line, where it goes, and whether it is taken.
    struct OpenBest {
        // Stays true for a refused best as well, so that its record lines are passed over up to
        // 'end'. Only taken tells whether they are gathered.
        bool open = false;
        std::size_t line = 0;
        bool game = false;
        std::size_t stage = 0;   // 0-based
        bool taken = false;      // its first line read, and nothing has spoilt it since
        KeptBest best;
    };

    // Clears the records unless the state is Read or Partly, so a caller never gets half of a text
    // that was given up. The move is written out because a member is not moved from by itself on
    // return.
    RecordsReading Finished()
    {
        if (reading.state != RecordsReading::State::Read && reading.state != RecordsReading::State::Partly)
            reading.records = Records{};
        return std::move(reading);
    }

    void Note(const std::string& problem)
    {
        // Counted even when the line is not kept: with 25 problems the list holds 20 and
        // problemCount says 25.
        ++reading.problemCount;
        if (reading.problems.size() < RecordsText::maxProblems) reading.problems.push_back(problem);
    }
    void Problem(std::size_t line, const std::string& what) { Note("line " + std::to_string(line) + ": " + what); }
    void Problem(const std::string& what) { Problem(lineNumber, what); }

    // The whole text is given up: nothing of it is read.
    void Refuse(RecordsReading::State state, const std::string& what)
    {
        reading.state = state;
        reading.problems.clear();
        reading.problemCount = 0;
        Problem(what);
        // Ends the loop in Parse after this line, whatever follows it.
        settled = true;
    }

    void ReadLine(std::string_view line)
    {
        // Comes before all other tests, because a record's lines may start with '#', be blank or
        // look like keywords, and must be kept as they are.
        if (best.open) {
            ReadRecordLine(line);
            return;
        }
        const std::string fault = LineFault(line);
        // Before the version line there is no sign yet that this is a records text, so a bad line
        // refuses the whole. Blank and comment lines are allowed there.
        if (!fault.empty() && !versionSeen) {
            Refuse(RecordsReading::State::Unreadable, "expected the version line 'velorin-records 1'; the line " + fault);
            return;
        }
        if (!fault.empty()) {
            Problem("the line " + fault + "; it is not taken");
            return;
        }
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) return;
        const std::string_view keyword = words[0];
        if (!versionSeen) ReadVersion(words);
        else if (keyword == "stages") ReadStages(words);
        else if (keyword == "stage") ReadStage(words);
        else if (keyword == "best") ReadBestStart(words);
        else if (keyword == versionWord) Problem("the version line comes once, at the top; this one is not taken");
        else Problem("expected 'stages', 'stage' or 'best', not " + Quoted(keyword) + "; the line is not taken");
    }

    // "velorin-records N": 1 is read; a higher N is a newer game's, whatever follows.
    void ReadVersion(const std::vector<std::string_view>& words)
    {
        versionSeen = true;
        std::int64_t number = 0;
        const bool numbered = words[0] == versionWord && words.size() >= 2 && AllDigits(words[1]) &&
                              ParseNumber(words[1], number) && number >= 1;
        if (numbered) reading.version = number;
        // Tested before the word count, so a newer version line may carry more words:
        // "velorin-records 2 x" is Newer, while "velorin-records 1 x" and "velorin-records 0" are
        // Unreadable.
        if (numbered && number > RecordsText::version) {
            Refuse(RecordsReading::State::Newer,
                   std::string(versionWord) + " " + std::string(words[1]) + " is from a newer version of the game");
            return;
        }
        if (!numbered || words.size() != 2)
            Refuse(RecordsReading::State::Unreadable,
                   "expected the version line 'velorin-records 1', not " + Quoted(Joined(words)));
    }

    // "stages COUNT HASH" (no hash for records of no stages in particular).
    void ReadStages(const std::vector<std::string_view>& words)
    {
        if (stagesLine != 0) {
            Problem("the 'stages' line comes once; it was given on line " + std::to_string(stagesLine) +
                    "; this one is not taken");
            return;
        }
        // The size is tested first, since "stages" alone has no words[1].
        const std::optional<std::int64_t> count =
            words.size() >= 2 ? Number(words[1], 0, static_cast<std::int64_t>(RecordsText::maxStages)) : std::nullopt;
        if (!count || words.size() > 3 || (words.size() == 3 && !IsHash(words[2]))) {
            Problem("expected 'stages COUNT HASH' (COUNT from 0 to " + std::to_string(RecordsText::maxStages) +
                    ", HASH 16 digits 0-9 a-f), not " + Quoted(Joined(words)));
            return;
        }
        // Set only once the line has been accepted, so a good 'stages' line may still follow a
        // faulty one. Line numbers start at 1, which leaves 0 free for "not yet".
        stagesLine = lineNumber;
        reading.records.stages.resize(static_cast<std::size_t>(*count));
        reading.records.stagesHash = words.size() == 3 ? std::string(words[2]) : "";
        // Both lists get the size of stages, so an index checked by StageNumber fits all three.
        stageLines.assign(reading.records.stages.size(), 0);
        bestLines.assign(reading.records.stages.size(), 0);
    }

    // A stage number of a line, 1 to the stages line's count; said, ending
    // with what is not taken, when it is not.
    std::optional<std::size_t> StageNumber(std::string_view word, const std::string& notTaken)
    {
        if (stagesLine == 0) {
            Problem("expected the 'stages' line before the first stage; " + notTaken);
            return std::nullopt;
        }
        // After "stages 0" the range is 1 to 0, so every stage number is refused. The result is
        // still 1-based, and callers take off 1 to index.
        const std::size_t count = reading.records.stages.size();
        const std::optional<std::int64_t> stage = Number(word, 1, static_cast<std::int64_t>(count));
        if (!stage) {
            Problem("expected a stage number from 1 to " + std::to_string(count) + ", not " + Quoted(word) + "; " +
                    notTaken);
            return std::nullopt;
        }
        return static_cast<std::size_t>(*stage);
    }

    // "stage N started A cleared B lost C".
    void ReadStage(const std::vector<std::string_view>& words)
    {
        // Checks the shape and reads a number in one go: in the eight words, the name stands at
        // index 2, 4 or 6 with its count right after. With any other number of words it gives
        // nothing and reads no index.
        const auto count = [&](std::size_t at, std::string_view name) -> std::optional<std::int64_t> {
            if (words.size() != 8 || words[at] != name) return std::nullopt;
            return Number(words[at + 1], 0, RecordsText::maxCount);
        };
        const std::optional<std::int64_t> started = count(2, "started");
        const std::optional<std::int64_t> cleared = count(4, "cleared");
        const std::optional<std::int64_t> lost = count(6, "lost");
        if (!started || !cleared || !lost) {
            Problem("expected 'stage N started A cleared B lost C' (counts of at most 18 digits), not " +
                    Quoted(Joined(words)) + "; the line is not taken");
            return;
        }
        // words[1] is sure to exist here, as the counts above are only there when the line has
        // eight words. The tally is touched after every check has passed, so a refused line
        // changes nothing.
        const std::optional<std::size_t> stage = StageNumber(words[1], "the line is not taken");
        if (!stage) return;
        if (stageLines[*stage - 1] != 0) {
            Problem("stage " + std::to_string(*stage) + " was given on line " + std::to_string(stageLines[*stage - 1]) +
                    "; this line is not taken");
            return;
        }
        stageLines[*stage - 1] = lineNumber;
        StageTally& tally = reading.records.stages[*stage - 1];
        tally.started = *started;
        tally.cleared = *cleared;
        tally.lost = *lost;
    }

    // "best stage N FRAMES HASH" or "best game FRAMES": the record's lines
    // follow to "end", taken or not.
    void ReadBestStart(const std::vector<std::string_view>& words)
    {
        // Opened before anything is checked. If a faulty heading left it closed, the record lines
        // after it would be read as keyword lines and each would be reported.
        best = OpenBest{};
        best.open = true;
        best.line = lineNumber;
        best.game = words.size() >= 2 && words[1] == "game";
        const bool stage = words.size() >= 2 && words[1] == "stage";
        const std::optional<std::int64_t> frames =
            (best.game && words.size() == 3) || (stage && words.size() == 5)
                ? Number(words[best.game ? 2 : 3], 1, RecordsText::maxFrames)
                : std::nullopt;
        // frames is only there when the word count fitted, so a stage line has its words[4] by
        // now. In "best stage 1 734 HASH" the time is word 3, in "best game 734" word 2.
        if (!frames || (stage && !IsHash(words[4]))) {
            Problem("expected 'best stage N FRAMES HASH' or 'best game FRAMES' (FRAMES from 1 to " +
                    std::to_string(RecordsText::maxFrames) + ", HASH 16 digits 0-9 a-f), not " + Quoted(Joined(words)) +
                    "; the best is not taken");
            return;
        }
        best.best.frames = *frames;
        if (best.game) {
            if (reading.records.game) {
                Problem("the game's best was given on line " + std::to_string(gameBestLine) + "; this one is not taken");
                return;
            }
        } else {
            const std::optional<std::size_t> number = StageNumber(words[2], "the best is not taken");
            if (!number) return;
            best.stage = *number - 1;
            // Filled only by CloseBest, so a best that was refused or spoilt does not block a
            // later good one for the same stage.
            if (reading.records.stages[best.stage].best) {
                Problem("stage " + std::to_string(*number) + "'s best was given on line " +
                        std::to_string(bestLines[best.stage]) + "; this one is not taken");
                return;
            }
            best.best.stageHash = std::string(words[4]);
        }
        // Set last, so each early return above leaves the best open but not taken.
        best.taken = true;
    }

    void ReadRecordLine(std::string_view line)
    {
        // Looked for even when the best is not taken, or the parser would pass over the rest of
        // the text.
        if (IsEnd(line)) {
            CloseBest();
            return;
        }
        if (!best.taken) return;
        const std::string fault = LineFault(line);
        if (!fault.empty()) {
            Problem("a line of the best begun on line " + std::to_string(best.line) + " " + fault +
                    "; the best is not taken");
            Spoil();
            return;
        }
        // The 1 is for the line end added below. With 1,048,570 bytes gathered, a line of 5 just
        // reaches the limit of 1,048,576 and one of 6 goes past it. Line ends are stored as LF,
        // also when the text has CRLF.
        if (best.best.record.size() + line.size() + 1 > RecordsText::maxRecordBytes) {
            Problem(best.line, "the record of the best begun here has more than " +
                                   std::to_string(RecordsText::maxRecordBytes) + " bytes; the best is not taken");
            Spoil();
            return;
        }
        best.best.record.append(line);
        best.best.record.push_back('\n');
    }

    // Leaves the best open, so the lines up to 'end' are skipped without further problems, and
    // gives back the memory gathered so far.
    void Spoil()
    {
        best.taken = false;
        best.best.record.clear();
        best.best.record.shrink_to_fit();
    }

    // The one place where a best enters the records. The line stored with it is its heading's,
    // which a later duplicate's message names.
    void CloseBest()
    {
        best.open = false;
        if (!best.taken) return;
        if (best.game) {
            gameBestLine = best.line;
            reading.records.game = std::move(best.best);
        } else {
            bestLines[best.stage] = best.line;
            reading.records.stages[best.stage].best = std::move(best.best);
        }
    }

    std::string_view text;
    RecordsReading reading;
    bool settled = false;           // the whole text is given up
    // The line being read, counted from 1; Parse raises it before each ReadLine.
    std::size_t lineNumber = 0;
    bool versionSeen = false;
    std::size_t stagesLine = 0;               // 0: not yet
    std::vector<std::size_t> stageLines;      // each stage's line; 0: not given
    std::vector<std::size_t> bestLines;       // each stage's best's first line
    // Has a meaning only once reading.records.game is filled.
    std::size_t gameBestLine = 0;
    OpenBest best;
};

// The record must be empty or end with a line end, as RecordFault checks; otherwise "end" would be
// joined to its last line and the best would never be closed on reading.
void WriteBest(std::string& text, const std::string& heading, const KeptBest& best)
{
    text += heading + "\n";
    text += best.record;
    text += "end\n";
}

}  // namespace

RecordsReading RecordsText::Parse(std::string_view text)
{
    return RecordsParser(text).Parse();
}

std::string RecordsText::ToText(const Records& records)
{
    std::string text = std::string(versionWord) + " " + std::to_string(version) + "\n" + explanation;
    // Must come before the stage and best lines, because the parser refuses a stage number until
    // it knows the count.
    text += "stages " + std::to_string(records.stages.size());
    if (!records.stagesHash.empty()) text += " " + records.stagesHash;
    text += "\n";
    for (std::size_t i = 0; i < records.stages.size(); ++i) {
        const StageTally& tally = records.stages[i];
        // A stage with nothing to tell gets no line but is still in the count, so it reads back as
        // zeros. With 30 stages and only the third played, the text has "stages 30" and one line,
        // "stage 3 ...".
        if (tally.started == 0 && tally.cleared == 0 && tally.lost == 0 && !tally.best) continue;
        text += "stage " + std::to_string(i + 1) + " started " + std::to_string(tally.started) + " cleared " +
                std::to_string(tally.cleared) + " lost " + std::to_string(tally.lost) + "\n";
    }
    for (std::size_t i = 0; i < records.stages.size(); ++i) {
        // The heading has its stage 1-based, as StageNumber expects; index 0 is written as "best
        // stage 1".
        if (const std::optional<KeptBest>& best = records.stages[i].best)
            WriteBest(text, "best stage " + std::to_string(i + 1) + " " + std::to_string(best->frames) + " " + best->stageHash,
                      *best);
    }
    if (records.game) WriteBest(text, "best game " + std::to_string(records.game->frames), *records.game);
    return text;
}

// Gives the first fault found, in plain words. The sizes and bounds are those the parser enforces,
// so changing a limit on one side alone would let records be written that do not read back.
std::string RecordsText::Fault(const Records& records)
{
    if (!records.stagesHash.empty() && !IsHash(records.stagesHash))
        return "the stages' hash " + Quoted(records.stagesHash) + " is not 16 digits 0-9 a-f";
    if (records.stages.size() > maxStages)
        return "there are " + std::to_string(records.stages.size()) + " stages, more than " + std::to_string(maxStages);
    for (std::size_t i = 0; i < records.stages.size(); ++i) {
        const StageTally& tally = records.stages[i];
        const std::string stage = "stage " + std::to_string(i + 1);
        for (const std::int64_t count : {tally.started, tally.cleared, tally.lost})
            if (count < 0 || count > maxCount) return stage + " has a count of " + std::to_string(count);
        if (tally.best)
            if (const std::string fault = BestFault(*tally.best, true); !fault.empty()) return stage + "'s best: " + fault;
    }
    if (records.game)
        if (const std::string fault = BestFault(*records.game, false); !fault.empty()) return "the game's best: " + fault;
    // Left to the end because it builds the whole text to measure it. Bests that are each within
    // their own limit can still be too much together: five records of nearly 1 MiB pass the 4 MiB
    // allowed.
    if (const std::size_t size = ToText(records).size(); size > maxBytes)
        return "their text would have " + std::to_string(size) + " bytes, more than " + std::to_string(maxBytes);
    return "";
}
