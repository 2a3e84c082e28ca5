// One time-attack attempt at a stage. It starts as a fresh game that
// continues at that stage starts its play: every value of the game back to
// its start (the stages played, the folders, the language and the loaded
// files kept), the stage's number in place, the random generator seeded with
// the same seed every time and no music playing, so every attempt meets the
// same obstacles, frame for frame, on every platform. Then App::Tick plays
// it, frame by frame, exactly as in the game; Judge, after each frame, says
// how it stands.
//
// Frame 0 of an attempt makes the play scene, frame 1 builds the stage, and
// the stage's first frame is the one after. The time is the frames from the
// stage's first frame to the frame the piece reaches the goal, both counted.
#pragma once

#include <cstdint>

class StageAttempt {
public:
    static constexpr std::uint64_t seed = 1;
    // The most frames an attempt is checked for: ten minutes.
    static constexpr std::int64_t maxFrames = 36'000;
    // How long a replay of an attempt goes on after its record's last input
    // before it counts as not cleared: a ride along the longest rail and the fade.
    static constexpr std::int64_t framesAfterInput = 3000;

    enum class Outcome {
        Running,   // the stage is in play (or being made)
        Cleared,   // the piece reached the goal on this frame: Time() is the time
        Lost,      // an obstacle touched the piece, or the stick was let go short, on this frame
        Over,      // the attempt has ended: its fade is over, or the player asked to quit
    };

    // Puts the game at the start of an attempt at stage (0-based); a play
    // scene still held is destroyed first.
    explicit StageAttempt(std::int32_t stage);

    // One frame of the attempt, as App::Tick plays the play scene: the input
    // sampled, the scene made or run, then the quit request noted.
    void PlayFrame();
    // After the attempt's frame has been played (frame 0 first).
    Outcome Judge();

    std::int32_t Stage() const { return stage; }
    // The frame about to be played: the record's frame for its input.
    std::int64_t Frame() const { return frame; }
    // Frames of the stage so far (0 until its first frame has been played).
    std::int64_t Time() const { return time; }
    bool WasCleared() const { return cleared; }
    bool WasLost() const { return lost; }

private:
    std::int32_t stage = 0;
    std::int64_t frame = 0;
    std::int64_t firstFrame = -1;   // the stage's first frame, once built
    std::int64_t time = 0;
    bool cleared = false;
    bool lost = false;
};
