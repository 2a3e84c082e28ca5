// libFuzzer target: the progress file reader. Whatever "StageData.dat" holds,
// the file counts as found and the start stage is one of the thirty stages.
#include "core/GameState.h"
#include "core/ProgressFile.h"
#include "play/StageTable.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The reader reads from the working directory: a private one for the run,
    // in memory where the machine offers it (a file is written per input).
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    const std::filesystem::path folder = base / ("velorin-progress-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(ProgressFileName, "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);

    Game.Reset();
    ReadProgressFile(ProgressFileName, stageCount);
    if (!Game.ProgressFileFound || Game.StartStage < 0 || Game.StartStage > stageCount - 1) std::abort();
    return 0;
}
