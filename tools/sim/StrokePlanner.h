// Plans one stroke of the rail: the stick values, frame by frame, that steer
// the rail head from the piece's start into the goal zone while every piece it
// lays stays clear of a set of standing obstacles. The obstacles stand still
// while the piece rides, so a rail drawn round them as they will stand on the
// frame the ride starts is a rail the piece can ride to the goal.
// Pure: it reads no game state; the autoplayer hands it the obstacles and the
// goal, and it steers the head with the game's own arithmetic, so the pieces
// it predicts are the pieces the game lays.
#pragma once

#include "core/GameState.h"
#include "platform/platform.h"

#include <cstdint>
#include <optional>
#include <vector>

// An obstacle as the piece sees it: it touches the piece when their centres
// are less than `reach` (the two sizes added) apart.
struct Disc {
    float x = 0.0f;
    float y = 0.0f;
    float reach = 0.0f;
};

// The stick held for a number of frames.
struct StickRun {
    std::int64_t frames = 0;
    int stickX = 0;     // -1000..1000, right positive
    int stickY = 0;     // -1000..1000, up negative
};

struct Stroke {
    std::vector<StickRun> runs;    // from the stroke's first frame on, without a gap
    std::vector<Vec3> pieces;      // the piece laid on each frame; the last one is in the goal zone

    std::int64_t Frames() const { return static_cast<std::int64_t>(pieces.size()); }
};

// The goal zone the newest piece must enter: the goal's box shrunk by 30 on x
// and y, as the rail head tests it.
struct GoalZone {
    Vec3 centre{};
    Vec3 half{};

    static GoalZone OfGoal(Vec3 position, Vec3 extent);
    // The head's test: the piece's box (its position +- 1) overlaps the zone,
    // with strict comparisons.
    bool Holds(Vec3 piece) const;
};

class StrokePlanner {
public:
    explicit StrokePlanner(GoalZone zone, Vec3 start = PlayerStart);

    // A short stroke (in frames) into the goal zone whose every piece keeps
    // at least `margin` beyond each disc's reach; nothing when the field has
    // no way through. Found on a 10-unit grid where a frame's move of up to 3
    // units on each axis makes every step cost the same, then straightened.
    std::optional<Stroke> Plan(const std::vector<Disc>& discs, float margin = 3.0f) const;

    // The stroke that heads for each waypoint in turn at full speed, moving the
    // head exactly as the game does, ending on the frame it enters the goal zone.
    Stroke Steer(const std::vector<Vec3>& waypoints) const;

    // The smallest distance between a piece and a disc's edge (negative: touched).
    static float Clearance(const std::vector<Vec3>& pieces, const std::vector<Disc>& discs);

private:
    bool SegmentClear(Vec3 from, Vec3 to, const std::vector<Disc>& discs, float margin) const;

    GoalZone zone;
    Vec3 start;
};
