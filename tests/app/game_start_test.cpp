// The real game started where it cannot open its window: it must say so in
// one line on standard error and end with a non-zero status, never run on
// SDL's windowless drivers unless SDL_VIDEODRIVER asks for one.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

namespace {

struct StartCase {
    const char* name;
    const char* environment;   // for env(1): what to unset and set
    const char* message;       // how the one line starts
};

class GameStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(GameStart, WithoutADisplayEndsAtOnceWithOneLine)
{
    const StartCase& c = GetParam();
    ScopedWorkDir dir(GameDataFolder());
    // A runtime folder of its own keeps the Wayland library from a complaint of its own.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=") +
                                dir.Path().string() + " " + c.environment + " timeout 60 \"" + VELORIN_GAME +
                                "\" >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.name;
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.name << " (124 would mean it ran on, invisibly)";
    const std::string err = ReadFileText("err.txt");
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << c.name << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
    EXPECT_FALSE(std::filesystem::exists(ProgressFileName)) << c.name;
}

const StartCase startCases[] = {
    {"NoDriverAsked", "", "velorin: no display to open the window on"},
    {"X11Asked", "SDL_VIDEODRIVER=x11", "velorin: no display to open the window on: "},
};

INSTANTIATE_TEST_SUITE_P(Platform, GameStart, ::testing::ValuesIn(startCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A display whose OpenGL stops short of 3.3 (Mesa told to offer 3.0).
TEST(GameStartOnOldOpenGl, EndsAtOnceWithOneLine)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    ScopedWorkDir dir(GameDataFolder());
    const std::string command = std::string("env MESA_GL_VERSION_OVERRIDE=3.0 timeout 60 \"") + VELORIN_GAME +
                                "\" >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = ReadFileText("err.txt");
    EXPECT_EQ(err.rfind("velorin: could not open a window with OpenGL 3.3: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(std::filesystem::exists(ProgressFileName));
}

}  // namespace
