// The Windows game as a player gets it: the zip unpacked alone into a folder
// of its own, velorin.exe started under Wine in a real window from another
// folder. It shows the title, quits with Esc and leaves its save in
// %APPDATA%\Velorin, also when that folder's name is not ASCII, and when the
// session ends in play; --version prints to the console it was started from.
#include "dist/GameProcess.h"
#include "dist/X11Display.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr auto startLimit = std::chrono::seconds(120);   // Wine and software rendering on a busy machine
constexpr auto quitLimit = std::chrono::seconds(60);

const fs::path windowsBuild = VELORIN_WINDOWS_DIR;
const fs::path wineRun = VELORIN_SOURCE_DIR "/tools/windows/wine-run";

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The zip unpacked into a scratch folder: its Velorin/ folder.
fs::path Unpack(const fs::path& into)
{
    const fs::path zip = windowsBuild / ("Velorin-" VELORIN_VERSION "-windows-x64.zip");
    const std::string command = "cd '" + into.string() + "' && '" VELORIN_CMAKE "' -E tar xf '" + zip.string() + "'";
    if (!fs::is_regular_file(zip) || std::system(command.c_str()) != 0) return {};
    return into / "Velorin";
}

// velorin.exe under Wine, started in folder; appData, when given, is %APPDATA%.
pid_t StartGame(const fs::path& game, const fs::path& folder, const std::string& appData)
{
    const pid_t child = fork();
    if (child != 0) return child;
    if (chdir(folder.c_str()) != 0) _exit(127);
    // Wine reads the environment and paths in the locale's character set.
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (appData.empty()) execl(wineRun.c_str(), "wine-run", game.c_str(), static_cast<char*>(nullptr));
    // Wine sets %APPDATA% itself from the prefix's profile: only a Windows
    // command line can set it otherwise. Wine's Z: drive is the Linux root.
    std::string windowsGame = "Z:" + game.string();
    std::replace(windowsGame.begin(), windowsGame.end(), '/', '\\');
    // No quotes: Wine would escape them on cmd's command line (the game's path has no spaces).
    const std::string command = "set APPDATA=" + appData + "&& " + windowsGame;
    execl(wineRun.c_str(), "wine-run", "cmd", "/c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

// Where Wine keeps the user's roaming application data in the tests' prefix.
fs::path PrefixAppData()
{
    const char* prefix = std::getenv("VELORIN_WINE_PREFIX");   // as tools/windows/wine-run takes it
    const fs::path users = (prefix ? fs::path(prefix) : windowsBuild / "wine") / "drive_c" / "users";
    std::error_code error;
    for (const fs::directory_entry& user : fs::directory_iterator(users, error))
        if (user.path().filename() != "Public" && fs::is_directory(user.path() / "AppData" / "Roaming"))
            return user.path() / "AppData" / "Roaming";
    return {};
}

// Waits for the game's title to fill its window: the window, or 0 with a failure recorded.
unsigned long WaitForTheTitle(const X11Display& screen, pid_t child)
{
    unsigned long window = 0;
    bool titleShown = false;
    const Clock::time_point end = Clock::now() + startLimit;
    while (!titleShown && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (!window) window = screen.FindWindow("Velorin");
        int width = 0, height = 0;
        if (window) titleShown = ShowsTheTitle(screen.Capture(window, width, height));
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            ADD_FAILURE() << "the game ended early, status " << status;
            return 0;
        }
    }
    if (!titleShown) {
        WaitForExit(child, std::chrono::seconds(0));
        ADD_FAILURE() << (window ? "the title never filled the window" : "no window titled Velorin");
        return 0;
    }
    return window;
}

// Starts the game, waits for the title to fill its window, presses Esc and
// waits for the game to end; the exit status, or -1 with a failure recorded.
int PlayTitleAndQuit(const fs::path& game, const fs::path& folder, const std::string& appData)
{
    X11Display screen;
    if (!screen.IsOpen()) {
        ADD_FAILURE() << "no X display: run under xvfb-run";
        return -1;
    }
    const pid_t child = StartGame(game, folder, appData);
    const unsigned long window = WaitForTheTitle(screen, child);
    if (!window) return -1;
    screen.TypeKey(window, "Escape", 300);
    return WaitForExit(child, quitLimit);
}

class WindowsGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = Unpack(unpacked.Path());
        ASSERT_TRUE(fs::is_regular_file(game / "velorin.exe")) << "no zip in " << windowsBuild << " (windows.build)";
    }

    const ScopedWorkDir unpacked;
    const ScopedWorkDir elsewhere;   // no data/ here, and not the game's folder
    fs::path game;
};

TEST_F(WindowsGame, ShowsTheTitleAndSavesInTheAppDataFolder)
{
    const fs::path appData = PrefixAppData();
    ASSERT_FALSE(appData.empty()) << "the Wine prefix has no user folder";
    fs::remove_all(appData / "Velorin");
    EXPECT_EQ(PlayTitleAndQuit(game / "velorin.exe", elsewhere.Path(), ""), 0) << "Esc at the title closes the game";
    EXPECT_EQ(ReadText(appData / "Velorin" / "StageData.dat"), "0");
    EXPECT_FALSE(fs::exists(elsewhere.Path() / "StageData.dat"));
    EXPECT_FALSE(fs::exists(game / "StageData.dat"));
}

TEST_F(WindowsGame, SavesIntoAFolderWhoseNameIsNotAscii)
{
    const fs::path appData = elsewhere.Path() / "Jürgen 日本";
    fs::create_directories(appData);
    std::string windowsAppData = "Z:" + appData.string();
    std::replace(windowsAppData.begin(), windowsAppData.end(), '/', '\\');
    EXPECT_EQ(PlayTitleAndQuit(game / "velorin.exe", elsewhere.Path(), windowsAppData), 0);
    EXPECT_EQ(ReadText(appData / "Velorin" / "StageData.dat"), "0");
}

TEST_F(WindowsGame, PrintsItsVersion)
{
    const std::string command = "LC_ALL=C.UTF-8 '" + wineRun.string() + "' '" + (game / "velorin.exe").string() +
                                "' --version";
    FILE* output = popen(command.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, output)) text += buffer;
    EXPECT_EQ(pclose(output), 0);
    // A Windows console's line ends with CR LF.
    EXPECT_EQ(text, "Velorin " VELORIN_VERSION "\r\n");
}

// The session ending in play (log-off, shutdown: Wine's wineboot --end-session
// sends the window WM_QUERYENDSESSION and WM_ENDSESSION, then ends the
// process) keeps the stage reached, as SIGTERM or the display's loss does on Linux.
TEST_F(WindowsGame, SavesWhenTheSessionEnds)
{
    const fs::path appData = PrefixAppData();
    ASSERT_FALSE(appData.empty()) << "the Wine prefix has no user folder";
    fs::remove_all(appData / "Velorin");
    X11Display screen;
    ASSERT_TRUE(screen.IsOpen()) << "no X display: run under xvfb-run";
    const pid_t child = StartGame(game / "velorin.exe", elsewhere.Path(), "");
    const unsigned long window = WaitForTheTitle(screen, child);
    ASSERT_NE(window, 0ul);
    // From the title into play: Enter now and then.
    const Clock::time_point end = Clock::now() + std::chrono::seconds(12);
    while (Clock::now() < end) {
        screen.TypeKey(window, "Return", 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    EXPECT_FALSE(fs::exists(appData / "Velorin" / "StageData.dat")) << "nothing is written during play";
    const std::string command = "'" + wineRun.string() + "' wineboot --end-session";
    EXPECT_EQ(std::system(command.c_str()), 0);
    WaitForExit(child, quitLimit);   // Wine ends the process itself once the messages are answered
    EXPECT_EQ(ReadText(appData / "Velorin" / "StageData.dat"), "0") << "New Start's stage 0, as play was created";
}

}  // namespace
