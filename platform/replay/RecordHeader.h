// The header of an input record: comment lines at the top of an input script
// that say how to replay it. Written by `velorin --record` and by the
// simulator's autoplay, read by `velorin-sim --input/--replay` and
// `velorin --replay`. The script parser skips them as comments.
//
//   # version: 1.0.0        the game that made the record
//   # seed: 1234            the random generator's seed
//   # progress: "512"       StageData.dat's content at start (quoted), or none
//   # loading: 203          frames the loading screen presented (see below)
//
// Frames of a record are the frame clock of the run that made it: every
// frame presented since the game started, the loading screen's included.
// The loading screen's length depends on the machine, so `loading` says how
// long it was; a replay lines up on the end of the loading screen. A replay
// stretches its own loading screen to that length, so the value is bounded by
// maxLoadingFrames: the music takes seconds to load, and a bigger value is a
// broken or hostile record, not a slow machine. `loading: unknown` is a record
// whose loading line was never filled in (its run ended during the loading
// screen, or it was written where it could not be rewritten, such as a pipe).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct RecordHeader {
    // 1,000,000 frames: over four and a half hours at 60 frames a second.
    static constexpr std::int64_t maxLoadingFrames = 1'000'000;
    static constexpr std::int32_t maxStage = 999;

    std::string version;                   // empty: not given
    std::optional<std::uint64_t> seed;
    bool progressGiven = false;            // the record says what the progress file held
    std::optional<std::string> progress;   // its content; nothing when there was no file
    std::optional<std::int64_t> loadingFrames;   // 0..maxLoadingFrames
    bool loadingUnknown = false;           // the record says `loading: unknown`
    // A time-attack record: the stage (1-based) its attempt is at; its frame 0
    // makes the stage's play, with no loading screen or title before it.
    std::optional<std::int32_t> stage;

    // Reads the header lines of a record (any "# key: value" comment line
    // before the first rule); unknown keys and other comments are skipped.
    // Returns false and sets error when a known key has a bad value (a
    // loading beyond maxLoadingFrames included).
    static bool Parse(const std::string& text, RecordHeader& header, std::string& error);

    // The header's lines, each ending in a line feed, with the explanation of
    // how frames line up. When loadingFrames is not known yet the loading line
    // is a placeholder of the same width as a written one (LoadingLine), so it
    // can be filled in place later.
    std::string ToText() const;

    // "# loading: N" padded to a fixed width, or the placeholder for nothing.
    static std::string LoadingLine(std::optional<std::int64_t> frames);

    // The progress file's content as the header writes it: quoted, with
    // \\ \" \n \r \t and \xNN escapes; "none" for no file.
    static std::string QuoteProgress(const std::optional<std::string>& content);
};
