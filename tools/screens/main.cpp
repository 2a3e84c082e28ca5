// velorin-screens FOLDER: plays every screen of the game in the real window
// and saves a picture of each into FOLDER (see ScreenDirector). It runs in a
// scratch directory, so the player's own progress file is never touched.
#include "core/GameState.h"
#include "core/ProgressFile.h"
#include "app/ProgramEntry.h"
#include "platform/sdl/SdlBackend.h"
#include "play/StageTable.h"
#include "tools/screens/CaptureBackend.h"
#include "tools/screens/ScreenDirector.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velorin-screens FOLDER (run from the folder that holds data/)\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path output = fs::absolute(argv[1]);
    const fs::path data = fs::absolute("data");
    if (!fs::is_directory(data)) {
        std::fprintf(stderr, "velorin-screens: no data folder in the working directory\n");
        return 2;
    }
    fs::create_directories(output);
    const fs::path scratch = fs::temp_directory_path() / "velorin-screens";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::create_directory_symlink(data, scratch / "data");
    fs::current_path(scratch);
    std::ofstream(ProgressFileName, std::ios::binary) << ProgressOfStage(stageCount - 1);   // the last stage

    auto* backend = new CaptureBackend(std::make_unique<SdlBackend>());
    PlatformUseBackend(std::unique_ptr<PlatformBackend>(backend));
    ScreenDirector director(*backend, output.string());
    RunProgram([&] { return director.AfterFrame(); });
    const bool finished = Game.ExitNow && !backend->CaptureFailed();
    PlatformUseBackend(nullptr);

    fs::current_path(output);
    fs::remove_all(scratch);
    if (!finished) std::fprintf(stderr, "velorin-screens: the run did not reach the end\n");
    return finished ? 0 : 1;
}
