#include "play/CPlayer.h"

#include "core/AssetIndices.h"
#include "core/CalmEffects.h"
#include "core/GameState.h"
#include "core/HeldScenes.h"
#include "core/SceneNumbers.h"
#include "play/CGoal.h"
#include "play/CObstacle.h"
#include "play/CRail.h"
#include "play/PlayScene.h"

namespace {

constexpr Vec3 pieceExtent{60.0f, 60.0f, 60.0f};
constexpr float pieceStartTurn = 2.4434609f;  // 140 degrees about y
constexpr float pieceSize = 30.0f;
constexpr float startFlightSpeed = 5.0f;
constexpr float rideTurn = 0.05235988f;       // 3 degrees per frame of the ride
constexpr float flightTurn = 0.10471976f;     // 6 degrees about x per frame of the flight
constexpr float flightAim = 20.0f;            // the flight aims 20 above the camera
constexpr float goalHalf = 1.0f;              // the goal proper is its position +- 1

float SquaredDistance(Vec3 a, Vec3 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Open intervals on every axis: boxes that only touch do not overlap.
bool BoxesOverlap(Vec3 a, Vec3 aHalf, Vec3 b, Vec3 bHalf)
{
    return b.x + bHalf.x > a.x - aHalf.x && a.x + aHalf.x > b.x - bHalf.x &&
           b.y + bHalf.y > a.y - aHalf.y && a.y + aHalf.y > b.y - bHalf.y &&
           b.z + bHalf.z > a.z - aHalf.z && a.z + aHalf.z > b.z - bHalf.z;
}

void PlayOnce(int effect)
{
    if (SoundIsPlaying(effect) == 0) SoundPlay(effect, PlayMode::Once, true);
}

}  // namespace

// ---------------------------------------------------------------- life

CPlayer::CPlayer()
{
    position = PlayerStart;
    extent = pieceExtent;
    rotation = Vec3{0.0f, pieceStartTurn, 0.0f};
    size = pieceSize;
    state = PlayerState::Drawing;
    flightSpeed = startFlightSpeed;
    rail = new CRail();
}

CPlayer::~CPlayer()
{
    delete rail;
}

// ---------------------------------------------------------------- frame

void CPlayer::Update()
{
    // 1. The head lays the rail while the piece waits.
    if (state == PlayerState::Drawing) rail->Update();

    // 2. One rail piece per frame: the ride retraces the stroke at its own pace.
    if (state == PlayerState::Riding) RideOnePiece();

    // 3. Confirm is read as held, not as a fresh press.
    if ((Game.PadBits & PadConfirm) && state == PlayerState::Drawing &&
        rail->state == RailState::Arrived) {
        state = PlayerState::Riding;
    }

    // 4. Obstacles exist only in the play scene; the test runs in every state.
    if (Game.SceneState == playScene) TestObstacles();

    // 5. The crashed piece flies at the camera until the stage is rebuilt.
    if (state == PlayerState::Crashed) FlyAtCamera();

    // 6, 7. The piece's box reaching the goal clears it.
    TestGoal(CurrentGoal());
}

void CPlayer::RideOnePiece()
{
    rotation.y += rideTurn;
    // The ride goes to the first piece not yet passed. Pieces are passed in
    // laying order, so the search resumes where the last frame left it.
    const std::vector<CRail*>& pieces = rail->pieces;
    while (nextPiece < pieces.size() && pieces[nextPiece]->state != RailState::Laid) ++nextPiece;
    if (nextPiece == pieces.size()) return;   // every piece passed: the piece stays at the last one
    CRail* piece = pieces[nextPiece++];
    position = piece->position;
    piece->state = RailState::Passed;
}

void CPlayer::TestObstacles()
{
    const PlayScene* scene = Game.CurrentPlayScene;
    if (!scene || !scene->field) return;
    for (const CObstacle* obstacle : scene->field->obstacles) {
        // A touch needs the distance strictly below the sum of the sizes.
        const float reach = obstacle->size + size;
        if (reach * reach > SquaredDistance(obstacle->position, position)) {
            state = PlayerState::Crashed;
            PlayOnce(Game.Effects[hitEffect]);
        }
    }
}

void CPlayer::FlyAtCamera()
{
    const Vec3 camera = Game.CameraPosition;
    const float near = 2.0f * size;
    if (near * near > SquaredDistance(position, camera)) {
        // Close to the camera the piece drops, and every such frame fails the stage,
        // even over a goal already Cleared.
        position.y -= flightSpeed;
        if (Game.CurrentPlayScene && Game.CurrentPlayScene->goal) {
            Game.CurrentPlayScene->goal->state = GoalState::Failed;
        }
        return;
    }
    rotation.x += flightTurn;
    const Vec3 d{camera.x - position.x, camera.y + flightAim - position.y, camera.z - position.z};
    const float length = VectorLength(d);
    // On the aim point itself there is no direction: the piece stays put this frame.
    if (length == 0.0f) return;
    position.x += (d.x / length) * flightSpeed;
    position.y += (d.y / length) * flightSpeed;
    position.z += (d.z / length) * flightSpeed;
}

void CPlayer::TestGoal(CGoal* goal)
{
    if (!goal) return;
    if (BoxesOverlap(position, extent, goal->position, Vec3{goalHalf, goalHalf, goalHalf}) &&
        goal->state == GoalState::Waiting) {
        goal->state = GoalState::Cleared;
        PlayOnce(Game.Effects[clearEffect]);
    }
}

// ---------------------------------------------------------------- drawing

void CPlayer::Draw()
{
    rail->Draw();
    const int model = Game.Models[playerModel];
    ModelPosition(model, position);
    ModelRotation(model, rotation);
    ModelScale(model, Vec3{1.0f, 1.0f, 1.0f});
    // Calm effects fade the crashed piece out as it nears the camera; the
    // scene's opacity is back for whatever draws the model next.
    const bool calm = Game.CalmEffects && state == PlayerState::Crashed;
    const float opacity = Game.SceneState == freePlayScene ? Game.FreePlayModelOpacity : Game.PlayModelOpacity;
    if (calm) ModelOpacity(model, opacity * CalmFlightOpacity(position, Game.CameraPosition));
    ModelDraw(model);
    if (calm) ModelOpacity(model, opacity);
}
