// The game installed from its .deb, started from an unrelated folder in a
// real window, as a player would start it: it finds its data beside the
// program, shows the title, quits with Esc and leaves its save in
// $XDG_DATA_HOME/velorin/, not in the folder it was started from.
#include "dist/DistSupport.h"
#include "dist/GameProcess.h"
#include "dist/X11Display.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr auto startLimit = std::chrono::seconds(90);   // software rendering on a busy machine
constexpr auto quitLimit = std::chrono::seconds(90);

// The installed game as a child process, in folder, with a private data home.
pid_t StartGame(const fs::path& game, const fs::path& folder, const fs::path& dataHome)
{
    const pid_t child = fork();
    if (child != 0) return child;
    if (chdir(folder.c_str()) != 0) _exit(127);
    unsetenv("VELORIN_DATA_DIR");
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    setenv("HOME", (folder / "home").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl(game.c_str(), "velorin", static_cast<char*>(nullptr));
    _exit(127);
}

TEST(InstalledGame, StartsFromAnotherFolderShowsTheTitleAndSavesInTheDataHome)
{
    const fs::path game = ScratchRoot() / "usr" / "bin" / "velorin";
    ASSERT_TRUE(fs::is_regular_file(game)) << game;
    X11Display screen;
    ASSERT_TRUE(screen.IsOpen()) << "no X display: run under xvfb-run";

    const ScopedWorkDir elsewhere;   // no data/ here, and not the game's folder
    const fs::path dataHome = elsewhere.Path() / "xdg";
    const pid_t child = StartGame(game, elsewhere.Path(), dataHome);
    ASSERT_GT(child, 0);

    unsigned long window = 0;
    bool titleShown = false;
    const Clock::time_point end = Clock::now() + startLimit;
    while (!titleShown && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (!window) window = screen.FindWindow("Velorin");
        int width = 0, height = 0;
        if (window) titleShown = ShowsTheTitle(screen.Capture(window, width, height));
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) FAIL() << "the game ended early, status " << status;
    }
    if (!titleShown) WaitForExit(child, std::chrono::seconds(0));
    ASSERT_NE(window, 0ul) << "no window titled Velorin";
    ASSERT_TRUE(titleShown) << "the title never filled the window";

    screen.TypeKey(window, "Escape", 300);
    EXPECT_EQ(WaitForExit(child, quitLimit), 0) << "Esc at the title closes the game";
    EXPECT_EQ(ReadFileText(dataHome / "velorin" / "StageData.dat"), "0");
    EXPECT_FALSE(fs::exists(elsewhere.Path() / "StageData.dat"));
}

}  // namespace
