// The game's default font on Windows, which has no fontconfig: IPAGothic as
// the game ships it (fonts\ipag.ttf beside velorin.exe), else a Japanese font
// of Windows' own, else Arial.
#include "platform/sdl/FontFinder.h"

#include "platform/ProcessEnvironment.h"

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

std::string FontFinder::JapaneseFontPath()
{
    std::vector<fs::path> candidates;
    const fs::path executable = ExecutablePath(nullptr);
    if (!executable.empty()) candidates.push_back(executable.parent_path() / "fonts" / "ipag.ttf");
    const std::string windows = EnvironmentVariable("WINDIR").value_or("C:\\Windows");
    for (const char* name : {"YuGothM.ttc", "meiryo.ttc", "msgothic.ttc", "arial.ttf"})
        candidates.push_back(PathOfUtf8(windows) / "Fonts" / name);
    std::error_code error;
    for (const fs::path& candidate : candidates)
        if (fs::is_regular_file(candidate, error)) return candidate.string();
    return {};
}
