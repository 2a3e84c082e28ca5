#include "app/App.h"

#include "afterplay/ClearScene.h"
#include "afterplay/FreePlayScene.h"
#include "app/FrameInput.h"
#include "core/AssetIndices.h"
#include "core/GameState.h"
#include "assets/AssetLookup.h"
#include "core/ProgressFile.h"
#include "core/SceneNumbers.h"
#include "assets/LoadingScene.h"
#include "play/PlayScene.h"
#include "play/StagesInPlay.h"
#include "title/IntroScene.h"
#include "title/TitleScene.h"

#include "platform/platform.h"

#include <cstdio>
#include <string>

namespace {

constexpr int effectVolume = 150;
constexpr std::int32_t closingStep = 2;
constexpr std::int32_t fullAlpha = 255;
constexpr std::int32_t saveRetryFrames = 180;   // 3 seconds of retries after the first failure

// Release and delete a scene that may be absent.
template <typename Scene>
void ReleaseScene(Scene*& scene)
{
    if (!scene) return;
    scene->Release();
    delete scene;
    scene = nullptr;
}

}  // namespace

// ---------------------------------------------------------------- life

App::App()
{
    loading = new LoadingScene();
    title = nullptr;
    intro = nullptr;
    clear = nullptr;
    Game.CurrentPlayScene = nullptr;
    Game.CurrentFreePlayScene = nullptr;
    Game.SceneState = loadingScene;
    Game.StartStage = 0;
}

App::~App()
{
    delete loading;
    ReleaseScene(title);
    ReleaseScene(intro);
    delete Game.CurrentPlayScene;
    Game.CurrentPlayScene = nullptr;
    ReleaseScene(clear);
    ReleaseScene(Game.CurrentFreePlayScene);
}

// ---------------------------------------------------------------- frame

void App::Tick()
{
    SampleFrameInput();
    RunScene();
    // After the scene, so scenes see the quit request one frame late.
    NoteQuitRequest();

    for (const int effect : Game.Effects) SoundVolume(effectVolume, effect);
}

void App::RunScene()
{
    switch (Game.SceneState) {
    case loadingScene:
        loading->Run();
        break;
    case createTitleScene:
        ReleaseScene(Game.CurrentFreePlayScene);
        ReleaseScene(clear);
        title = new TitleScene();
        Game.SceneState = titleScene;
        break;
    case titleScene:
        title->Update();
        break;
    case createIntroScene:
        ReleaseScene(title);
        intro = new IntroScene();
        Game.SceneState = introScene;
        break;
    case introScene:
        intro->Update();
        break;
    case createPlayScene:
        ReleaseScene(intro);
        // New Start counts from here: a run that quits before playing keeps the stored stage.
        if (Game.NewStartChosen) Game.StartStage = 0;
        Game.CurrentPlayScene = new PlayScene();
        Game.PlayCreated = true;
        Game.SceneState = playScene;
        break;
    case playScene:
        Game.CurrentPlayScene->Update();
        break;
    case createClearedScene:
        delete Game.CurrentPlayScene;
        Game.CurrentPlayScene = nullptr;
        clear = new ClearScene();
        Game.SceneState = clearedScene;
        break;
    case clearedScene:
        clear->Update();
        break;
    case createFreePlayScene:
        ReleaseScene(clear);
        // An attempt that ended with the last visit's time-up is no attempt of this visit.
        Game.FreePlayAttemptOver = false;
        Game.CurrentFreePlayScene = new FreePlayScene();
        Game.SceneState = freePlayScene;
        break;
    case freePlayScene:
        Game.CurrentFreePlayScene->Update();
        break;
    case closingScene:
        RunClosing();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- closing

bool SaveProgress(std::string& reason)
{
    // A run that never played keeps the stage the title read from the file.
    const int stage = Game.PlayCreated ? Game.CurrentStage : Game.StartStage;
    return WriteProgressFile(ProgressFileInPlay(), ProgressOfStage(stage), reason);
}

void ReportSaveFailure(const std::string& reason)
{
    std::fprintf(stderr, "velorin: could not save the progress to %s%s: %s\n", Game.SaveFolder.c_str(), ProgressFileInPlay().c_str(),
                 reason.c_str());
}

void RunClosing()
{
    Game.ClosingFade -= closingStep;
    std::int32_t staffAlpha = Game.ClosingFade;
    if (Game.ClosingFade <= 0) {
        std::string reason;
        if (SaveProgress(reason)) {
            Game.ExitNow = true;
        } else {
            // The staff screen stays up while the save is retried; the first
            // failure is reported, and after 3 seconds the game gives up.
            if (Game.ClosingFade > -closingStep) ReportSaveFailure(reason);
            staffAlpha = fullAlpha;
            if (Game.ClosingFade <= -saveRetryFrames * closingStep) {
                Game.ExitStatus = 1;
                Game.ExitNow = true;
            }
        }
    }
    const int background = HandleAt(Game.Backgrounds, staffBackground);
    SetBlend(BlendMode::Alpha, staffAlpha);
    BlitStretched(0, 0, 1280, 720, background, true);
    SetBlend(BlendMode::None, 0);
    SetBlend(BlendMode::Alpha, staffAlpha);
    BlitStretched(0, 0, 1280, 720, Game.Images[staffPicture], true);
    SetBlend(BlendMode::None, 0);
}
