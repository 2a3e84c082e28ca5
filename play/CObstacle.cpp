#include "play/CObstacle.h"

#include "core/AssetIndices.h"
#include "core/GameState.h"
#include "play/CPlayer.h"
#include "play/PlayScene.h"

namespace {

constexpr float obstacleSize = 40.0f;
constexpr float startSpeed = 8.0f;
constexpr float startLift = 15.0f;
constexpr float drawTurn = 0.034906585f;   // 2 degrees about y per drawn frame
constexpr float modelSizeUnit = 31.0f;     // an obstacle of size 31 is drawn at the model's size

// The play scene's piece is riding its rail: the obstacles stand still.
bool PieceRiding()
{
    const PlayScene* scene = Game.CurrentPlayScene;
    return scene && scene->player && scene->player->state == PlayerState::Riding;
}

}  // namespace

// ---------------------------------------------------------------- life

CObstacle::CObstacle() = default;

CObstacle::CObstacle(float x, float y, float z, std::int32_t pattern)
{
    position = Vec3{x, y, z};
    state = pattern;
    rotation = Vec3{};
    size = obstacleSize;
    timer = 0;
    lift = startLift;
    speed = startSpeed;
    seekTarget = true;
    legOne = false;
    legTwo = false;
    legThree = false;
    // Two draws, in this order: the side, then the step 1..4.
    if (RandomInclusive(1) != 0) {
        direction = RandomInclusive(3) + 1;
    } else {
        direction = -(RandomInclusive(3) + 1);
    }
}

CObstacle::~CObstacle()
{
    Empty();
}

// ---------------------------------------------------------------- the field's list

void CObstacle::Append(CObstacle* obstacle)
{
    obstacles.push_back(obstacle);
}

std::int32_t CObstacle::Count() const
{
    return static_cast<std::int32_t>(obstacles.size());
}

CObstacle* CObstacle::At(std::int32_t index) const
{
    return obstacles[static_cast<std::size_t>(index)];
}

void CObstacle::Empty()
{
    for (CObstacle* obstacle : obstacles) delete obstacle;
    obstacles.clear();
}

// ---------------------------------------------------------------- frame

void CObstacle::UpdateField()
{
    if (PieceRiding()) return;
    // The count is read again after every obstacle: a Spark appended by a
    // Fountain moves in the frame it was made.
    for (std::int32_t i = 0; i < Count(); ++i) {
        CObstacle& obstacle = *At(i);
        // A switch to a later handler takes effect at once, to an earlier one next frame.
        obstacle.MoveShrink();
        obstacle.MoveGrow();
        obstacle.MoveBurst(i);
        obstacle.MoveRise();
        obstacle.MoveSink();
        obstacle.MoveSwing();
        obstacle.MoveHop();
        obstacle.MoveCircuit(i);
        obstacle.MoveFountain(*this);
        obstacle.MoveSpark();
        obstacle.MoveWander();
        obstacle.MoveBounce();
    }
}

void CObstacle::DrawField()
{
    const int model = Game.Models[obstacleModel];
    for (std::int32_t i = 0; i < Count(); ++i) {
        CObstacle& obstacle = *At(i);
        // Drawing turns every obstacle: the one turn most patterns get.
        obstacle.rotation.y += drawTurn;
        ModelPosition(model, obstacle.position);
        ModelRotation(model, obstacle.rotation);
        const float scale = obstacle.size / modelSizeUnit;
        ModelScale(model, Vec3{scale, scale, scale});
        ModelAnimTime(model, 0, 0.0f);
        ModelDraw(model);
    }
}
