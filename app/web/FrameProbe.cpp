#include "app/web/FrameProbe.h"

#include "afterplay/FreePlayScene.h"
#include "core/GameState.h"
#include "play/CPlayer.h"
#include "play/CRail.h"
#include "play/PlayScene.h"

#include <cmath>
#include <cstdio>

namespace {

// Nine significant digits, as the simulator writes them: the same float reads the same.
std::string Number(float value)
{
    if (!std::isfinite(value)) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

const CPlayer* RunningPlayer()
{
    if (Game.SceneState == 6 && Game.CurrentPlayScene) return Game.CurrentPlayScene->player;
    if (Game.SceneState == 10 && Game.CurrentFreePlayScene) return Game.CurrentFreePlayScene->player;
    return nullptr;
}

std::string PlayerJson(const CPlayer* player)
{
    if (!player) return "null";
    return "{\"x\":" + Number(player->position.x) + ",\"y\":" + Number(player->position.y) +
           ",\"z\":" + Number(player->position.z) + ",\"state\":" + std::to_string(player->state) + "}";
}

std::string HeadJson(const CPlayer* player)
{
    if (!player || !player->rail) return "null";
    const CRail& head = *player->rail;
    return "{\"x\":" + Number(head.position.x) + ",\"y\":" + Number(head.position.y) +
           ",\"state\":" + std::to_string(head.state) + ",\"pieces\":" + std::to_string(head.pieces.size()) + "}";
}

}  // namespace

std::string FrameProbe::StateJson(std::int64_t frame, double workMs)
{
    const CPlayer* player = RunningPlayer();
    return "{\"frame\":" + std::to_string(frame) + ",\"scene\":" + std::to_string(Game.SceneState) +
           ",\"stage\":" + std::to_string(Game.CurrentStage) + ",\"startStage\":" +
           std::to_string(Game.StartStage) + ",\"progressFound\":" + (Game.ProgressFileFound ? "true" : "false") +
           ",\"player\":" + PlayerJson(player) + ",\"head\":" + HeadJson(player) +
           ",\"workMs\":" + Number(static_cast<float>(workMs)) + "}";
}

bool FrameProbe::LayRail(int count)
{
    CPlayer* const player = Game.SceneState == 6 && Game.CurrentPlayScene ? Game.CurrentPlayScene->player : nullptr;
    if (!player || !player->rail || !player->rail->pieces.empty()) return false;
    constexpr float across = 800.0f, rows = 20.0f, height = 400.0f;
    for (int i = 0; i < count; ++i) {
        const float along = static_cast<float>(i) / static_cast<float>(count);
        const float row = std::floor(along * rows);
        const float x = std::fmod(along * rows, 1.0f) * across;
        const float forward = static_cast<int>(row) % 2 == 0 ? x : across - x;
        player->rail->AddPiece({-400.0f + forward, -height / 2 + row * height / rows, 0.0f});
    }
    player->rail->state = RailState::Arrived;
    return true;
}
