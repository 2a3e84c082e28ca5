/*
 * Decides whether a replayed record reproduces the time it claims. Read prepares the header, the
 * script and the frame to stop at; Judge then follows the replay frame by frame, and Ended settles
 * a replay that stopped early. Each verdict goes through Decide, where an empty reason means the
 * best holds.
 */
#include "tools/sim/WholeGameCheck.h"

#include "core/GameState.h"

#include <algorithm>

bool WholeGameCheck::Read(const KeptBest& best)
{
    frames = best.frames;
    std::string error;
    std::optional<InputScript> parsed;
    // The script is parsed only after the header succeeds, so either failure leaves parsed empty
    // and its message in error.
    if (RecordHeader::Parse(best.record, header, error)) parsed = InputScript::Parse(best.record, error);
    if (!parsed) return Decide("its record cannot be read: " + error);
    if (header.stage) return Decide("its record is a time-attack record of stage " + std::to_string(*header.stage));
    script = std::move(*parsed);
    // With a last input on frame 10000 the replay stops at 13000; with one on 430000 the cap of
    // 432000 applies.
    stopAt = std::min(maxFrames, script.LastFrame() + framesAfterInput);
    return true;
}

bool WholeGameCheck::Judge(std::int64_t frame)
{
    if (decided) return false;
    // As the records count a whole game: from the latest New Start.
    const PlayEvents events = watch.AfterFrame();
    // Set before the all-cleared test and overwritten by each later New Start. Made on game frame
    // 100 and cleared on 5100, the time is 5000.
    if (events.newStartMade) newStart = gameFrame;
    if (events.allCleared && newStart) {
        const std::int64_t time = gameFrame - *newStart;
        // A further all-cleared event counts only after another New Start.
        newStart.reset();
        if (time == frames) return Decide("");
        lastTime = time;
    }
    ++gameFrame;
    // Tested after the time, so a match on the game's last frame still holds.
    if (Game.ExitNow) return Decide(NotReached("before the game ended on frame " + std::to_string(frame)));
    if (frame < stopAt) return true;
    if (stopAt == maxFrames) return Decide(NotReached("within two hours (" + std::to_string(maxFrames) + " frames)"));
    return Decide(NotReached("within " + std::to_string(framesAfterInput) + " frames of its last input"));
}

void WholeGameCheck::Ended(std::int64_t lastFrame)
{
    if (decided) return;
    Decide(NotReached("before the game ended on frame " + std::to_string(lastFrame + 1)));
}

// What the replay showed instead of the best's time; when is when it stopped.
std::string WholeGameCheck::NotReached(const std::string& when) const
{
    // A wrong time seen earlier takes precedence over where the replay stopped.
    if (lastTime)
        return "its record reaches the all-stages-cleared screen " + std::to_string(*lastTime) +
               " frames after New Start, not " + std::to_string(frames);
    return "its record does not reach the all-stages-cleared screen from a New Start " + when;
}

// Returns false so that Read and Judge can refuse or stop in the same statement.
bool WholeGameCheck::Decide(std::string why)
{
    decided = true;
    reason = std::move(why);
    return false;
}
