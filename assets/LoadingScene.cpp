#include "assets/LoadingScene.h"

#include "assets/AssetCatalogue.h"
#include "core/GameState.h"
#include "platform/platform.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace {

constexpr int soundPlayBuffers = 3;
constexpr int screenCentreX = 640;
constexpr int screenCentreY = 360;

// The data folder is the one the start-up's search found ("data/" unless set).
std::string DataPath(const std::string& name)
{
    return Game.DataFolder + name;
}

}  // namespace

// Loads every asset but the music, in the catalogue's fixed order. A missing
// file leaves -1 in its place; the lists always get all their entries.
LoadingScene::LoadingScene()
{
    std::copy(AssetCatalogue::Images.begin(), AssetCatalogue::Images.end(), imageNames.begin());
    std::copy(AssetCatalogue::Models.begin(), AssetCatalogue::Models.end(), modelNames.begin());
    std::copy(AssetCatalogue::Effects.begin(), AssetCatalogue::Effects.end(), effectNames.begin());

    for (std::size_t i = 0; i < imageNames.size(); ++i)
        Game.Images[i] = LoadImageFile(DataPath(imageNames[i]));

    LoadImageGrid(DataPath(AssetCatalogue::Digits), 10, 10, 1, 100, 150, Game.DigitImages.data());

    for (std::size_t i = 0; i < modelNames.size(); ++i)
        Game.Models[i] = LoadModelFile(DataPath(modelNames[i]));

    // Rail pieces brighten what lies behind them.
    ModelFrameBlend(Game.Models[3], 0, ModelBlend::Additive);

    for (int n = 1; n <= AssetCatalogue::BackgroundCount; ++n)
        Game.Backgrounds.push_back(LoadImageFile(DataPath(AssetCatalogue::Background(n))));

    for (std::size_t i = 0; i < effectNames.size(); ++i)
        Game.Effects[i] = LoadSoundFile(DataPath(effectNames[i]), soundPlayBuffers);
}

void LoadingScene::LoadMusic()
{
    for (int n = 1; n <= AssetCatalogue::MusicCount; ++n)
        Game.MusicTracks.push_back(LoadSoundFile(DataPath(AssetCatalogue::Music(n)), soundPlayBuffers));
}

// ---------------------------------------------------------------- loading screen

void LoadingScene::Run()
{
    Game.LoadingLock = new std::mutex();
    thread.handle = ThreadStart(LoaderThreadMain);

    // A second visit after a failed thread start does not load the music again.
    if (Game.LoadingInProgress) {
        LoadMusic();
        Game.LoadingInProgress = false;
    }

    if (thread.handle != 0) {
        ThreadWait(thread.handle);
        ThreadClose(thread.handle);
        thread.handle = 0;
    }

    // Read only after the wait, which orders it after the loader thread's write.
    if (Game.LogoDone) Game.SceneState = 1;

    delete Game.LoadingLock;
    Game.LoadingLock = nullptr;
}

int LoaderThreadMain()
{
    const std::lock_guard<std::mutex> hold(*Game.LoadingLock);
    while (!Game.LogoDone) {
        ClearDrawTarget();
        // The flag may be seen one frame late; the fade always takes 86 frames.
        if (!Game.LoadingInProgress) {
            Game.LogoAlpha -= LogoFadeStep;
            if (Game.LogoAlpha < 0) Game.LogoDone = true;
        }
        // The last frame, at -3, is drawn invisible: SetBlend clamps it to 0.
        SetBlend(BlendMode::Alpha, Game.LogoAlpha);
        BlitRotated(screenCentreX, screenCentreY, 1.0, 0.0, Game.Images[0], true, false);
        SetBlend(BlendMode::None, 0);
        PresentFrame();
    }
    return 0;
}
