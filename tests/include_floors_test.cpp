// The floors of the house: platform, then core, then the scene folders
// (assets, play, title, afterplay), then app. No folder includes one above it:
// every #include of a checked folder's sources names one of the folders its
// floor may see, game code includes nothing but platform/platform.h and the
// standard library, the GL renderer (platform/gl/) nothing of SDL, and the
// browser backend (platform/web/) nothing of SDL or of the window's backend.
// What differs between systems (the posix/ and windows/ sides of a folder)
// sees its own folder and the root's headers, never the other side, and the
// portable root sees neither side. app/, the top floor, is not checked. The
// stage editor's C++ side (editor/) stands on the top floor beside app/: it
// may see every folder of the game (app/ included) but not tools/ or tests/,
// and, built for the page alone, nothing of SDL.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    bool quoted;       // "..." rather than <...>
    std::string path;
};

// The include a source line names, if it is an #include line.
std::optional<Include> IncludeOf(const std::string& line)
{
    static const std::regex pattern(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::smatch match;
    if (!std::regex_search(line, match, pattern)) return std::nullopt;
    return Include{match[1] == "\"", match[2]};
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Which <...> includes a folder may use.
enum class Libraries {
    StandardOnly,   // the standard library's alone: no '/', no ".h"
    NoSdl,          // anything but SDL
    Any,
};

// What one folder's sources may include with quotes: these folders (a prefix
// ending in '/'), the headers directly in a folder (a prefix ending in "/*")
// or these headers; and which libraries.
struct Floor {
    const char* folder;
    std::vector<std::string> allowed;
    Libraries libraries;
};

const std::string platformHeader = "platform/platform.h";
// The editor's sources: every folder of the game, and the version header the build writes.
const std::vector<std::string> editorSees = {"editor/", "app/", "afterplay/", "title/", "play/",
                                             "assets/", "core/", "platform/", "GameVersion.h"};

const Floor floors[] = {
    {"core", {"core/", platformHeader}, Libraries::StandardOnly},
    {"assets", {"assets/", "core/", platformHeader}, Libraries::StandardOnly},
    {"play", {"play/", "assets/", "core/", platformHeader}, Libraries::StandardOnly},
    {"title", {"title/", "play/", "assets/", "core/", platformHeader}, Libraries::StandardOnly},
    {"afterplay", {"afterplay/", "play/", "assets/", "core/", platformHeader}, Libraries::StandardOnly},
    // The portable root: its own headers alone.
    {"platform", {"platform/*"}, Libraries::Any},
    {"platform/posix", {"platform/posix/", "platform/*"}, Libraries::NoSdl},
    {"platform/windows", {"platform/windows/", "platform/*"}, Libraries::NoSdl},
    // A record is an input script with a header: the replay reads and writes the simulator's scripts.
    {"platform/replay", {"platform/replay/", "platform/*", "platform/headless/InputScript.h",
                         "platform/headless/InputState.h", "platform/headless/QuotedToken.h"}, Libraries::NoSdl},
    {"platform/replay/posix", {"platform/replay/", "platform/*"}, Libraries::NoSdl},
    {"platform/replay/windows", {"platform/replay/", "platform/*", "platform/windows/"}, Libraries::NoSdl},
    {"platform/sdl/posix", {"platform/sdl/", "platform/*"}, Libraries::Any},
    {"platform/sdl/windows", {"platform/sdl/", "platform/*", "platform/windows/"}, Libraries::Any},
    {"platform/gl/windows", {"platform/gl/", "platform/*"}, Libraries::NoSdl},
    {"platform/gl", {"platform/gl/", "platform/mqo/", platformHeader}, Libraries::NoSdl},
    {"platform/headless", {"platform/"}, Libraries::Any},
    // The model reader reads its files through the shared, bounded file reader.
    {"platform/mqo", {"platform/mqo/", platformHeader, "platform/AssetFile.h", "platform/AssetLimits.h"},
     Libraries::Any},
    {"platform/sdl", {"platform/"}, Libraries::Any},
    // The page reads the simulator's input scripts when a test drives it.
    {"platform/web", {"platform/web/", "platform/*", "platform/gl/", "platform/mqo/", "platform/headless/InputScript.h"},
     Libraries::NoSdl},
    {"editor", editorSees, Libraries::NoSdl},
    {"editor/patterns", editorSees, Libraries::NoSdl},
};

bool Allowed(const Floor& floor, const Include& include)
{
    if (!include.quoted) {
        switch (floor.libraries) {
        case Libraries::StandardOnly:
            return include.path.find('/') == std::string::npos && !include.path.ends_with(".h");
        case Libraries::NoSdl: return !StartsWith(include.path, "SDL");
        case Libraries::Any: return true;
        }
    }
    for (const std::string& allowed : floor.allowed) {
        if (allowed.ends_with("/*")) {
            const std::string folder = allowed.substr(0, allowed.size() - 1);
            if (StartsWith(include.path, folder) && include.path.find('/', folder.size()) == std::string::npos)
                return true;
        } else if (allowed.ends_with('/') ? StartsWith(include.path, allowed) : include.path == allowed) {
            return true;
        }
    }
    return false;
}

std::vector<fs::path> SourcesOf(const fs::path& folder)
{
    std::vector<fs::path> sources;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const fs::path extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) sources.push_back(entry.path());
    }
    return sources;
}

// "file:line: include" for every include of the folder's sources its floor may not see.
std::vector<std::string> Violations(const Floor& floor)
{
    std::vector<std::string> found;
    for (const fs::path& source : SourcesOf(fs::path(VELORIN_SOURCE_DIR) / floor.folder)) {
        std::ifstream in(source);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::optional<Include> include = IncludeOf(line);
            if (include && !Allowed(floor, *include)) {
                found.push_back(source.filename().string() + ":" + std::to_string(number) + ": " + include->path);
            }
        }
    }
    return found;
}

class IncludeFloors : public ::testing::TestWithParam<Floor> {};

TEST_P(IncludeFloors, NoFolderIncludesOneAboveIt)
{
    const Floor& floor = GetParam();
    ASSERT_FALSE(SourcesOf(fs::path(VELORIN_SOURCE_DIR) / floor.folder).empty()) << floor.folder << " holds no sources";
    for (const std::string& violation : Violations(floor)) ADD_FAILURE() << floor.folder << "/" << violation;
}

INSTANTIATE_TEST_SUITE_P(Tree, IncludeFloors, ::testing::ValuesIn(floors),
                         [](const ::testing::TestParamInfo<Floor>& info) {
                             std::string name = info.param.folder;
                             for (char& c : name) {
                                 if (c == '/') c = '_';
                             }
                             return name;
                         });

// The checker itself: what counts as an include, and what a floor lets through.
struct LineCase {
    const char* line;
    bool isInclude;
    bool allowedInPlay;
};

const LineCase lineCases[] = {
    {"#include \"core/GameState.h\"", true, true},
    {"  #  include \"play/CGoal.h\"", true, true},
    {"#include \"afterplay/FreePlayScene.h\"", true, false},
    {"#include \"app/App.h\"", true, false},
    {"#include \"platform/sdl/SdlBackend.h\"", true, false},
    {"#include \"platform/platform.h\"", true, true},
    {"#include <vector>", true, true},
    {"#include <SDL.h>", true, false},
    {"#include <GL/gl.h>", true, false},
    {"// #include \"app/App.h\" is a comment", false, true},
    {"int include = 1;", false, true},
};

const Floor& FloorOf(const std::string& folder)
{
    return *std::find_if(std::begin(floors), std::end(floors), [&](const Floor& f) { return f.folder == folder; });
}

TEST(IncludeFloorsChecker, ReadsIncludeLinesAndAppliesTheFloor)
{
    const Floor& play = FloorOf("play");
    for (const LineCase& c : lineCases) {
        const std::optional<Include> include = IncludeOf(c.line);
        EXPECT_EQ(include.has_value(), c.isInclude) << c.line;
        if (include) {
            EXPECT_EQ(Allowed(play, *include), c.allowedInPlay) << c.line;
        }
    }
}

TEST(IncludeFloorsChecker, TheRendererTakesGlButNoSdl)
{
    const Floor& gl = FloorOf("platform/gl");
    EXPECT_TRUE(Allowed(gl, Include{false, "GLES3/gl3.h"}));
    EXPECT_TRUE(Allowed(gl, Include{true, "platform/mqo/MqoModel.h"}));
    EXPECT_FALSE(Allowed(gl, Include{false, "SDL.h"}));
    EXPECT_FALSE(Allowed(gl, Include{false, "SDL_image.h"}));
    EXPECT_FALSE(Allowed(gl, Include{true, "platform/sdl/GameWindow.h"}));
}

TEST(IncludeFloorsChecker, TheBrowserBackendTakesTheSharedPlatformButNotTheWindows)
{
    const Floor& web = FloorOf("platform/web");
    EXPECT_TRUE(Allowed(web, Include{true, "platform/PadInput.h"}));
    EXPECT_TRUE(Allowed(web, Include{true, "platform/gl/GlRenderer.h"}));
    EXPECT_TRUE(Allowed(web, Include{false, "emscripten/html5.h"}));
    EXPECT_FALSE(Allowed(web, Include{true, "platform/sdl/InputReader.h"}));
    EXPECT_FALSE(Allowed(web, Include{true, "platform/headless/HeadlessBackend.h"}));
    EXPECT_FALSE(Allowed(web, Include{true, "core/GameState.h"}));
    EXPECT_FALSE(Allowed(web, Include{false, "SDL.h"}));
}

}  // namespace
