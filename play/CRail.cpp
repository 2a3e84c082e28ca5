#include "play/CRail.h"

#include "core/AssetIndices.h"
#include "core/GameState.h"
#include "core/HeldScenes.h"
#include "play/CGoal.h"

namespace {

constexpr float fieldHalfWidth = 500.0f;
constexpr float fieldHalfHeight = 280.0f;
constexpr std::int32_t arrowNudge = 3;
constexpr float zoneShrink = 30.0f;    // the goal zone is the goal's box less 30 on x and y
constexpr float pieceHalf = 1.0f;      // a piece's box is its position +- 1

// Open intervals: a piece exactly on the zone's edge is outside.
bool Overlaps(float centre, float half, float point, float pointHalf)
{
    return centre + half > point - pointHalf && point + pointHalf > centre - half;
}

}  // namespace

// ---------------------------------------------------------------- life

CRail::CRail()
{
    position = PlayerStart;
    state = RailState::Idle;
    keyboardUsed = false;
}

CRail::CRail(Vec3 at)
{
    position = at;
    state = RailState::Laid;
}

CRail::~CRail()
{
    for (CRail* piece : pieces) delete piece;
    pieces.clear();
}

// ---------------------------------------------------------------- frame

void CRail::Update()
{
    if (state == RailState::Arrived) return;

    // 1. Clamp before the move, so the newest piece may lie one step outside.
    ClampToField();

    // 2. Move by the stick and lay one piece per frame of movement, however small.
    if (Game.StickX != 0 || Game.StickY != 0) {
        position.x += static_cast<float>(Game.StickX) / stickScale;
        position.y -= static_cast<float>(Game.StickY) / stickScale;
        position.z = 0.0f;
        AddPiece(position);
    }

    // 3. The arrow keys nudge the stick values after the move has read them.
    ReadArrowKeys();

    // 4. The goal zone ends the stroke; a released stick before it fails the stage.
    TestGoalZone();
}

void CRail::ClampToField()
{
    if (position.x < -fieldHalfWidth) position.x = -fieldHalfWidth;
    if (position.x > fieldHalfWidth) position.x = fieldHalfWidth;
    if (position.y < -fieldHalfHeight) position.y = -fieldHalfHeight;
    if (position.y > fieldHalfHeight) position.y = fieldHalfHeight;
}

void CRail::ReadArrowKeys()
{
    bool anyDown = false;
    if (KeyIsDown(KeyRight)) {
        anyDown = true;
        Game.StickX += arrowNudge;
    }
    if (KeyIsDown(KeyLeft)) {
        anyDown = true;
        Game.StickX -= arrowNudge;
    }
    if (KeyIsDown(KeyUp)) {
        anyDown = true;
        Game.StickY += arrowNudge;
    }
    if (KeyIsDown(KeyDown)) {
        anyDown = true;
        Game.StickY -= arrowNudge;
    }
    if (anyDown) keyboardUsed = true;
    // Once the keyboard has steered, letting go of every arrow key is a release,
    // whatever the pad's stick says.
    if (!anyDown && keyboardUsed) {
        Game.StickX = 0;
        Game.StickY = 0;
    }
}

void CRail::TestGoalZone()
{
    if (state != RailState::Laying) return;
    CGoal* goal = CurrentGoal();
    if (!goal) return;
    const Vec3 last = pieces.back()->position;
    const Vec3 centre = goal->position;
    const Vec3 half{goal->extent.x - zoneShrink, goal->extent.y - zoneShrink, goal->extent.z};
    if (Overlaps(centre.x, half.x, last.x, pieceHalf) &&
        Overlaps(centre.y, half.y, last.y, pieceHalf) &&
        Overlaps(centre.z, half.z, last.z, pieceHalf)) {
        state = RailState::Arrived;
    } else if (Game.StickX == 0 && Game.StickY == 0) {
        goal->state = GoalState::Failed;
    }
}

void CRail::AddPiece(Vec3 at)
{
    state = RailState::Laying;
    pieces.push_back(new CRail(at));
}

// ---------------------------------------------------------------- drawing

void CRail::Draw()
{
    const int model = Game.Models[railModel];
    for (const CRail* piece : pieces) {
        ModelPosition(model, piece->position);
        ModelRotation(model, piece->rotation);
        ModelScale(model, Vec3{1.0f, 1.0f, 1.0f});
        ModelDraw(model);
    }
}
