// Whether a whole game's best holds: its record, replayed from the game's
// start (its seed, its progress file in place and its loading screen's
// length, as --replay plays a record), asks for the all-stages-cleared screen
// exactly the best's frames after the frame that made the play scene of a
// New Start, counted in the game's own frames as the records count them
// (PlayWatch). The caller replays the record and hands Judge every frame.
//
// A replay is bounded whatever the record says: it stops 3000 frames after
// the record's last input, and never later than two hours of frames from the
// game's start.
#pragma once

#include "app/PlayEvents.h"
#include "app/Records.h"
#include "platform/headless/InputScript.h"
#include "platform/replay/RecordHeader.h"

#include <cstdint>
#include <optional>
#include <string>

class WholeGameCheck {
public:
    // A ride along the longest rail and the fades after the last stage.
    static constexpr std::int64_t framesAfterInput = 3000;
    static constexpr std::int64_t maxFrames = 2 * 60 * 60 * 60;

    // Takes the best's record apart; false, with Reason(), when it cannot be
    // replayed (then the best does not hold).
    bool Read(const KeptBest& best);

    const RecordHeader& Header() const { return header; }
    const InputScript& Script() const { return script; }
    std::uint64_t Seed() const { return header.seed.value_or(1); }

    // After every main-loop frame of the replay: frame is the frame just
    // presented (the frame clock, the loading screen's included). False once
    // the outcome is known; the replay stops there.
    bool Judge(std::int64_t frame);
    // The replay ended before Judge decided, after lastFrame.
    void Ended(std::int64_t lastFrame);

    bool Holds() const { return decided && reason.empty(); }
    const std::string& Reason() const { return reason; }

private:
    bool Decide(std::string why);
    std::string NotReached(const std::string& when) const;

    std::int64_t frames = 0;               // the best's time
    RecordHeader header;
    InputScript script;
    std::int64_t stopAt = 0;
    PlayWatch watch;
    std::int64_t gameFrame = 0;            // the game's frames seen
    std::optional<std::int64_t> newStart;  // the frame a New Start's play was made on
    std::optional<std::int64_t> lastTime;  // the last New Start to all-cleared seen, not the best's
    bool decided = false;
    std::string reason;
};
