// The player's records as text, the way a records file keeps them:
//
//   velorin-records 1
//   # a comment the game writes for whoever opens the file
//   stages 30 0123456789abcdef                  the stages' count and content hash
//   stage 1 started 12 cleared 3 lost 9         one line a stage with anything to tell
//   best stage 1 734 fedcba9876543210           frames and the stage's hash, then
//   # version: 1.0.0                            the best's input record as it is,
//   2-40 Right                                  line for line,
//   end                                         to a line "end"
//   best game 123456                            the whole game's best (no hash)
//   ...
//   end
//
// UTF-8, LF or CRLF line ends; blank lines and '#' comments are skipped
// outside a best's record. The bounds keep a broken or hostile text small
// to read: the text, a record, the stage numbers, the numbers' digits. A
// stage line or best given twice is a problem: the first one holds. Reading
// keeps what reads and says, a line each, what does not; a text from a newer
// game, or one that is no records text at all, gives nothing. Knows nothing
// of files: RecordsFile and the page's store keep the text.
#pragma once

#include "app/Records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a reading gave.
struct RecordsReading {
    enum class State {
        Read,         // the whole text
        Partly,       // some lines were refused; records holds the rest
        Unreadable,   // no records text (no version line, junk): nothing
        Newer,        // written by a newer game (version): nothing
        TooLarge,     // larger than RecordsText::maxBytes: not read at all
    };

    State state = State::Read;
    Records records;
    std::vector<std::string> problems;   // the first maxProblems, each "line 7: ..."; none when Read
    std::size_t problemCount = 0;        // all of them
    std::int64_t version = 0;            // the version line's number, when there is one
};

class RecordsText {
public:
    static constexpr std::int64_t version = 1;                  // "velorin-records 1"
    static constexpr std::size_t maxBytes = 4 * 1024 * 1024;    // the whole text
    static constexpr std::size_t maxRecordBytes = 1024 * 1024;  // one best's record, its line ends included
    // Stage numbers go up to 999: a pack has at most 99 stages, the game 30.
    static constexpr std::size_t maxStages = 999;
    // 1,000 hours at 60 frames a second: no run is that long.
    static constexpr std::int64_t maxFrames = 216'000'000;
    // A count has at most 18 digits, so it is never past what 64 bits hold.
    static constexpr std::int64_t maxCount = 999'999'999'999'999'999;
    static constexpr std::size_t maxProblems = 20;

    static RecordsReading Parse(std::string_view text);

    // The text of records; Parse gives them back equal as long as Fault finds
    // nothing in them.
    static std::string ToText(const Records& records);

    // Why records cannot be written so that they read back the same (a hash
    // that is not 16 hex digits, a count or time out of bounds, a record
    // that is not whole lines of text, holds a line "end" or is too large,
    // the text over maxBytes); "" when they can. Whatever Parse gives, it
    // can.
    static std::string Fault(const Records& records);
};
