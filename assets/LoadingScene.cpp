#include "assets/LoadingScene.h"

#include "assets/AssetCatalogue.h"
#include "core/AssetIndices.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int soundPlayBuffers = 3;
constexpr int screenCentreX = 640;
constexpr int screenCentreY = 360;

// The data folder is the one the start-up's search found ("data/" unless set).
std::string DataPath(const std::string& name)
{
    return Game.DataFolder + name;
}

// The file name of every table entry that holds -1.
std::vector<std::string> FailedFiles(const LoadingScene& scene)
{
    std::vector<std::string> failed;
    for (std::size_t i = 0; i < scene.imageNames.size(); ++i)
        if (Game.Images[i] == -1) failed.push_back(scene.imageNames[i]);
    if (Game.DigitImages[0] == -1) failed.push_back("Num.png");
    for (std::size_t i = 0; i < scene.modelNames.size(); ++i)
        if (Game.Models[i] == -1) failed.push_back(scene.modelNames[i]);
    for (std::size_t i = 0; i < Game.Backgrounds.size(); ++i)
        if (Game.Backgrounds[i] == -1) failed.push_back("BackGraphic/" + std::to_string(i + 1) + ".jpg");
    for (std::size_t i = 0; i < scene.effectNames.size(); ++i)
        if (Game.Effects[i] == -1) failed.push_back(scene.effectNames[i]);
    for (std::size_t i = 0; i < Game.MusicTracks.size(); ++i)
        if (Game.MusicTracks[i] == -1) failed.push_back("Sound/" + std::to_string(i + 1) + ".mp3");
    return failed;
}

// Every table entry as its file turned out. A backend that fetches files
// while the logo shows (the page) hands out handles before their files arrive
// and waits here, the logo still up, until each has arrived, or failed and
// left -1; elsewhere every handle is final already and nothing waits.
void AwaitAssets()
{
    for (int& image : Game.Images) image = AwaitLoad(image);
    for (int& digit : Game.DigitImages) digit = AwaitLoad(digit);
    for (int& model : Game.Models) model = AwaitLoad(model);
    for (int& background : Game.Backgrounds) background = AwaitLoad(background);
    for (int& effect : Game.Effects) effect = AwaitLoad(effect);
    for (int& track : Game.MusicTracks) track = AwaitLoad(track);
}

// One line at the end of loading when anything is missing; the game goes on
// without it (the backend has already said why, file by file).
void ReportFailedFiles(const LoadingScene& scene)
{
    const std::vector<std::string> failed = FailedFiles(scene);
    if (failed.empty()) return;
    const std::size_t total = scene.imageNames.size() + 1 + scene.modelNames.size() + Game.Backgrounds.size() +
                              scene.effectNames.size() + Game.MusicTracks.size();
    std::string line = "velorin: " + std::to_string(failed.size()) + " of " + std::to_string(total) + " files in " +
                       Game.DataFolder + " did not load:";
    for (const std::string& name : failed) line += " " + name;
    line += "\n";
    std::fputs(line.c_str(), stderr);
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
    ModelFrameBlend(Game.Models[railModel], 0, ModelBlend::Additive);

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
        AwaitAssets();
        Game.LoadingInProgress = false;
        ReportFailedFiles(*this);
    }

    if (thread.handle != 0) {
        ThreadWait(thread.handle);
        ThreadClose(thread.handle);
        thread.handle = 0;
    }

    // Read only after the wait, which orders it after the loader thread's write.
    if (Game.LogoDone) Game.SceneState = createTitleScene;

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
        BlitRotated(screenCentreX, screenCentreY, 1.0, 0.0, Game.Images[logoPicture], true, false);
        SetBlend(BlendMode::None, 0);
        PresentFrame();
    }
    return 0;
}
