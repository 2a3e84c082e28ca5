#include "play/PlayScene.h"

#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "assets/AssetLookup.h"
#include "play/CGoal.h"
#include "play/CObstacle.h"
#include "play/CPlayer.h"
#include "play/DrawNumber.h"
#include "play/StagesInPlay.h"

#include <vector>

namespace {

constexpr std::int32_t fullAlpha = 255;
constexpr std::int32_t alphaStep = 3;
constexpr float modelFadeStep = 0.02f;

constexpr float counterStep = 50.0f;
constexpr float counterX = 1080.0f;
constexpr float counterY = 670.0f;
constexpr float counterScale = 0.5f;

constexpr int captionX = 960;
constexpr int captionY = 570;
constexpr int captionSize = 50;
constexpr int normalTextSize = 20;
constexpr Colour captionColour{255, 226, 0};

// The caption in the player's language. The English one is in title case, as
// the artwork's own words are ("New Start", "Free Play"), and at the caption's
// size it stays within the screen from x = 960, as the Japanese one does.
const char* Caption()
{
    return Game.TextLanguage == Language::English ? "Stages Left" : "残りステージ";
}

}  // namespace

// ---------------------------------------------------------------- life

PlayScene::PlayScene()
{
    // The camera member has already put the shared camera at its start.
    Game.StageRebuild = true;
    field = new CObstacle();
    Game.CurrentStage = Game.StartStage;
    Game.PlayAlpha = fullAlpha;
    // No music yet: the index only tells the first build whether a track plays.
    Game.MusicIndex = RandomIndex(Game.MusicTracks);
}

PlayScene::~PlayScene()
{
    delete player;
    delete goal;
    delete field;
}

// ---------------------------------------------------------------- frame

void PlayScene::Update()
{
    if (Game.StageRebuild) {
        BuildStage();
    } else {
        RunFrame();
    }
}

void PlayScene::BuildStage()
{
    Game.PlayAlpha = fullAlpha;

    delete player;
    player = nullptr;
    delete goal;
    goal = nullptr;
    field->Empty();

    player = new CPlayer();
    goal = new CGoal(goalPosition);
    Game.BackgroundIndex = RandomIndex(Game.Backgrounds);

    for (const StageObstacle& row : StageRows(Game.CurrentStage))
        field->Append(new CObstacle(row.x, row.y, row.z, row.pattern));

    // A retry keeps the running track; after a clear it was stopped, so one is drawn anew.
    if (SoundIsPlaying(HandleAt(Game.MusicTracks, Game.MusicIndex)) == 0) {
        Game.MusicIndex = RandomIndex(Game.MusicTracks);
        SoundPlay(HandleAt(Game.MusicTracks, Game.MusicIndex), PlayMode::Loop, true);
    }

    Game.StageRebuild = false;
}

void PlayScene::RunFrame()
{
    SoundVolume(Game.MusicVolume, HandleAt(Game.MusicTracks, Game.MusicIndex));
    goal->UpdatePlay();
    field->UpdateField();
    player->Update();
    camera.Place();
    Draw();
    if (Game.QuitRequested) {
        Game.PlayAlpha -= alphaStep;
        if (Game.PlayAlpha <= 0) Game.SceneState = closingScene;
    }
}

// ---------------------------------------------------------------- drawing

void PlayScene::Draw()
{
    // 1. The models fade faster than the 2D layers and keep falling below 0
    //    until the next build; ModelOpacity clamps.
    if (Game.PlayAlpha < fullAlpha) {
        Game.PlayModelOpacity -= modelFadeStep;
    } else {
        Game.PlayModelOpacity = 1.0f;
    }
    for (const int model : Game.Models) ModelOpacity(model, Game.PlayModelOpacity);

    // 2. The background.
    SetBlend(BlendMode::Alpha, Game.PlayAlpha);
    BlitStretched(0, 0, 1280, 720, HandleAt(Game.Backgrounds, Game.BackgroundIndex), true);
    SetBlend(BlendMode::None, 0);

    // 3. The objects; the player draws its rail before the piece.
    goal->Draw();
    field->DrawField();
    player->Draw();

    // 4. The stage counter: 30 on the first stage, 1 on the last (a pack's count on its first).
    DrawNumber(StageCountInPlay() - Game.CurrentStage, counterStep, counterX, counterY, counterScale,
               Game.PlayAlpha);

    // 5. The caption above it.
    SetBlend(BlendMode::Alpha, Game.PlayAlpha);
    SetTextSize(captionSize);
    DrawTextLine(captionX, captionY, Caption(), captionColour);
    SetTextSize(normalTextSize);
    SetBlend(BlendMode::None, 0);
}
