// A fixture for the play tests: a fresh shared record and a headless backend
// per test, and, on request, asset tables filled from the small files in
// tests/fixtures/play (one triangle model for all four models, one tiny
// picture per digit and background, a half-second sound for every effect and
// track), so that draws and sounds are recorded.
#pragma once

#include "core/AssetIndices.h"
#include "core/GameState.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class PlayFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Game.Reset();
        backend = new HeadlessBackend(1);
        PlatformUseBackend(std::unique_ptr<PlatformBackend>(backend));
    }

    void TearDown() override
    {
        Game.Reset();
        PlatformUseBackend(nullptr);
    }

    static std::string Fixture(const char* name)
    {
        return std::string(VELORIN_SOURCE_DIR) + "/tests/fixtures/play/" + name;
    }

    // Every table entry gets its own handle, so a recorded call tells which one it was.
    void LoadAssets()
    {
        for (int& model : Game.Models) model = LoadModelFile(Fixture("Triangle.mqo"));
        for (int& digit : Game.DigitImages) digit = LoadImageFile(Fixture("Picture.png"));
        for (int& effect : Game.Effects) effect = LoadSoundFile(Fixture("HalfSecond.wav"), 3);
        Game.Backgrounds.clear();
        for (int i = 0; i < 9; ++i) Game.Backgrounds.push_back(LoadImageFile(Fixture("Picture.png")));
        Game.MusicTracks.clear();
        for (int i = 0; i < 4; ++i) Game.MusicTracks.push_back(LoadSoundFile(Fixture("HalfSecond.wav"), 3));
    }

    // Model draws are recorded only for models that loaded.
    static bool ModelsLoaded() { return Game.Models[playerModel] != -1; }

    // Ends the frame: what was recorded becomes LastFrame and the clock moves on.
    void Present() { backend->PresentFrame(); }

    void HoldKeys(std::initializer_list<int> keys)
    {
        InputState input;
        for (const int key : keys) input.keys.set(static_cast<std::size_t>(key));
        backend->SetInput(input);
    }

    HeadlessBackend* backend = nullptr;
};
