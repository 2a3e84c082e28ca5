// How the real game starts its scenes in the real window: the time loading
// takes, the memory the game holds at the title, and the first frames of the
// title and of play against their later frames (a first frame that waits for
// a font or a shader shows as a hitch).
//
// Runs the game itself (App, every scene) on the SDL backend from the
// repository root, where data/ is. The loading screen runs as in the game;
// from the title on, frames are shown without waiting for the 1/60 s tick
// (the swap waits for the renderer), so a frame's time is its whole cost.
// The bench moves the game on by itself: after some title frames it starts the
// rule screen (createIntroScene), after some of those, play (createPlayScene), as confirming
// would. Prints each run, then the medians over the runs of the first
// frame against the later ones. Needs a display: run under xvfb-run.
// Usage: scene_start_bench [runs]
#include "app/App.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "platform/PlatformBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlTestAccess.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int titleFrames = 120;
constexpr int introFrames = 10;
constexpr int playFrames = 120;
constexpr int laterFrom = 30;   // "later" frames: from this frame of the scene on

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            double kilobytes = 0.0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
    return 0.0;
}

double Median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct SceneFrames {
    std::vector<double> milliseconds;   // in the order shown
    double First() const { return milliseconds.empty() ? 0.0 : milliseconds.front(); }
    double Later() const
    {
        if (milliseconds.size() <= laterFrom) return 0.0;
        return Median(std::vector<double>(milliseconds.begin() + laterFrom, milliseconds.end()));
    }
};

struct Run {
    double constructMs = 0.0;   // App: pictures, models, effects
    double loadingMs = 0.0;     // the loading scene: music and the logo's fade
    double residentMb = 0.0;    // at the title's last frame
    SceneFrames title, play;
};

// One frame of the game as its main loop runs it, shown at once.
double Frame(App& app, SdlBackend& backend)
{
    const auto start = Clock::now();
    PumpMessages();
    ClearDrawTarget();
    app.Tick();
    SdlTestAccess::PresentUnpaced(backend);
    return Milliseconds(start, Clock::now());
}

Run RunGame()
{
    Run run;
    auto created = std::make_unique<SdlBackend>();
    SdlBackend* backend = created.get();
    PlatformUseBackend(std::move(created));
    Game.Reset();
    SetWindowedMode(1);
    SetScreenMode(1280, 720, 16, 60);
    EnableThreadSafeGraphics(1);
    if (PlatformInit() != 0) {
        std::fprintf(stderr, "scene_start_bench: no window: run under xvfb-run\n");
        std::exit(1);
    }
    SetLighting(1);
    SetDepthTest(1);
    SetDepthWrite(1);
    SetDrawTargetBack();
    SetLightDirection({0.0f, 0.0f, 1.0f});

    const auto constructStart = Clock::now();
    App* app = new App();
    run.constructMs = Milliseconds(constructStart, Clock::now());
    // The loading state is the whole loading screen in one call.
    const auto loadingStart = Clock::now();
    ClearDrawTarget();
    app->Tick();
    PresentFrame();
    run.loadingMs = Milliseconds(loadingStart, Clock::now());

    Frame(*app, *backend);   // the title is created: nothing is drawn
    for (int i = 0; i < titleFrames && Game.SceneState == titleScene; ++i) run.title.milliseconds.push_back(Frame(*app, *backend));
    run.residentMb = ResidentMegabytes();
    Game.SceneState = createIntroScene;
    for (int i = 0; i < introFrames; ++i) Frame(*app, *backend);
    Game.SceneState = createPlayScene;
    Frame(*app, *backend);   // creating play
    Frame(*app, *backend);   // the stage build draws nothing
    for (int i = 0; i < playFrames && Game.SceneState == playScene; ++i) run.play.milliseconds.push_back(Frame(*app, *backend));

    delete app;
    PlatformEnd();
    PlatformUseBackend(nullptr);
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (chdir(VELORIN_SOURCE_DIR) != 0) return 1;
    std::printf("%-4s %12s %12s %10s %12s %12s %8s %12s %12s %8s\n", "run", "construct_ms", "loading_ms", "rss_MB",
                "title_first", "title_later", "ratio", "play_first", "play_later", "ratio");
    std::vector<double> titleRatios, playRatios;
    for (int r = 1; r <= runs; ++r) {
        const Run run = RunGame();
        titleRatios.push_back(run.title.First() / run.title.Later());
        playRatios.push_back(run.play.First() / run.play.Later());
        std::printf("%-4d %12.1f %12.1f %10.1f %12.2f %12.2f %8.2f %12.2f %12.2f %8.2f\n", r, run.constructMs,
                    run.loadingMs, run.residentMb, run.title.First(), run.title.Later(),
                    run.title.First() / run.title.Later(), run.play.First(), run.play.Later(),
                    run.play.First() / run.play.Later());
    }
    // One frame is easily caught by another process on a busy machine: the median over runs tells.
    std::printf("median over %d runs: first frame / later frames: title %.2f, play %.2f\n", runs,
                Median(titleRatios), Median(playRatios));
    return 0;
}
