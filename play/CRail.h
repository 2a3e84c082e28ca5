// The rail head and the rail's pieces. The player owns one CRail, the head:
// an invisible cursor steered with the stick or the arrow keys, which lays a
// piece (a further CRail holding only a position and a state) every frame it
// moves and owns the pieces it laid. Main thread only.
#pragma once

#include "play/Object.h"

#include <cstdint>
#include <vector>

// A CRail's `state`. The head uses Idle, Laying, Arrived; a piece Laid, Passed.
namespace RailState {
constexpr std::int32_t Idle = 0;      // head: nothing laid yet
constexpr std::int32_t Laying = 1;    // head: at least one piece laid, goal zone not yet entered
constexpr std::int32_t Arrived = 4;   // head: the newest piece is in the goal zone; it stops
constexpr std::int32_t Laid = 1;      // piece: not yet ridden over
constexpr std::int32_t Passed = 2;    // piece: ridden over
}  // namespace RailState

constexpr float stickScale = 333.33334f;   // full deflection (1000) moves the head 3 units

class CRail : public Object {
public:
    CRail();                              // a head at PlayerStart, Idle
    explicit CRail(Vec3 at);              // a piece at `at`, Laid
    ~CRail() override;                    // destroys the pieces

    CRail(const CRail&) = delete;
    CRail& operator=(const CRail&) = delete;

    // One frame of the head; the player calls it only while it is Drawing.
    void Update();
    // Lays a piece at `at` and marks the head Laying.
    void AddPiece(Vec3 at);
    // Draws every piece with the rail model; the head itself is never drawn.
    void Draw();

    std::vector<CRail*> pieces;           // laid pieces, in laying order; head only
    bool keyboardUsed = false;            // an arrow key has been seen down; never cleared

private:
    void ClampToField();
    void ReadArrowKeys();
    void TestGoalZone();
};
