// The play frame's own logic, without drawing: the goal's update, the obstacle
// field's update and the player's update, on the headless backend, for the
// busiest stages with a 5,000-piece rail. Two cases: the head still laying
// (obstacles moving, one more piece a frame) and the ride at the end of the
// rail (every piece passed, so the search for the next piece runs the whole
// rail). The scene is rebuilt outside the timing every 1,000 frames so the
// rail and the fades stay at their starting size.
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "play/CGoal.h"
#include "play/CObstacle.h"
#include "play/CPlayer.h"
#include "play/CRail.h"
#include "play/PlayScene.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int railPieces = 5000;
constexpr int framesPerBuild = 1000;

void BuildScene(int stage, bool riding)
{
    delete Game.CurrentPlayScene;
    Game.CurrentPlayScene = nullptr;
    Game.SceneState = playScene;
    Game.StartStage = stage;
    Game.CurrentPlayScene = new PlayScene();
    PlayScene& scene = *Game.CurrentPlayScene;
    scene.BuildStage();
    // A long winding stroke through the lower half, away from the goal zone.
    CRail& head = *scene.player->rail;
    for (int i = 0; i < railPieces; ++i) {
        const float x = -400.0f + static_cast<float>(i % 500) * 1.5f;
        const float y = -250.0f + static_cast<float>((i / 500) % 10) * 10.0f;
        head.AddPiece(Vec3{x, y, 0.0f});
    }
    head.position = head.pieces.back()->position;
    if (riding) {
        for (CRail* piece : head.pieces) piece->state = RailState::Passed;
        head.state = RailState::Arrived;
        scene.player->state = PlayerState::Riding;
        scene.player->position = head.position;
    }
    // Far from every obstacle's path, so the piece keeps its state.
    scene.player->position = Vec3{-480.0f, 270.0f, 0.0f};
    Game.StickX = riding ? 0 : 700;
    Game.StickY = 0;
    Game.PadBits = 0;
}

void PlayFrameLogic(benchmark::State& state)
{
    const int stage = static_cast<int>(state.range(0));
    const bool riding = state.range(1) != 0;
    Game.Reset();
    PlatformUseBackend(std::make_unique<HeadlessBackend>(1));
    BuildScene(stage, riding);
    int frames = 0;
    for (auto _ : state) {
        PlayScene& scene = *Game.CurrentPlayScene;
        scene.goal->UpdatePlay();
        scene.field->UpdateField();
        scene.player->Update();
        if (++frames == framesPerBuild) {
            state.PauseTiming();
            BuildScene(stage, riding);
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["obstacles"] = Game.CurrentPlayScene->field->Count();
    Game.Reset();
    PlatformUseBackend(nullptr);
}

}  // namespace

BENCHMARK(PlayFrameLogic)
    ->ArgNames({"stage", "riding"})
    ->Args({29, 0})
    ->Args({21, 0})
    ->Args({29, 1})
    ->Args({21, 1})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
