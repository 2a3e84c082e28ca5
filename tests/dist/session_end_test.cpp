// The real game ended by its session, as a desktop ends it: a closed terminal
// (SIGHUP) or an X server that goes away in the middle of play must keep the
// stage reached, as the close box does; a replay ended by a signal leaves no
// folder behind, and the folders that killed replays left are cleared by the
// next one. The game runs from the build, in a folder with a data/ link.
#include "core/GameState.h"
#include "dist/GameProcess.h"
#include "dist/X11Display.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr auto startLimit = std::chrono::seconds(90);   // software rendering on a busy machine
constexpr auto endLimit = std::chrono::seconds(60);
// From the title, Enter taken now and then reaches play within a few seconds
// (New Start, the flight, the rule picture); in play, Enter lays no rail.
constexpr auto tappingToPlay = std::chrono::seconds(12);

// An X server of the test's own, so that it can be taken away from the game.
class OwnXServer {
public:
    OwnXServer()
    {
        int channel[2];
        if (pipe(channel) != 0) return;
        server = fork();
        if (server == 0) {
            close(channel[0]);
            const std::string fd = std::to_string(channel[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(channel[1]);
        // Xvfb writes the display's number, then a line end, once it takes
        // connections; it gives up if the pipe closes before the line is whole.
        std::string number;
        char c = 0;
        while (read(channel[0], &c, 1) == 1 && c != '\n') number += c;
        close(channel[0]);
        if (!number.empty()) name = ":" + number;
    }
    ~OwnXServer() { Kill(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    const std::string& Name() const { return name; }
    void Kill()
    {
        if (server <= 0) return;
        kill(server, SIGKILL);
        waitpid(server, nullptr, 0);
        server = -1;
    }

private:
    pid_t server = -1;
    std::string name;
};

// The built game as a child process in the working folder, on display.
pid_t StartGame(const std::string& display, const std::vector<std::string>& arguments = {},
                const std::optional<std::string>& tmpdir = std::nullopt)
{
    const pid_t child = fork();
    if (child != 0) return child;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("VELORIN_DATA_DIR");
    if (tmpdir) setenv("TMPDIR", tmpdir->c_str(), 1);
    std::vector<char*> argv{const_cast<char*>("velorin")};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Its messages go to a file the test reads.
    freopen("err.txt", "w", stderr);
    execv(VELORIN_GAME, argv.data());
    _exit(127);
}

// Waits for the game's window to show the title; 0 when it did not in time.
unsigned long WaitForTheTitle(const X11Display& screen, pid_t game)
{
    const Clock::time_point end = Clock::now() + startLimit;
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const unsigned long window = screen.FindWindow("Velorin");
        int width = 0, height = 0;
        if (window && ShowsTheTitle(screen.Capture(window, width, height))) return window;
        if (waitpid(game, nullptr, WNOHANG) == game) return 0;
    }
    return 0;
}

// From the title into play: Enter now and then.
void TapIntoPlay(const X11Display& screen, unsigned long window)
{
    const Clock::time_point end = Clock::now() + tappingToPlay;
    while (Clock::now() < end) {
        screen.TypeKey(window, "Return", 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
}

struct EndCase {
    const char* name;
    bool killTheServer;   // else SIGHUP
    int status;
    const char* says;     // part of what it says on standard error
};

const EndCase endCases[] = {
    {"TerminalClosed", false, 0, ""},
    {"XServerGone", true, 1, "velorin: the connection to the display was lost; the stage reached is saved"},
};

class SessionEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(SessionEnd, InPlayKeepsTheStageReached)
{
    const EndCase& c = GetParam();
    OwnXServer server;
    ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
    // The test's own connection goes before the server does: Xlib would end the test too.
    std::optional<X11Display> screen(std::in_place, server.Name().c_str());
    ASSERT_TRUE(screen->IsOpen()) << server.Name();
    const ScopedWorkDir dir(GameDataFolder());

    const pid_t game = StartGame(server.Name());
    ASSERT_GT(game, 0);
    const unsigned long window = WaitForTheTitle(*screen, game);
    if (!window) WaitForExit(game, std::chrono::seconds(0));
    ASSERT_NE(window, 0ul) << c.name << ": the title never showed";
    TapIntoPlay(*screen, window);
    ASSERT_FALSE(fs::exists(ProgressFileName)) << c.name << ": nothing is written during play";

    if (c.killTheServer) {
        screen.reset();
        server.Kill();
    } else {
        kill(game, SIGHUP);
    }
    EXPECT_EQ(WaitForExit(game, endLimit), c.status) << c.name << ": " << ReadFileText("err.txt");
    // New Start's stage 0, written because play was created.
    EXPECT_EQ(fs::exists(ProgressFileName) ? ReadFileText(ProgressFileName) : "none", "0") << c.name;
    EXPECT_NE(ReadFileText("err.txt").find(c.says), std::string::npos) << c.name << ": " << ReadFileText("err.txt");
}

INSTANTIATE_TEST_SUITE_P(Desktop, SessionEnd, ::testing::ValuesIn(endCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A replay's folder for its progress file goes with it when a signal ends it;
// one that a replay killed outright left (its process gone) goes with the next.
TEST(SessionEndReplay, LeavesNoFolderBehind)
{
    OwnXServer server;
    ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
    const X11Display screen(server.Name().c_str());
    ASSERT_TRUE(screen.IsOpen()) << server.Name();
    const ScopedWorkDir dir(GameDataFolder());
    fs::create_directory("tmp");
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    const fs::path stale = fs::path("tmp") / ("velorin-replay-" + std::to_string(ended) + "-AbCdEf");
    fs::create_directory(stale);
    WriteFileText(stale / ProgressFileName, "512");
    WriteFileText("game.rec", "# seed: 3\n# loading: 150\n0-100000 Down\n");

    const pid_t game = StartGame(server.Name(), {"--replay", "game.rec"}, (dir.Path() / "tmp").string());
    ASSERT_GT(game, 0);
    std::optional<fs::path> own;
    const Clock::time_point end = Clock::now() + startLimit;
    while (!own && Clock::now() < end && screen.FindWindow("Velorin") == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (const fs::directory_entry& entry : fs::directory_iterator("tmp")) own = entry.path();
    ASSERT_TRUE(own) << "the replay made no folder";
    EXPECT_NE(*own, stale) << "the stale folder is gone once the replay runs";
    kill(game, SIGHUP);
    EXPECT_EQ(WaitForExit(game, endLimit), 0) << ReadFileText("err.txt");
    EXPECT_TRUE(fs::is_empty("tmp")) << "left: " << fs::directory_iterator("tmp")->path();
}

}  // namespace
