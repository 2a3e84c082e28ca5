// velorin-flashes [--calm]: plays the game's screens in the real window (see
// FlashDirector), with calm effects off or on, reads every frame back and
// prints, screen by screen, the most general and red flashes any one second
// showed, by WCAG 2.3.1's reading (FlashCounter). It runs in a scratch
// directory, so the player's own progress file is never touched. Linux only.
#include "app/ProgramEntry.h"
#include "core/GameState.h"
#include "core/ProgressFile.h"
#include "platform/sdl/SdlBackend.h"
#include "play/StageTable.h"
#include "tools/flashes/FlashDirector.h"
#include "tools/flashes/ScreenFlashes.h"
#include "tools/screens/CaptureBackend.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

constexpr int screenWidth = 1280;
constexpr int screenHeight = 720;
constexpr int generalLimit = 3;   // WCAG 2.3.1: no more than three flashes in any one second
// The game's random generator is seeded alike every run, so the obstacles
// move the same way and the same rides crash or clear.
constexpr std::uint64_t seed = 1;

void PrintReport(const ScreenFlashes& flashes, const FlashDirector& director, bool calm)
{
    std::printf("Calm effects %s.\n", calm ? "on" : "off");
    std::printf("Flashes a second, the most in any one second (%d frames) of each screen;\n", 60);
    std::printf("field of view %d x %d of the %d x %d screen, a flash counted over a quarter of it.\n\n",
                flashes.FieldWidth(), flashes.FieldHeight(), screenWidth, screenHeight);
    std::printf("%-20s %7s %8s %5s\n", "screen", "frames", "general", "red");
    for (const ScreenFlashes::Screen& screen : flashes.Screens()) {
        std::printf("%-20s %7d %8d %5d%s\n", screen.name.c_str(), screen.frames, screen.mostGeneral, screen.mostRed,
                    screen.mostGeneral > generalLimit ? "   over the limit" : "");
    }
    const ScreenFlashes::Run run = flashes.WholeRun();
    std::printf("%-20s %7d %8d %5d   (any second, across screens; the most ends on: %s)\n", "whole run", run.frames,
                run.mostGeneral, run.mostRed, run.screenOfMost.c_str());
    std::printf("\n");
    for (const std::string& line : director.Attempts()) std::printf("%s\n", line.c_str());
    if (flashes.SkippedFrames() > 0)
        std::printf("%d frames of another size than %d x %d were not measured\n", flashes.SkippedFrames(), screenWidth,
                    screenHeight);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool calm = argc == 2 && std::string(argv[1]) == "--calm";
    if (argc > 2 || (argc == 2 && !calm)) {
        std::fprintf(stderr, "usage: velorin-flashes [--calm] (run from the folder that holds data/)\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path data = fs::absolute("data");
    if (!fs::is_directory(data)) {
        std::fprintf(stderr, "velorin-flashes: no data folder in the working directory\n");
        return 2;
    }
    const fs::path home = fs::current_path();
    // A folder of this run's own: two runs side by side (calm effects off and on) keep apart.
    const fs::path scratch = fs::temp_directory_path() / ("velorin-flashes-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::create_directory_symlink(data, scratch / "data");
    fs::current_path(scratch);
    std::ofstream(ProgressFileName, std::ios::binary) << ProgressOfStage(stageCount - 1);   // the last stage

    ScreenFlashes flashes(screenWidth, screenHeight);
    auto* backend = new CaptureBackend(std::make_unique<SdlBackend>(seed));
    backend->WatchFrames([&flashes](const FramePixels& frame) { flashes.Add(frame); });
    PlatformUseBackend(std::unique_ptr<PlatformBackend>(backend));
    FlashDirector director(*backend, flashes);
    Game.CalmEffects = calm;
    RunProgram([&] { return director.AfterFrame(); });
    const bool finished = Game.ExitNow;
    PlatformUseBackend(nullptr);

    fs::current_path(home);
    fs::remove_all(scratch);
    PrintReport(flashes, director, calm);
    if (!finished) std::fprintf(stderr, "velorin-flashes: the run did not reach the end\n");
    return finished ? 0 : 1;
}
