#include "title/TitleScene.h"

#include "core/AssetIndices.h"
#include "core/GameState.h"
#include "assets/AssetLookup.h"
#include "core/ProgressFile.h"
#include "core/SceneNumbers.h"
#include "platform/platform.h"
#include "title/CContinued.h"
#include "title/CNewStart.h"
#include "title/CTitleChara.h"
#include "title/TitleCamera.h"
#include "play/StagesInPlay.h"

namespace {

constexpr std::int32_t fadeStep = 3;
constexpr std::int32_t fullAlpha = 255;
constexpr std::int32_t musicFadeStep = 2;
constexpr std::int32_t defaultMusicVolume = 150;
constexpr float modelFadeStep = 0.02f;
constexpr Vec3 newStartPosition{0.0f, -100.0f, 0.0f};
constexpr Vec3 continuedPosition{0.0f, -200.0f, 0.0f};
constexpr float newStartWidth = 500.0f;
constexpr float continuedWidth = 300.0f;
constexpr std::int32_t highlighted = 255;
constexpr std::int32_t dimmed = 50;

// The title music, the second track; -1 before the music was loaded.
int TitleMusic()
{
    return HandleAt(Game.MusicTracks, titleTrack);
}

}  // namespace

// ---------------------------------------------------------------- life

TitleScene::TitleScene()
{
    Game.TitleDecided = false;
    Game.TitleLeaving = false;
    Game.TitleFadingIn = true;
    Game.NewStartChosen = false;
    alpha = 0;
    chara = new CTitleChara();
    camera = new TitleCamera();
    newStart = new CNewStart(newStartPosition, 1, highlighted);
    continued = new CContinued(continuedPosition, 0, dimmed);
    ReadProgressFile(ProgressFileInPlay(), StageCountInPlay());
    SoundPlay(TitleMusic(), PlayMode::Loop, true);
}

// Release has normally run; this only frees what it has not.
TitleScene::~TitleScene()
{
    DestroyObjects();
}

void TitleScene::Release()
{
    DestroyObjects();
    SoundStop(TitleMusic());
    Game.MusicVolume = defaultMusicVolume;
}

void TitleScene::DestroyObjects()
{
    delete chara;
    chara = nullptr;
    delete camera;
    camera = nullptr;
    delete continued;
    continued = nullptr;
    delete newStart;
    newStart = nullptr;
}

// ---------------------------------------------------------------- frame

void TitleScene::Update()
{
    SoundVolume(Game.MusicVolume, TitleMusic());

    // Only the first frame of a press counts: a held button needs a new press.
    if (Game.ConfirmHeldFrames == 1 && !Game.TitleDecided) {
        Game.TitleDecided = true;
        // New Start begins a new game once play is created; Continue keeps the
        // stage the file holds.
        if (newStart->state == 1) Game.NewStartChosen = true;
        if (SoundIsPlaying(Game.Effects[keyPushEffect]) == 0) SoundPlay(Game.Effects[keyPushEffect], PlayMode::Once, true);
    }

    if (Game.TitleLeaving) {
        Game.MusicVolume -= musicFadeStep;
        alpha -= fadeStep;
        if (alpha <= 0) Game.SceneState = createIntroScene;
    }

    // The fade-in yields to a quit request, which would otherwise cancel the
    // quit fade frame after frame.
    if (Game.TitleFadingIn && Game.QuitRequested) Game.TitleFadingIn = false;
    if (Game.TitleFadingIn) {
        alpha += fadeStep;
        if (alpha >= fullAlpha) Game.TitleFadingIn = false;
    }

    CameraClip(0.1f, 10000.0f);
    CameraPlace(Game.TitleCameraPosition, Game.TitleCameraVertical, Game.TitleCameraHorizontal,
                Game.TitleCameraTwist);

    chara->Update();
    continued->Update();
    newStart->Update();

    Draw();

    // After the leaving fade: when both reach 0 in the same frame, quitting wins.
    if (Game.QuitRequested) {
        alpha -= fadeStep;
        if (alpha <= 0) Game.SceneState = closingScene;
    }
}

void TitleScene::Draw()
{
    // The characters fade while the title is below full strength and show at
    // once when it is; the stored value keeps falling below 0 (the platform
    // clamps what it is given).
    if (alpha < fullAlpha) Game.TitleModelOpacity -= modelFadeStep;
    else Game.TitleModelOpacity = 1.0f;
    ModelOpacity(Game.Models[playerModel], Game.TitleModelOpacity);

    SetBlend(BlendMode::Alpha, alpha);
    BlitStretched(0, 0, 1280, 720, Game.Images[titlePicture], true);
    SetBlend(BlendMode::None, 0);

    chara->Draw();

    SetBlend(BlendMode::Alpha, newStart->alpha);
    BlitBillboard(newStart->position, 0.5f, 0.5f, newStartWidth, 0.0f, Game.Images[newStartPicture], true, false);
    SetBlend(BlendMode::None, 0);

    SetBlend(BlendMode::Alpha, continued->alpha);
    BlitBillboard(continued->position, 0.5f, 0.5f, continuedWidth, 0.0f, Game.Images[continuedPicture], true, false);
    SetBlend(BlendMode::None, 0);
}
