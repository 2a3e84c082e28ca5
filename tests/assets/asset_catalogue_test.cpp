// The asset catalogue: fixed tables in a fixed order, -1 for what is missing,
// and the lists always complete.
#include "core/AssetIndices.h"
#include "core/GameState.h"
#include "assets/LoadingScene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Runs the LoadingScene constructor and the static LoadMusic against a headless backend, then
// checks the handles they leave in the global Game tables. The constructor fills images, digits,
// models, effects and backgrounds, while the music list stays empty until LoadMusic is called. The
// fixture enters its data folder before a test body starts, so a scene built there finds the
// prepared files. The last test works without this fixture because it needs an empty folder, and
// so it installs and removes its own backend and resets Game itself.
class AssetCatalogue : public HeadlessTest {
protected:
    ScopedWorkDir dir{FixtureDataFolder()};
};

TEST_F(AssetCatalogue, FillsEveryTableWithMinusOneForWhatIsMissing)
{
    LoadingScene loading;
    for (const int image : Game.Images) EXPECT_NE(image, -1);
    for (const int digit : Game.DigitImages) EXPECT_NE(digit, -1);
    EXPECT_NE(Game.Models[playerModel], -1);
    EXPECT_EQ(Game.Models[goalModel], -1) << "Goal.mqo of the fixture is not a model";
    EXPECT_NE(Game.Models[railModel], -1);
    for (const int effect : Game.Effects) EXPECT_NE(effect, -1);

    // ASSERT ends the test here if the size is wrong, so the loop below never indexes past a short
    // list.
    ASSERT_EQ(Game.Backgrounds.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        const bool missing = i == 4 || i == 8;   // 5.jpg is absent, 9.jpg does not decode
        // Comparing two booleans checks both directions: a missing file must give -1, and a
        // present one must not.
        EXPECT_EQ(Game.Backgrounds[i] == -1, missing) << "background " << i + 1;
    }
    EXPECT_TRUE(Game.MusicTracks.empty()) << "music is the loading screen's work";
}

TEST_F(AssetCatalogue, ImagesAreLoadedInTableOrder)
{
    LoadingScene loading;
    const std::string names[] = {"Logo.png", "Title.png", "Rule.png", "NewStart.png", "Continued.png",
                                 "Staff.png", "Clear.jpg", "FreePlay.png", "TitleBack.png"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(loading.imageNames[i], names[i]);
        if (i > 0) {
            // Load order is read from the handles, which relies on the backend numbering them
            // upwards as it loads.
            EXPECT_GT(Game.Images[i], Game.Images[i - 1]) << names[i];
        }
    }
    EXPECT_EQ(loading.modelNames[3], "Rail.mqo");
    EXPECT_EQ(loading.effectNames[2], "Hit.wav");
}

TEST_F(AssetCatalogue, DigitsAreTheTenCellsOfNumPngLeftToRight)
{
    LoadingScene loading;
    for (int digit = 0; digit < 10; ++digit) {
        int height = 0;
        // The width is the return value and the height comes back through the pointer.
        EXPECT_EQ(backend->ImageSize(Game.DigitImages[digit], &height), 100);
        EXPECT_EQ(height, 150);
        if (digit > 0) {
            EXPECT_EQ(Game.DigitImages[digit], Game.DigitImages[digit - 1] + 1);
        }
    }
}

TEST_F(AssetCatalogue, RailModelsFirstFrameIsAdditive)
{
    LoadingScene loading;
    ASSERT_EQ(backend->ModelFrameCount(Game.Models[railModel]), 2);
    EXPECT_EQ(backend->ModelFrameBlendOf(Game.Models[railModel], 0), ModelBlend::Additive);
    EXPECT_EQ(backend->ModelFrameBlendOf(Game.Models[railModel], 1), ModelBlend::None);
}

TEST_F(AssetCatalogue, MusicListAlwaysHoldsFourEntries)
{
    LoadingScene::LoadMusic();
    ASSERT_EQ(Game.MusicTracks.size(), 4u);
    EXPECT_NE(Game.MusicTracks[0], -1);
    EXPECT_NE(Game.MusicTracks[1], -1);
    EXPECT_EQ(Game.MusicTracks[2], -1) << "Sound/3.mp3 is missing from the fixture";
    EXPECT_NE(Game.MusicTracks[3], -1);
}

TEST_F(AssetCatalogue, RandomPicksReachEveryBackgroundTheLastOneIncluded)
{
    LoadingScene loading;
    std::vector<int> seen(Game.Backgrounds.size());
    // Missing one of nine entries in 500 even draws has a chance of about (8/9)^500, practically
    // zero. at() throws if a pick goes beyond index 8.
    for (int draw = 0; draw < 500; ++draw)
        ++seen.at(RandomInclusive(static_cast<int>(Game.Backgrounds.size()) - 1));
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_GT(seen[i], 0) << "entry " << i;
}

TEST(AssetCatalogueWithoutData, EveryEntryIsMinusOneAndTheListsStayComplete)
{
    Game.Reset();
    auto* backend = new HeadlessBackend(1);
    PlatformUseBackend(std::unique_ptr<PlatformBackend>(backend));
    {
        // The inner block destroys the scene and leaves the folder while the backend is still
        // installed.
        ScopedWorkDir empty;
        LoadingScene loading;
        LoadingScene::LoadMusic();
        for (const int image : Game.Images) EXPECT_EQ(image, -1);
        for (const int digit : Game.DigitImages) EXPECT_EQ(digit, -1);
        for (const int model : Game.Models) EXPECT_EQ(model, -1);
        // Comparing whole vectors checks length and values together.
        EXPECT_EQ(Game.Backgrounds, std::vector<int>(9, -1));
        EXPECT_EQ(Game.MusicTracks, std::vector<int>(4, -1));
    }
    PlatformUseBackend(nullptr);
    Game.Reset();
}

}  // namespace
