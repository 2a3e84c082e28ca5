#include "afterplay/FreePlayScene.h"

#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "assets/AssetLookup.h"
#include "play/CGoal.h"
#include "play/CPlayer.h"
#include "play/DrawNumber.h"
#include "play/PlayCamera.h"
#include "platform/platform.h"

#include <vector>

namespace {

constexpr Vec3 freePlayGoalPosition{400.0f, 0.0f, 0.0f};
constexpr std::int32_t fullAlpha = 255;
constexpr std::int32_t fadeStep = 3;
constexpr std::int32_t musicFadeStep = 2;
constexpr std::int32_t defaultMusicVolume = 150;
constexpr float modelFadeStep = 0.02f;
constexpr std::int32_t freePlayFrames = 3600;   // one minute at 60 frames a second
constexpr std::int32_t framesPerSecond = 60;
constexpr float countdownX = 590.0f;            // first of two digits; the second stands at 690
constexpr std::int32_t singleDigitFrames = 540; // from here the display shows one digit...
constexpr float singleDigitShift = 50.0f;       // ...moved to x = 640, the middle of the screen
constexpr float countdownStep = 100.0f;
constexpr float countdownY = 100.0f;
constexpr float countdownScale = 1.0f;

}  // namespace

// ---------------------------------------------------------------- life

FreePlayScene::FreePlayScene()
{
    goal = new CGoal(freePlayGoalPosition);
    player = new CPlayer();
    camera = new PlayCamera();
    // Every picture and every track can come up, the title and clear tracks included.
    backgroundIndex = RandomIndex(Game.Backgrounds);
    musicIndex = RandomIndex(Game.MusicTracks);
    Game.FreePlayAlpha = fullAlpha;
    if (SoundIsPlaying(Music()) == 0) SoundPlay(Music(), PlayMode::Loop, true);
}

// Release has normally run; this only frees what it has not.
FreePlayScene::~FreePlayScene()
{
    DestroyObjects();
}

void FreePlayScene::Release()
{
    DestroyObjects();
    SoundStop(Music());
}

void FreePlayScene::DestroyObjects()
{
    delete player;
    player = nullptr;
    delete camera;
    camera = nullptr;
    delete goal;
    goal = nullptr;
}

void FreePlayScene::Restart()
{
    FreePlayScene* const old = Game.CurrentFreePlayScene;
    old->Release();
    Game.CurrentFreePlayScene = new FreePlayScene();
    delete old;
}

int FreePlayScene::Music() const
{
    return HandleAt(Game.MusicTracks, musicIndex);
}

// ---------------------------------------------------------------- frame

void FreePlayScene::Update()
{
    // 1. The goal's fade ended an attempt last frame: the next one starts and
    //    this frame shows nothing. Restart deletes this object, so nothing of
    //    it is touched afterwards.
    if (Game.FreePlayAttemptOver) {
        Restart();
        Game.FreePlayAttemptOver = false;
    } else {
        // 2. One frame of the attempt.
        RunFrame();
    }
    // 3-5. The countdown runs on through every attempt.
    Countdown();
}

void FreePlayScene::RunFrame()
{
    SoundVolume(Game.MusicVolume, Music());
    camera->Place();
    player->Update();       // tests against this attempt's goal; there are no obstacles
    goal->UpdateFreePlay();  // the fade that ends the attempt
    Draw();
}

void FreePlayScene::Countdown()
{
    // 3. A frame off the clock; at 0 the time-up fade starts in the same frame.
    bool fading = Game.FreePlayTimeUp;
    if (!Game.FreePlayTimeUp) {
        Game.FreePlayTimeLeft -= 1;
        if (Game.FreePlayTimeLeft <= 0) {
            Game.FreePlayTimeUp = true;
            fading = true;
        }
    }

    // 4. The time-up fade; at its end the clock is wound up again for the next visit.
    if (fading) {
        Game.MusicVolume -= musicFadeStep;
        Game.FreePlayAlpha -= fadeStep;
        if (Game.FreePlayAlpha <= 0) {
            Game.FreePlayTimeLeft = freePlayFrames;
            Game.FreePlayTimeUp = false;
            Game.FreePlayNumberX = countdownX;
            SoundStop(Game.CurrentFreePlayScene->Music());
            Game.MusicVolume = defaultMusicVolume;
            Game.SceneState = createTitleScene;
            Game.FreePlayAlpha = 0;
        }
    }

    // 5. The quit fade.
    if (Game.QuitRequested) {
        Game.FreePlayAlpha -= fadeStep;
        if (Game.FreePlayAlpha <= 0) Game.SceneState = closingScene;
    }
}

// ---------------------------------------------------------------- drawing

void FreePlayScene::Draw()
{
    // 1. The models fade faster than the 2D layers, set before anything is
    //    drawn; the stored value keeps falling below 0 (the platform clamps it).
    if (Game.FreePlayAlpha < fullAlpha) Game.FreePlayModelOpacity -= modelFadeStep;
    else Game.FreePlayModelOpacity = 1.0f;
    for (const int model : Game.Models) ModelOpacity(model, Game.FreePlayModelOpacity);

    // 2. The background.
    SetBlend(BlendMode::Alpha, Game.FreePlayAlpha);
    BlitStretched(0, 0, 1280, 720, HandleAt(Game.Backgrounds, backgroundIndex), true);
    SetBlend(BlendMode::None, 0);

    // 3. The objects; the player draws its rail before the piece.
    goal->Draw();
    player->Draw();

    // 4. The seconds left, drawn before the clock ticks: 60 on the first frame.
    //    When one digit is left it moves over to the middle of the screen.
    if (Game.FreePlayTimeLeft == singleDigitFrames) Game.FreePlayNumberX += singleDigitShift;
    DrawNumber(Game.FreePlayTimeLeft / framesPerSecond, countdownStep, Game.FreePlayNumberX,
               countdownY, countdownScale, Game.FreePlayAlpha);
    SetBlend(BlendMode::None, 0);
}
