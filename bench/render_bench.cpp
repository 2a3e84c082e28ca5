// How long the real window takes to draw and show a play frame with a rail
// of N pieces, side by side with the same frame without a rail and with an
// empty frame (clear and show), all measured in one run.
//
// A play frame is what the play scene draws: the models' opacity, the
// background, the goal, 10 obstacles, the rail (each piece placed, turned,
// scaled and drawn, as the rail draws itself), the player and the caption
// with the stage counter, at 1280 x 720 with the game's own artwork. Each
// rail grows by one piece per timed frame, as a rail being drawn does.
//
// Method, so that the figures do not depend on the order the cases run in:
// - the allocator keeps what it was given (mallopt), and every case runs
//   some frames before any timing, so no case pays for another's page faults;
// - the cases run in rounds, in a new random order each round, a few frames
//   at a time; the first frames after each switch are not timed (a rail of
//   another length is drawn anew there);
// - frames are shown without waiting for the 1/60 s tick, and the swap waits
//   until the renderer has finished, so a time is the frame's whole cost.
// Every rail is drawn twice over: through the rail's layer, as the game draws
// it, and piece by piece ("every piece"), as it was drawn before the layer.
// Prints per case the median and 90th percentile in milliseconds, the
// game-side cost of the rail's platform calls per piece, and the ratios to
// the rail-less play frame and to the empty frame.
// Needs a display: run under xvfb-run. Usage: render_bench [rounds [case ...]]
// (naming cases, e.g. "50000 pieces", runs only those beside the two references:
// to profile one of them).
#include "platform/PlatformBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlTestAccess.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int framesPerTurn = 12;      // frames of one case in a row
constexpr int untimedPerTurn = 3;      // of which the first are not timed
constexpr int defaultRounds = 25;
constexpr double frameBudgetMs = 1000.0 / 60.0;

struct Assets {
    int background = -1;
    int player = -1, obstacle = -1, goal = -1, rail = -1;
    int digits[10] = {};
};

struct Case {
    std::string name;
    bool empty = false;        // clear and show only
    bool layered = true;       // the rail through its layer, or every piece drawn anew
    int pieces = 0;            // rail pieces at the first frame
    int frames = 0;            // frames drawn so far: the rail has grown by as many pieces
    std::vector<double> milliseconds;
    std::vector<double> cpuMilliseconds;   // of every thread of the process: the renderer's too
    std::vector<double> callNanosecondsPerPiece;
};

double ProcessCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::string DataFile(const std::string& name)
{
    return std::string(VELORIN_SOURCE_DIR) + "/data/" + name;
}

// The window and the game's artwork; null without a display.
SdlBackend* OpenWindow(Assets& a)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto created = std::make_unique<SdlBackend>();
    SdlBackend* raw = created.get();
    PlatformUseBackend(std::move(created));
    SetScreenMode(1280, 720, 16, 60);
    if (PlatformInit() != 0) return nullptr;
    SetLighting(1);
    SetDepthTest(1);
    SetDepthWrite(1);
    SetDrawTargetBack();
    SetLightDirection({0, 0, 1});
    a.background = LoadImageFile(DataFile("BackGraphic/1.jpg"));
    a.player = LoadModelFile(DataFile("Player.mqo"));
    a.obstacle = LoadModelFile(DataFile("Obstacle.mqo"));
    a.goal = LoadModelFile(DataFile("Goal.mqo"));
    a.rail = LoadModelFile(DataFile("Rail.mqo"));
    LoadImageGrid(DataFile("Num.png"), 10, 10, 1, 100, 150, a.digits);
    ModelFrameBlend(a.rail, 0, ModelBlend::Additive);
    return raw;
}

// A rail that winds over the whole field, a few units a piece, as a long stroke does.
Vec3 RailPiece(int i)
{
    const float t = static_cast<float>(i) * 0.004f;
    return {-400.0f + 850.0f * (0.5f + 0.5f * std::sin(t * 1.3f - 1.5708f)), 260.0f * std::sin(t * 2.9f), 0.0f};
}

// Draws the play frame; returns the time the rail's calls took, in nanoseconds.
double DrawPlayFrame(const Assets& a, const std::vector<Vec3>& rail, int pieces, int frame)
{
    for (const int model : {a.player, a.obstacle, a.goal, a.rail}) ModelOpacity(model, 1.0f);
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
    const auto callsStart = Clock::now();
    for (int i = 0; i < pieces; ++i) {
        ModelPosition(a.rail, rail[static_cast<std::size_t>(i)]);
        ModelRotation(a.rail, {0, 0, 0});
        ModelScale(a.rail, {1, 1, 1});
        ModelDraw(a.rail);
    }
    const double callNanoseconds = std::chrono::duration<double, std::nano>(Clock::now() - callsStart).count();
    ModelPosition(a.player, {-400, 0, 0});
    ModelDraw(a.player);

    SetBlend(BlendMode::Alpha, 255);
    SetTextSize(50);
    DrawTextLine(960, 570, "残りステージ", Colour{255, 226, 0});
    SetTextSize(20);
    for (int d = 0; d < 2; ++d) BlitRotated(1080 + d * 50, 670, 0.5, 0.0, a.digits[(frame / 60 + d) % 10], true, false);
    SetBlend(BlendMode::None, 0);
    return callNanoseconds;
}

void RunTurn(SdlBackend& backend, const Assets& a, const std::vector<Vec3>& rail, Case& c)
{
    SdlTestAccess::UseAdditiveLayer(backend, c.layered ? LayerUse::WhenCrowded : LayerUse::Never);
    for (int f = 0; f < framesPerTurn; ++f) {
        const int pieces = c.pieces + c.frames;
        const auto start = Clock::now();
        const double cpuStart = ProcessCpuMilliseconds();
        ClearDrawTarget();
        double calls = 0.0;
        if (!c.empty) calls = DrawPlayFrame(a, rail, pieces, c.frames);
        SdlTestAccess::PresentUnpaced(backend);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const double cpu = ProcessCpuMilliseconds() - cpuStart;
        ++c.frames;
        if (f < untimedPerTurn) continue;
        c.milliseconds.push_back(ms);
        c.cpuMilliseconds.push_back(cpu);
        if (pieces > 0) c.callNanosecondsPerPiece.push_back(calls / pieces);
    }
}

double Percentile(std::vector<double> values, int percent)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() * static_cast<std::size_t>(percent) / 100];
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultRounds;
    // The allocator keeps freed memory instead of handing it back and faulting it in again.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_TOP_PAD, 64 << 20);

    Assets assets;
    SdlBackend* backend = OpenWindow(assets);
    if (!backend) {
        std::fprintf(stderr, "render_bench: no window: run under xvfb-run\n");
        return 1;
    }
    if (assets.rail == -1 || assets.background == -1) {
        std::fprintf(stderr, "render_bench: the game's artwork is missing from data/\n");
        return 1;
    }

    std::vector<Case> cases;
    Case emptyFrame;
    emptyFrame.name = "empty frame";
    emptyFrame.empty = true;
    cases.push_back(emptyFrame);
    for (const bool layered : {true, false}) {
        for (const int pieces : {0, 1000, 5000, 20000, 50000}) {
            if (!layered && pieces == 0) continue;
            Case play;
            play.name = std::to_string(pieces) + (layered ? " pieces" : " every piece");
            play.pieces = pieces;
            play.layered = layered;
            cases.push_back(play);
        }
    }
    // Cases named on the command line, and the two references, stay.
    if (argc > 2) {
        const std::vector<std::string> wanted(argv + 2, argv + argc);
        std::erase_if(cases, [&](const Case& c) {
            return c.name != "empty frame" && c.name != "0 pieces" &&
                   std::find(wanted.begin(), wanted.end(), c.name) == wanted.end();
        });
    }
    // The longest rail grows by a piece every frame it is drawn, warm-up included.
    int longest = 0;
    for (const Case& c : cases) longest = std::max(longest, c.pieces);
    const int mostPieces = longest + (rounds + 1) * framesPerTurn;
    std::vector<Vec3> rail;
    rail.reserve(static_cast<std::size_t>(mostPieces));
    for (int i = 0; i < mostPieces; ++i) rail.push_back(RailPiece(i));

    // Warm-up: every case once, untimed, so textures, shaders and memory are in place.
    for (Case& c : cases) {
        RunTurn(*backend, assets, rail, c);
        c.milliseconds.clear();
        c.cpuMilliseconds.clear();
        c.callNanosecondsPerPiece.clear();
    }
    std::mt19937 shuffle(20261215);
    std::vector<std::size_t> order(cases.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (int r = 0; r < rounds; ++r) {
        std::shuffle(order.begin(), order.end(), shuffle);
        for (const std::size_t i : order) RunTurn(*backend, assets, rail, cases[i]);
    }

    const double empty = Percentile(cases[0].milliseconds, 50);
    const double play = Percentile(cases[1].milliseconds, 50);
    std::printf("%d rounds of %d frames a case (%d timed), random order each round\n", rounds, framesPerTurn,
                framesPerTurn - untimedPerTurn);
    const double playCpu = Percentile(cases[1].cpuMilliseconds, 50);
    std::printf("%-18s %9s %9s %12s %10s %8s %10s %10s %s\n", "case", "median_ms", "p90_ms", "calls_ns/pc",
                "x 0 pieces", "x empty", "cpu_ms", "cpu x 0", "budget");
    for (const Case& c : cases) {
        const double median = Percentile(c.milliseconds, 50);
        const double cpu = Percentile(c.cpuMilliseconds, 50);
        std::printf("%-18s %9.2f %9.2f %12.1f %10.2f %8.2f %10.2f %10.2f %s\n", c.name.c_str(), median,
                    Percentile(c.milliseconds, 90), Percentile(c.callNanosecondsPerPiece, 50),
                    c.empty ? 0.0 : median / play, median / empty, cpu, c.empty ? 0.0 : cpu / playCpu,
                    median <= frameBudgetMs ? "within 16.7 ms" : "OVER");
    }
    PlatformEnd();
    PlatformUseBackend(nullptr);
    return 0;
}
