// The automatic player's speed. The goal: the whole game autoplayed (loading,
// title, all thirty stages with their search, the cleared screen, a minute of
// free play, the staff screen) in under two minutes on a 2-core machine.
// WholeGame runs it once in-process on the game's data/ and reports the
// frames per second of the run and of the run and its search together;
// PlanStroke is one plan round a ring of obstacles, the search's inner step.
#include "tools/sim/Autoplayer.h"
#include "tools/sim/StrokePlanner.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void WholeGame(benchmark::State& state)
{
    const fs::path dir = fs::temp_directory_path() / ("velorin-autoplay-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::create_directory_symlink(fs::path(VELORIN_SOURCE_DIR) / "data", dir / "data");
    SimOptions options;
    options.autoplay = true;
    options.dir = dir.string();

    long long frames = 0;
    long long searchFrames = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        std::ostringstream report;
        Autoplayer player(options, report);
        const auto start = std::chrono::steady_clock::now();
        const int status = player.Run(nullptr);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0) state.SkipWithError(player.Failure().c_str());
        frames += player.Frames();
        searchFrames += player.SearchFrames();
    }
    state.counters["run_frames"] = static_cast<double>(frames);
    state.counters["search_frames"] = static_cast<double>(searchFrames);
    state.counters["run_frames_per_s"] = static_cast<double>(frames) / seconds;
    state.counters["all_frames_per_s"] = static_cast<double>(frames + searchFrames) / seconds;
    fs::remove_all(dir);
}
BENCHMARK(WholeGame)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Stage 24 at a bad moment: the five bursts in their ring with the gap at the
// top right, the growing one at the origin near its largest.
void PlanStroke(benchmark::State& state)
{
    const StrokePlanner planner(GoalZone::OfGoal(Vec3{450.0f, 0.0f, 0.0f}, Vec3{50.0f, 70.0f, 1.0f}));
    const std::vector<Disc> ring = {{240, 0, 70}, {120, 208, 70}, {-120, 208, 70}, {-240, 0, 70}, {-120, -208, 70},
                                    {0, 0, 170}};
    for (auto _ : state) benchmark::DoNotOptimize(planner.Plan(ring));
}
BENCHMARK(PlanStroke)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
