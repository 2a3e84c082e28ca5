// Shared set-up of the title, intro and loading tests: a fresh shared record,
// a headless backend, and a private working directory (for "StageData.dat"
// and data/) that is removed afterwards. Helpers drive the real App frame by
// frame as the main loop does, or write small files into the directory.
#pragma once

#include "app/App.h"
#include "core/AssetIndices.h"
#include "core/GameState.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

class TitleTestBase : public ::testing::Test {
protected:
    // Subclasses may hand in their own backend (a recording subclass).
    void UseBackend(HeadlessBackend* next)
    {
        backend = next;
        PlatformUseBackend(std::unique_ptr<PlatformBackend>(next));
    }

    void SetUp() override
    {
        Game.Reset();
        previousDirectory = std::filesystem::current_path();
        // A parameterised test's name holds a '/': one folder, not two.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        directory = std::filesystem::temp_directory_path() / ("velorin-title-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        std::filesystem::current_path(directory);
        if (!backend) UseBackend(new HeadlessBackend(7));
    }

    void TearDown() override
    {
        Game.Reset();
        PlatformUseBackend(nullptr);
        std::filesystem::current_path(previousDirectory);
        std::filesystem::remove_all(directory);
    }

    // One main-loop frame: clear, tick, present.
    static void Frame(App& app)
    {
        ClearDrawTarget();
        app.Tick();
        PresentFrame();
    }

    void Hold(const InputState& input) { backend->SetInput(input); }

    static InputState Keys(std::initializer_list<int> keys)
    {
        InputState input;
        for (const int key : keys) input.keys.set(static_cast<std::size_t>(key));
        return input;
    }

    void WriteFile(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories((directory / name).parent_path());
        std::ofstream(directory / name, std::ios::binary) << text;
    }

    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(directory / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static std::string Fixture(const std::string& name)
    {
        return std::string(VELORIN_SOURCE_DIR) + "/tests/fixtures/title/" + name;
    }

    // A data/ folder with what the loading, title and rule screens use: a small
    // picture for every image they draw, a small player model, and a
    // half-second sound for the key press and each music track.
    void InstallData()
    {
        const auto copy = [this](const std::string& fixture, const std::string& name) {
            std::filesystem::create_directories((directory / "data" / name).parent_path());
            std::filesystem::copy_file(Fixture(fixture), directory / "data" / name);
        };
        for (const char* image : {"Logo.png", "Title.png", "Rule.png", "NewStart.png", "Continued.png"})
            copy("picture.png", image);
        copy("chara.mqo", "Player.mqo");
        copy("half-second.wav", "KeyPush.mp3");
        for (int n = 1; n <= 4; ++n) copy("half-second.wav", "Sound/" + std::to_string(n) + ".mp3");
    }

    // The same assets loaded straight into the tables, for scenes driven directly.
    static void LoadTitleAssets()
    {
        for (int& image : Game.Images) image = LoadImageFile(Fixture("picture.png"));
        Game.Models[playerModel] = LoadModelFile(Fixture("chara.mqo"));
        Game.Effects[keyPushEffect] = LoadSoundFile(Fixture("half-second.wav"), 3);
        Game.MusicTracks.clear();
        for (int n = 0; n < 4; ++n) Game.MusicTracks.push_back(LoadSoundFile(Fixture("half-second.wav"), 3));
    }

    HeadlessBackend* backend = nullptr;
    std::filesystem::path directory;
    std::filesystem::path previousDirectory;
};
