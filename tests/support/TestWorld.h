// Test support: a fresh working directory per test, and a fixture that puts
// the game on a new headless backend with the game's start values.
#pragma once

#include "core/GameState.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A new empty directory that is the working directory while this lives.
// With a data folder given, "data" in it links to that folder.
class ScopedWorkDir {
public:
    explicit ScopedWorkDir(const std::string& dataFolder = "");
    ~ScopedWorkDir();
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path previous;
    std::filesystem::path path;
};

// Source-tree paths: the small test data folder and the game's own data.
// A link named `link` to folder; a copy of it where the system makes no
// links for the tests (Windows).
void LinkOrCopyFolder(const std::filesystem::path& folder, const std::filesystem::path& link);

std::string FixtureDataFolder();
std::string GameDataFolder();
std::string ReadFileText(const std::filesystem::path& path);
// Standard-error text without the loader's lines about files that did not load
// (the small test data set lacks some on purpose).
std::string WithoutLoaderReport(const std::string& messages);
void WriteFileText(const std::filesystem::path& path, const std::string& text);

// Every test starts from the game's start values on a fresh headless backend.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Input held from now on; keys by scan code.
    void Hold(std::initializer_list<int> keys, int stickX = 0, int stickY = 0);
    void Release();

    HeadlessBackend* backend = nullptr;
};

// The words of a command line written with spaces, as a program gets its arguments.
std::vector<std::string> SplitWords(const std::string& text);
