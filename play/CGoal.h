// The goal of a stage or of a free-play attempt: a slowly turning model on the
// right of the field. The player and its rail write the outcome into its
// `state` (Cleared or Failed); the goal's update turns that into the fade-out
// and, when the fade ends, the next stage, the retry or the next attempt.
// Owned by the play scene or by the free-play attempt. Main thread only.
#pragma once

#include "play/Object.h"

#include <cstdint>

// The goal's `state`: the outcome of the stage.
namespace GoalState {
constexpr std::int32_t Waiting = 1;   // in play
constexpr std::int32_t Cleared = 4;   // the piece reached the goal; the clear fade runs
constexpr std::int32_t Failed = 5;    // the stage is lost; the failure fade runs
}  // namespace GoalState

class CGoal : public Object {
public:
    explicit CGoal(Vec3 at);          // Waiting, turned 30 degrees about y

    // One frame in the play scene: the clear and failure fades, the stage advance.
    void UpdatePlay();
    // One frame in free play: the fades that end an attempt.
    void UpdateFreePlay();
    // Turns the goal by 1 degree and draws it: it turns only while drawn.
    void Draw();
};
