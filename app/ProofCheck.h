// How a stage's proof is checked: one rule for velorin-sim --check and for the
// stage editor's page, so that both accept the same proofs and say the same
// reasons. Read takes the proof apart before anything runs (is there one, is
// the stage as it was proven, does its record read); the caller then replays
// the record from the game's start, with Seed and Header().progress, and hands
// every frame to Judge, which decides as soon as the outcome is known.
//
// A replay is bounded whatever the record says: it stops 3000 frames after the
// record's last input, and never later than maxFrames from the game's start,
// so a record holding one far-off input cannot keep a check going for ever.
#pragma once

#include "platform/headless/InputScript.h"
#include "platform/replay/RecordHeader.h"
#include "play/StagePack.h"

#include <cstdint>
#include <optional>
#include <string>

class ProofCheck {
public:
    // How long a replay may run on after the record's last input before the
    // stage counts as not cleared: a ride along the longest rail and the fade.
    static constexpr std::int64_t framesAfterInput = 3000;
    // Ten minutes of the game's frames: a proof is one run from the game's
    // start, past the title, to one stage's goal.
    static constexpr std::int64_t maxFrames = 36'000;

    // Reads the proof of stage (0-based) of the pack. False with Reason() when
    // the stage has no proof or it cannot hold.
    bool Read(const StagePack& pack, std::int32_t stage);

    // What to replay, once Read is true: the record's header (its progress
    // file goes in place before the game starts), its script, and the seed
    // (the record's; fallback for a record that names none).
    const RecordHeader& Header() const { return header; }
    const InputScript& Script() const { return script; }
    std::uint64_t Seed(std::uint64_t fallback) const { return header.seed.value_or(fallback); }

    // After every frame of the replay: frame is the frame just presented
    // (the frame clock, loading screen included). False once the outcome is
    // known; the replay stops there.
    bool Judge(std::int64_t frame);
    // The replay ended before Judge decided (the game quit, or its window was
    // closed by the record), after lastFrame.
    void Ended(std::int64_t lastFrame);

    bool Holds() const { return decided && reason.empty(); }
    // Why the proof does not hold, as the check's line says it; empty when it holds.
    const std::string& Reason() const { return reason; }
    std::int64_t ClearedOn() const { return clearedOn; }

private:
    bool Decide(std::string why);

    std::int32_t stage = 0;
    RecordHeader header;
    InputScript script;
    std::int64_t stopAt = 0;
    bool played = false;       // the stage has been in play
    bool decided = false;
    std::string reason;
    std::int64_t clearedOn = -1;
};
