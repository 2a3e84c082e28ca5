// An obstacle, and the obstacle field. An obstacle is built from a start point
// and a movement pattern (its `state`) and moves by that pattern once per
// frame. The field is one further CObstacle, made with the default constructor
// and never moved or drawn itself: the play scene holds it, its list owns the
// stage's obstacles, and UpdateField / DrawField work over that list.
// Main thread only.
#pragma once

#include "play/Object.h"
#include "play/ObstaclePattern.h"

#include <cstdint>
#include <vector>

class CObstacle : public Object {
public:
    // The obstacle field: every value zero, an empty list.
    CObstacle();
    // An obstacle at (x, y, z) moving by pattern; draws its direction with two
    // random draws.
    CObstacle(float x, float y, float z, std::int32_t pattern);
    // Destroys every obstacle in the list.
    ~CObstacle() override;

    CObstacle(const CObstacle&) = delete;
    CObstacle& operator=(const CObstacle&) = delete;

    // ---- the field's list
    void Append(CObstacle* obstacle);            // the field takes ownership
    std::int32_t Count() const;
    CObstacle* At(std::int32_t index) const;     // 0-based, in order of appending
    void Empty();                                // destroys every obstacle in the list

    // One frame of every obstacle in the list; nothing while the piece rides.
    void UpdateField();
    // Draws every obstacle in the list with the obstacle model.
    void DrawField();

    std::vector<CObstacle*> obstacles;
    Vec3 motion{};                // Wander: the target point; Bounce: the velocity per frame
    std::int32_t timer = 0;       // frames counted by the patterns that wait or alternate
    std::int32_t direction = 0;   // Spark: x step per frame, never 0 for an obstacle
    float speed = 0.0f;           // Swing: turn per frame; Circuit, Wander: distance per frame
    float lift = 0.0f;            // vertical velocity of Hop, Fountain and Spark
    bool seekTarget = false;      // Wander: waiting to pick a new target
    bool legOne = false;          // Circuit: heading for the first waypoint
    bool legTwo = false;          // Circuit: heading for the second waypoint
    bool legThree = false;        // Circuit: heading for the third waypoint

private:
    // The pattern handlers. Each does nothing unless `state` is its pattern;
    // index is the obstacle's place in field's list.
    void MoveShrink();
    void MoveGrow();
    void MoveBurst(std::int32_t index);
    void MoveRise();
    void MoveSink();
    void MoveSwing();
    void MoveHop();
    void MoveCircuit(std::int32_t index);
    void MoveFountain(CObstacle& field);
    void MoveSpark();
    void MoveWander();
    void MoveBounce();

    void OrbitStep(float angle);                 // about the z axis through the origin
    void SteerTowards(Vec3 target, float distance);
};
