// The player's piece. It waits at its start while its rail head (which it
// owns) lays the rail, rides the finished rail one piece per frame once
// confirm is held, and, touched by an obstacle, crashes and flies at the
// camera. It reports the outcome to the goal of the running scene: the play
// scene's in playScene, free play's in freePlayScene. Main thread only.
#pragma once

#include "play/Object.h"

#include <cstddef>
#include <cstdint>

class CGoal;
class CRail;

// The piece's `state`.
namespace PlayerState {
constexpr std::int32_t Drawing = 1;   // stands at its start while the head is steered
constexpr std::int32_t Riding = 3;    // moves along the rail
constexpr std::int32_t Crashed = 4;   // touched an obstacle; flies at the camera
}  // namespace PlayerState

class CPlayer : public Object {
public:
    CPlayer();                        // at PlayerStart, Drawing, with an Idle rail head
    ~CPlayer() override;              // destroys the head and its pieces

    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    // One frame: the head, the ride, the confirm, the touch test, the crash
    // flight and the reach test, in that order.
    void Update();
    // Draws the rail, then the piece.
    void Draw();

    CRail* rail = nullptr;            // the rail head
    float flightSpeed = 0.0f;         // distance per frame of the crash flight and its fall

private:
    void RideOnePiece();
    void TestObstacles();
    void FlyAtCamera();
    void TestGoal(CGoal* goal);

    std::size_t nextPiece = 0;        // where the ride looks for the next piece not yet passed
};
