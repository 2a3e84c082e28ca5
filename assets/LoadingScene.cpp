#include "assets/LoadingScene.h"

#include "app/GameState.h"
#include "platform/platform.h"

#include <string>

namespace {

constexpr int soundPlayBuffers = 3;

std::string DataPath(const std::string& name)
{
    return std::string(DataFolder) + name;
}

}  // namespace

// Loads every asset but the music, in the catalogue's fixed order. A missing
// file leaves -1 in its place; the lists always get all their entries.
LoadingScene::LoadingScene()
    : imageNames{"Logo.png", "Title.png", "Rule.png", "NewStart.png", "Continued.png",
                 "Staff.png", "Clear.jpg", "FreePlay.png", "TitleBack.png"},
      modelNames{"Player.mqo", "Obstacle.mqo", "Goal.mqo", "Rail.mqo"},
      effectNames{"KeyPush.mp3", "Clear.mp3", "Hit.wav"}
{
    for (std::size_t i = 0; i < imageNames.size(); ++i)
        Game.Images[i] = LoadImageFile(DataPath(imageNames[i]));

    LoadImageGrid(DataPath("Num.png"), 10, 10, 1, 100, 150, Game.DigitImages.data());

    for (std::size_t i = 0; i < modelNames.size(); ++i)
        Game.Models[i] = LoadModelFile(DataPath(modelNames[i]));

    // Rail pieces brighten what lies behind them.
    ModelFrameBlend(Game.Models[3], 0, ModelBlend::Additive);

    for (int n = 1; n <= 9; ++n)
        Game.Backgrounds.push_back(LoadImageFile(DataPath("BackGraphic/" + std::to_string(n) + ".jpg")));

    for (std::size_t i = 0; i < effectNames.size(); ++i)
        Game.Effects[i] = LoadSoundFile(DataPath(effectNames[i]), soundPlayBuffers);
}

void LoadingScene::LoadMusic()
{
    for (int n = 1; n <= 4; ++n)
        Game.MusicTracks.push_back(LoadSoundFile(DataPath("Sound/" + std::to_string(n) + ".mp3"), soundPlayBuffers));
}

// Placeholder until the loading screen is built: load the music and go on.
void LoadingScene::Run()
{
    if (Game.LoadingInProgress) {
        LoadMusic();
        Game.LoadingInProgress = false;
    }
    Game.LogoDone = true;
    Game.SceneState = 1;
}
