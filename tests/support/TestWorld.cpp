/*
 * Gives tests a private directory to work in and a headless backend to draw on, plus small helpers
 * for files and text. ScopedWorkDir changes the working directory of the whole process, so
 * relative paths resolve inside it until its destructor goes back. HeadlessTest resets the shared
 * Game record before and after a test, and its input helpers work only between SetUp and TearDown,
 * while backend is set.
 */
#include "support/TestWorld.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

ScopedWorkDir::ScopedWorkDir(const std::string& dataFolder)
    : previous(std::filesystem::current_path())
{
    static std::atomic<int> counter{0};
    // The process id keeps test programs that run at the same time apart, the counter the
    // directories within one program.
    path = std::filesystem::temp_directory_path() /
           ("velorin-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    if (!dataFolder.empty()) LinkOrCopyFolder(dataFolder, path / "data");
    std::filesystem::current_path(path);
}

ScopedWorkDir::~ScopedWorkDir()
{
    // The error_code overloads keep the destructor from throwing. Leaving comes first, because
    // some systems refuse to remove the current directory.
    std::error_code error;
    std::filesystem::current_path(previous, error);
    std::filesystem::remove_all(path, error);
}

void LinkOrCopyFolder(const std::filesystem::path& folder, const std::filesystem::path& link)
{
    std::error_code error;
    std::filesystem::create_directory_symlink(folder, link, error);
    if (error) std::filesystem::copy(folder, link, std::filesystem::copy_options::recursive);
}

std::string FixtureDataFolder()
{
    return std::string(VELORIN_SOURCE_DIR) + "/tests/fixtures/data";
}

std::string GameDataFolder()
{
    return std::string(VELORIN_SOURCE_DIR) + "/data";
}

std::string WithoutLoaderReport(const std::string& messages)
{
    std::istringstream lines(messages);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        const bool loader = line.rfind("velorin: cannot load data/", 0) == 0 ||
                            (line.rfind("velorin: ", 0) == 0 && line.find(" files in data/ did not load: ") != std::string::npos);
        // A last line without a newline gains one here.
        if (!loader) kept += line + "\n";
    }
    return kept;
}

std::string ReadFileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFileText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}

void HeadlessTest::SetUp()
{
    Game.Reset();
    backend = new HeadlessBackend(1);
    // The unique_ptr hands over ownership; the fixture keeps a raw pointer to reach the backend.
    PlatformUseBackend(std::unique_ptr<PlatformBackend>(backend));
}

void HeadlessTest::TearDown()
{
    Game.Reset();
    PlatformUseBackend(nullptr);
    backend = nullptr;
}

void HeadlessTest::Hold(std::initializer_list<int> keys, int stickX, int stickY)
{
    InputState input;
    for (const int key : keys) input.keys.set(key);
    input.stickX = stickX;
    input.stickY = stickY;
    backend->SetInput(input);
}

void HeadlessTest::Release()
{
    backend->SetInput(InputState{});
}

std::vector<std::string> SplitWords(const std::string& text)
{
    std::istringstream words(text);
    std::vector<std::string> list;
    for (std::string word; words >> word;) list.push_back(word);
    return list;
}
