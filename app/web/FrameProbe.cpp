/*
 * Reports the running game as one line of JSON and can fill an empty rail with pieces on demand.
 * Both work on the global Game state, so they see whatever scene is current at the call. The
 * report reads without changing anything; laying a rail alters the player's rail in place.
 */
#include "app/web/FrameProbe.h"

#include "afterplay/FreePlayScene.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "play/CPlayer.h"
#include "play/CRail.h"
#include "play/PlayJson.h"
#include "play/PlayScene.h"
#include "play/StagesInPlay.h"

#include <cmath>

namespace {

// Null outside the two play scenes, and also when the scene number is set but its scene object is
// not there, so callers must allow for it.
const CPlayer* RunningPlayer()
{
    if (Game.SceneState == playScene && Game.CurrentPlayScene) return Game.CurrentPlayScene->player;
    if (Game.SceneState == freePlayScene && Game.CurrentFreePlayScene) return Game.CurrentFreePlayScene->player;
    return nullptr;
}

std::string NumbersJson(const std::vector<int>& numbers)
{
    std::string json = "[";
    // Only the opening bracket is there before the first number, so a length over 1 means a comma
    // is due; an empty list gives [].
    for (const int number : numbers) json += (json.size() > 1 ? "," : "") + std::to_string(number);
    return json + "]";
}

std::string PressesJson(const PlayerPresses& presses)
{
    const std::string pointer = presses.pointer
        ? "[" + std::to_string(presses.pointerX) + "," + std::to_string(presses.pointerY) + "]" : "null";
    // Starts with a comma because it is appended after the last member of an object still open.
    return ",\"presses\":{\"keys\":" + NumbersJson(presses.keys) + ",\"padButtons\":" +
           NumbersJson(presses.padButtons) + ",\"pointer\":" + pointer + "}";
}

}  // namespace

std::string FrameProbe::StateJson(std::int64_t frame, double workMs, const PlayerPresses* presses)
{
    const CPlayer* player = RunningPlayer();
    return "{\"frame\":" + std::to_string(frame) + ",\"scene\":" + std::to_string(Game.SceneState) +
           ",\"stage\":" + std::to_string(Game.CurrentStage) + ",\"stagesInPlay\":" +
           std::to_string(StageCountInPlay()) + ",\"startStage\":" +
           std::to_string(Game.StartStage) + ",\"progressFound\":" + (Game.ProgressFileFound ? "true" : "false") +
           ",\"language\":" + (Game.TextLanguage == Language::English ? "\"en\"" : "\"ja\"") +
           ",\"player\":" + PlayerJson(player) + ",\"head\":" + RailHeadJson(player) +
           ",\"workMs\":" + JsonNumber(static_cast<float>(workMs)) +
           (presses ? PressesJson(*presses) : "") + "}";
}

bool FrameProbe::LayRail(int count)
{
    // Free play is left out here, unlike in RunningPlayer.
    CPlayer* const player = Game.SceneState == playScene && Game.CurrentPlayScene ? Game.CurrentPlayScene->player : nullptr;
    if (!player || !player->rail || !player->rail->pieces.empty()) return false;
    constexpr float across = 800.0f, rows = 20.0f, height = 400.0f;
    for (int i = 0; i < count; ++i) {
        const float along = static_cast<float>(i) / static_cast<float>(count);
        const float row = std::floor(along * rows);
        const float x = std::fmod(along * rows, 1.0f) * across;
        // Odd rows run backwards, so the pieces form one continuous zigzag. With count 80, piece 5
        // gives along * rows = 1.25: row 1, x 200, forward 600, placed at (200, -180).
        const float forward = static_cast<int>(row) % 2 == 0 ? x : across - x;
        player->rail->AddPiece({-400.0f + forward, -height / 2 + row * height / rows, 0.0f});
    }
    player->rail->state = RailState::Arrived;
    return true;
}
