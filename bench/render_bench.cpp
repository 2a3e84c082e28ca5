// How long the real window takes to draw and show a play frame: the
// background, the goal, 10 obstacles, the player, N rail pieces (one model
// drawn N times, as the rail draws itself) and the caption and stage counter,
// at 1280 x 720 with the game's own artwork. Frames are shown without waiting
// for the 1/60 s tick, so the time is the drawing alone; the swap waits until
// the renderer has finished the frame. Needs a display: run under xvfb-run.
// Reports the median and 90th percentile frame time in milliseconds.
#include "platform/PlatformBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlTestAccess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Assets {
    int background = -1;
    int player = -1, obstacle = -1, goal = -1, rail = -1;
    int digits[10] = {};
};

std::string DataFile(const std::string& name)
{
    return std::string(VELORIN_SOURCE_DIR) + "/data/" + name;
}

// The window and the game's artwork, made once for all runs; null without a display.
SdlBackend* Window(Assets& assets)
{
    static Assets loaded;
    static SdlBackend* const backend = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto created = std::make_unique<SdlBackend>();
        SdlBackend* raw = created.get();
        PlatformUseBackend(std::move(created));
        SetScreenMode(1280, 720, 16, 60);
        if (PlatformInit() != 0) return static_cast<SdlBackend*>(nullptr);
        SetLighting(1);
        SetDepthTest(1);
        SetDepthWrite(1);
        SetDrawTargetBack();
        SetLightDirection({0, 0, 1});
        loaded.background = LoadImageFile(DataFile("BackGraphic/1.jpg"));
        loaded.player = LoadModelFile(DataFile("Player.mqo"));
        loaded.obstacle = LoadModelFile(DataFile("Obstacle.mqo"));
        loaded.goal = LoadModelFile(DataFile("Goal.mqo"));
        loaded.rail = LoadModelFile(DataFile("Rail.mqo"));
        LoadImageGrid(DataFile("Num.png"), 10, 10, 1, 100, 150, loaded.digits);
        ModelFrameBlend(loaded.rail, 0, ModelBlend::Additive);
        return raw;
    }();
    assets = loaded;
    return backend;
}

// A rail that winds over the whole field, a few units a piece, as a long stroke does.
std::vector<Vec3> RailPath(int pieces)
{
    std::vector<Vec3> path;
    path.reserve(static_cast<std::size_t>(pieces));
    for (int i = 0; i < pieces; ++i) {
        const float t = static_cast<float>(i) * 0.004f;
        path.push_back({-400.0f + 850.0f * (0.5f + 0.5f * std::sin(t * 1.3f - 1.5708f)),
                        260.0f * std::sin(t * 2.9f), 0.0f});
    }
    return path;
}

void DrawPlayFrame(const Assets& a, const std::vector<Vec3>& rail, int frame)
{
    ClearDrawTarget();
    SetBlend(BlendMode::Alpha, 255);
    BlitStretched(0, 0, 1280, 720, a.background, true);
    SetBlend(BlendMode::None, 0);
    CameraClip(0.1f, 10000.0f);
    CameraPlace({0, 0, -500}, 0, 0, 0);

    ModelPosition(a.goal, {450, 0, 0});
    ModelRotation(a.goal, {0, frame * 0.02f, 0});
    ModelDraw(a.goal);
    for (int i = 0; i < 10; ++i) {
        ModelPosition(a.obstacle, {-250.0f + i * 60.0f, 200.0f * std::sin(i + frame * 0.05f), 0});
        ModelRotation(a.obstacle, {0, frame * 0.035f, 0});
        ModelScale(a.obstacle, {1.3f, 1.3f, 1.3f});
        ModelDraw(a.obstacle);
    }
    ModelPosition(a.player, {-400, 0, 0});
    ModelDraw(a.player);
    for (std::size_t i = 0; i < rail.size(); ++i) {
        ModelPosition(a.rail, rail[i]);
        ModelRotation(a.rail, {0, 0, 0});
        ModelScale(a.rail, {1, 1, 1});
        ModelDraw(a.rail);
    }

    SetBlend(BlendMode::Alpha, 255);
    SetTextSize(50);
    DrawTextLine(960, 570, "残りステージ", Colour{255, 226, 0});
    SetTextSize(20);
    for (int d = 0; d < 2; ++d) BlitRotated(1080 + d * 50, 670, 0.5, 0.0, a.digits[(frame / 60 + d) % 10], true, false);
    SetBlend(BlendMode::None, 0);
}

void PlayFrame(benchmark::State& state)
{
    Assets assets;
    SdlBackend* backend = Window(assets);
    if (!backend) {
        state.SkipWithError("no window: run under xvfb-run");
        return;
    }
    if (assets.rail == -1 || assets.background == -1) {
        state.SkipWithError("the game's artwork is missing from data/");
        return;
    }
    const std::vector<Vec3> rail = RailPath(static_cast<int>(state.range(0)));
    std::vector<double> milliseconds;
    double cpuTotal = 0.0;
    int frame = 0;
    // Two frames outside the timing: textures and text reach the GPU.
    for (int i = 0; i < 2; ++i) {
        DrawPlayFrame(assets, rail, frame++);
        SdlTestAccess::PresentUnpaced(*backend);
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        timespec cpuStart{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
        DrawPlayFrame(assets, rail, frame++);
        SdlTestAccess::PresentUnpaced(*backend);
        timespec cpuEnd{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
        cpuTotal += (cpuEnd.tv_sec - cpuStart.tv_sec) * 1e3 + (cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e6;
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["all_threads_cpu_ms"] = cpuTotal / static_cast<double>(milliseconds.size());
    state.counters["p90_ms"] = milliseconds[milliseconds.size() * 9 / 10];
}

}  // namespace

BENCHMARK(PlayFrame)->Arg(0)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
