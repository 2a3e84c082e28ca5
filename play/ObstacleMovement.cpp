// The twelve movement patterns of CObstacle and their two shared steps. Every
// handler checks the pattern itself, so UpdateField can run them all in a
// fixed order. Arithmetic is in 32-bit floats; cosines and sines are taken in
// double precision and then rounded to float.
#include "play/CObstacle.h"

#include "core/GameState.h"
#include "play/FixedRandom.h"

#include <cmath>

namespace {

using namespace ObstaclePattern;

constexpr float growStep = 2.0f;
constexpr float shrinkStep = 1.0f;
constexpr float growLimit = 150.0f;       // above it a Grow obstacle shrinks
constexpr float shrinkLimit = 20.0f;      // below it a Shrink obstacle grows

constexpr std::int32_t burstFrames = 60;  // frames of flying out before the orbit
constexpr float burstStep = 4.0f;
constexpr float degree = 0.017453292f;
constexpr float burstSpread = 60.0f;      // degrees between neighbours in the list
constexpr float burstTurn = 0.026179939f; // 1.5 degrees per frame of orbit

constexpr float riseStep = 7.0f;
constexpr float riseTop = 200.0f;
constexpr float sinkBottom = -200.0f;

constexpr float swingTurn = 0.034906585f; // 2 degrees
constexpr std::int32_t swingHalf = 180;
constexpr std::int32_t swingCycle = 360;

constexpr float hopGravity = 0.5f;
constexpr float hopFloor = -300.0f;
constexpr int hopLiftRange = 10;          // relaunch at 15..25
constexpr int hopLiftBase = 15;

constexpr Vec3 circuitFirst{0.0f, 200.0f, 0.0f};
constexpr Vec3 circuitSecond{400.0f, -200.0f, 0.0f};
constexpr Vec3 circuitThird{-400.0f, -200.0f, 0.0f};
constexpr std::uint32_t circuitStagger = 30;

constexpr float spinTurn = 0.034906585f;  // Fountain and Spark turn a further 2 degrees
constexpr float fountainGravity = 0.3f;
constexpr float fountainFloor = -200.0f;
constexpr float fountainLift = 15.0f;
constexpr std::int32_t fieldLimit = 10;   // a Fountain spawns only while the field holds fewer
constexpr int sparkChanceRange = 10;
constexpr int sparkChanceHit = 7;         // a draw of 0..7 of 0..10 spawns

constexpr float sparkGravity = 0.5f;
constexpr float sparkBound = 300.0f;

constexpr std::int32_t wanderPause = 80;
constexpr std::int32_t wanderRangeX = 601;
constexpr std::int32_t wanderRangeY = 401;
constexpr float wanderOffsetX = 300.0f;
constexpr float wanderOffsetY = 200.0f;
constexpr float wanderSpeed = 10.0f;
constexpr float wanderNearSquared = 100.0f;

constexpr std::int32_t bounceDelay = 10;
constexpr std::int32_t bounceRange = 21;  // velocities in [-10, 11)
constexpr float bounceOffset = 10.0f;
constexpr float bounceBoundX = 300.0f;
constexpr float bounceBoundY = 250.0f;

float SquaredDistance(Vec3 a, Vec3 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// A Circuit obstacle has arrived when its reach of size + 1 covers the waypoint.
bool Reached(const CObstacle& obstacle, Vec3 waypoint)
{
    const float reach = obstacle.size + 1.0f;
    return reach * reach > SquaredDistance(obstacle.position, waypoint);
}

}  // namespace

// ---------------------------------------------------------------- shared steps

void CObstacle::OrbitStep(float angle)
{
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    const float x = position.x;
    const float y = position.y;
    position.x = x * c + y * s;
    position.y = y * c - x * s;
}

void CObstacle::SteerTowards(Vec3 target, float distance)
{
    const Vec3 d{target.x - position.x, target.y - position.y, target.z - position.z};
    const float length = VectorLength(d);
    // Standing on the target there is no direction to go: stay put this frame.
    if (length == 0.0f) return;
    position.x += (d.x / length) * distance;
    position.y += (d.y / length) * distance;
    position.z += (d.z / length) * distance;
}

// ---------------------------------------------------------------- size

void CObstacle::MoveShrink()
{
    if (state != Shrink) return;
    size -= shrinkStep;
    if (size < shrinkLimit) state = Grow;
}

void CObstacle::MoveGrow()
{
    if (state != Grow) return;
    size += growStep;
    if (size > growLimit) state = Shrink;
}

// ---------------------------------------------------------------- about the origin

void CObstacle::MoveBurst(std::int32_t index)
{
    if (state != Burst) return;
    timer += 1;
    if (timer <= burstFrames) {
        // Neighbours in the list fly out 60 degrees apart.
        const float theta = static_cast<float>(index) * degree * burstSpread;
        position.x += burstStep * static_cast<float>(std::cos(static_cast<double>(theta)));
        position.y += burstStep * static_cast<float>(std::sin(static_cast<double>(theta)));
    } else {
        OrbitStep(burstTurn);
    }
}

void CObstacle::MoveSwing()
{
    if (state != Swing) return;
    // The first turn uses the constructed speed of 8 radians.
    OrbitStep(speed);
    timer += 1;
    if (timer <= swingHalf) speed = -swingTurn;
    if (timer >= swingHalf) speed = swingTurn;
    if (timer >= swingCycle) timer = 0;
}

// ---------------------------------------------------------------- up and down

void CObstacle::MoveRise()
{
    if (state != Rise) return;
    position.y += riseStep;
    if (position.y >= riseTop) state = Sink;
}

void CObstacle::MoveSink()
{
    if (state != Sink) return;
    position.y -= riseStep;
    if (position.y <= sinkBottom) state = Rise;
}

void CObstacle::MoveHop()
{
    if (state != Hop) return;
    lift -= hopGravity;
    position.y += lift;
    // Relaunched where it is: y is not put back.
    if (position.y < hopFloor) lift = static_cast<float>(RandomInclusive(hopLiftRange) + hopLiftBase);
}

// ---------------------------------------------------------------- the tour

void CObstacle::MoveCircuit(std::int32_t index)
{
    if (state != Circuit) return;
    if (!legOne && !legTwo && !legThree) {
        // Staggered start: each start pushes the later ones back by 30 frames per place.
        timer += 1;
        if (static_cast<std::uint32_t>(timer) >=
            Game.CircuitDelay * static_cast<std::uint32_t>(index)) {
            Game.CircuitDelay += circuitStagger;
            timer = 0;
            legOne = true;
        }
    }
    if (legOne) {
        SteerTowards(circuitFirst, speed);
        if (Reached(*this, circuitFirst)) {
            legOne = false;
            legTwo = true;
        }
    }
    if (legTwo) {
        SteerTowards(circuitSecond, speed);
        if (Reached(*this, circuitSecond)) {
            legTwo = false;
            legThree = true;
        }
    }
    if (legThree) {
        SteerTowards(circuitThird, speed);
        if (Reached(*this, circuitThird)) {
            legThree = false;
            legOne = true;
        }
    }
}

// ---------------------------------------------------------------- fountain and sparks

void CObstacle::MoveFountain(CObstacle& field)
{
    if (state != Fountain) return;
    rotation.y += spinTurn;
    lift -= fountainGravity;
    position.y += lift;
    // The window holds on one frame per jump, at the apex; the chance is drawn only then.
    if (field.Count() < fieldLimit && lift <= 0.0f && lift >= -fountainGravity &&
        RandomInclusive(sparkChanceRange) <= sparkChanceHit) {
        field.Append(new CObstacle(position.x, position.y, position.z, Spark));
    }
    if (position.y <= fountainFloor) lift = fountainLift;
}

void CObstacle::MoveSpark()
{
    if (state != Spark) return;
    rotation.y += spinTurn;
    lift -= sparkGravity;
    position.y += lift;
    position.x += static_cast<float>(direction);
    if (position.y <= fountainFloor) {
        state = Fountain;
        lift = fountainLift;
    }
    if (position.x < -sparkBound) {
        position.x = -sparkBound;
    } else if (position.x > sparkBound) {
        position.x = sparkBound;
    }
}

// ---------------------------------------------------------------- free movers

void CObstacle::MoveWander()
{
    if (state != Wander) return;
    if (seekTarget) {
        timer += 1;
        if (timer >= wanderPause) {
            motion.x = FixedRandomBelow(wanderRangeX) - wanderOffsetX;
            motion.y = FixedRandomBelow(wanderRangeY) - wanderOffsetY;
            motion.z = 0.0f;
            timer = 0;
            speed = wanderSpeed;
            seekTarget = false;
        }
    } else {
        SteerTowards(motion, speed);
        if (SquaredDistance(position, motion) < wanderNearSquared) seekTarget = true;
    }
}

void CObstacle::MoveBounce()
{
    if (state != Bounce) return;
    timer += 1;
    if (timer < bounceDelay) return;
    // Each velocity is drawn once, in the first moving update.
    if (motion.x == 0.0f) motion.x = FixedRandomBelow(bounceRange) - bounceOffset;
    if (motion.y == 0.0f) motion.y = FixedRandomBelow(bounceRange) - bounceOffset;
    // The bounds are tested before the step, so a step may pass them once.
    if (position.x > bounceBoundX || position.x < -bounceBoundX) motion.x = -motion.x;
    if (position.y > bounceBoundY || position.y < -bounceBoundY) motion.y = -motion.y;
    position.x += motion.x;
    position.y += motion.y;
}
