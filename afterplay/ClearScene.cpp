#include "afterplay/ClearScene.h"

#include "afterplay/CClearChara.h"
#include "afterplay/CFreePlay_Str.h"
#include "afterplay/CTitleBack_Str.h"
#include "core/AssetIndices.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "assets/AssetLookup.h"
#include "play/PlayCamera.h"
#include "platform/platform.h"

namespace {

constexpr std::int32_t fullAlpha = 255;
constexpr std::int32_t highlighted = 255;
constexpr std::int32_t dimmed = 50;
constexpr std::int32_t fadeStep = 3;
constexpr std::int32_t musicFadeStep = 2;
constexpr std::int32_t defaultMusicVolume = 150;
constexpr float modelFadeStep = 0.02f;
constexpr float captionSize = 600.0f;
constexpr float titleBackHeight = -50.0f;
constexpr float freePlayHeight = -150.0f;

// The scene's music, the third track; -1 while the music is not loaded.
int ClearMusic()
{
    return HandleAt(Game.MusicTracks, clearTrack);
}

}  // namespace

// ---------------------------------------------------------------- life

ClearScene::ClearScene()
{
    alpha = fullAlpha;
    Game.ClearDecided = false;
    freePlay = new CFreePlay_Str(dimmed, freePlayHeight, captionSize, 0);
    titleBack = new CTitleBack_Str(highlighted, titleBackHeight, captionSize, 1);
    chara = new CClearChara();
    camera = new PlayCamera();
    SoundPlay(ClearMusic(), PlayMode::Loop, true);
    ModelOpacity(Game.Models[playerModel], 1.0f);
}

// Release has normally run; this only frees what it has not.
ClearScene::~ClearScene()
{
    DestroyObjects();
}

void ClearScene::Release()
{
    DestroyObjects();
}

void ClearScene::DestroyObjects()
{
    delete freePlay;
    freePlay = nullptr;
    delete titleBack;
    titleBack = nullptr;
    delete chara;
    chara = nullptr;
    delete camera;
    camera = nullptr;
}

// ---------------------------------------------------------------- frame

void ClearScene::Update()
{
    // 1. The music follows the shared volume, which the fade lowers.
    SoundVolume(Game.MusicVolume, ClearMusic());

    // 2. Only the first frame of a press counts: a button held since play needs a new press.
    if (Game.ConfirmHeldFrames == 1 && !Game.ClearDecided) {
        Game.ClearDecided = true;
        if (SoundIsPlaying(Game.Effects[keyPushEffect]) == 0)
            SoundPlay(Game.Effects[keyPushEffect], PlayMode::Once, true);
    }

    // 3. The confirm fade; at its end the choice is read, the title winning a tie.
    if (Game.ClearDecided) {
        Game.MusicVolume -= musicFadeStep;
        alpha -= fadeStep;
        if (alpha <= 0) {
            SoundStop(ClearMusic());
            Game.MusicVolume = defaultMusicVolume;
            if (freePlay->selected == 1) Game.SceneState = createFreePlayScene;
            if (titleBack->selected == 1) Game.SceneState = createTitleScene;
        }
    }

    // 4. The camera.
    camera->Place();

    // 5, 6. The captions, then the characters.
    titleBack->Update();
    freePlay->Update();
    chara->Update();

    // 7. The drawing.
    Draw();

    // 8. The quit fade, on its own or on top of the confirm fade.
    if (Game.QuitRequested) {
        alpha -= fadeStep;
        if (alpha <= 0) Game.SceneState = closingScene;
    }
}

void ClearScene::Draw()
{
    SetBlend(BlendMode::Alpha, alpha);
    BlitStretched(0, 0, 1280, 720, Game.Images[clearPicture], true);
    SetBlend(BlendMode::None, 0);

    chara->Draw();
    titleBack->Draw();
    freePlay->Draw();

    // The opacity is set after the models are drawn, so it shows from the next
    // frame; the stored value keeps falling below 0 (the platform clamps it).
    if (alpha < fullAlpha) Game.ClearModelOpacity -= modelFadeStep;
    else Game.ClearModelOpacity = 1.0f;
    for (const int model : Game.Models) ModelOpacity(model, Game.ClearModelOpacity);
}
