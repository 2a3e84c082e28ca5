// How fast the shell's main loop turns on the headless backend: the frames per
// second the simulator can reach when the game itself does little.
#include "app/App.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "platform/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// One main-loop frame (clear, tick, present) with the scene given.
void RunFrames(benchmark::State& state, int scene)
{
    std::filesystem::current_path(VELORIN_SOURCE_DIR);
    Game.Reset();
    PlatformUseBackend(std::make_unique<HeadlessBackend>(1));
    App* app = new App();
    Game.SceneState = scene - 1;   // its create state first
    ClearDrawTarget();
    app->Tick();
    PresentFrame();
    for (auto _ : state) {
        ClearDrawTarget();
        app->Tick();
        PresentFrame();
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
    delete app;
    PlatformUseBackend(nullptr);
    Game.Reset();
}

void IdleIntro(benchmark::State& state)
{
    RunFrames(state, introScene);
}

}  // namespace

BENCHMARK(IdleIntro);
BENCHMARK_MAIN();
