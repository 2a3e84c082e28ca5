#include "app/App.h"

#include "afterplay/ClearScene.h"
#include "afterplay/FreePlayScene.h"
#include "app/FrameInput.h"
#include "core/GameState.h"
#include "assets/AssetLookup.h"
#include "core/ProgressFile.h"
#include "assets/LoadingScene.h"
#include "play/PlayScene.h"
#include "title/IntroScene.h"
#include "title/TitleScene.h"

#include "platform/platform.h"

#include <cstdio>
#include <string>

namespace {

constexpr int effectVolume = 150;
constexpr int stageFactor = 256;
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
    Game.SceneState = 0;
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
    case 0:
        loading->Run();
        break;
    case 1:
        ReleaseScene(Game.CurrentFreePlayScene);
        ReleaseScene(clear);
        title = new TitleScene();
        Game.SceneState = 2;
        break;
    case 2:
        title->Update();
        break;
    case 3:
        ReleaseScene(title);
        intro = new IntroScene();
        Game.SceneState = 4;
        break;
    case 4:
        intro->Update();
        break;
    case 5:
        ReleaseScene(intro);
        // New Start counts from here: a run that quits before playing keeps the stored stage.
        if (Game.NewStartChosen) Game.StartStage = 0;
        Game.CurrentPlayScene = new PlayScene();
        Game.PlayCreated = true;
        Game.SceneState = 6;
        break;
    case 6:
        Game.CurrentPlayScene->Update();
        break;
    case 7:
        delete Game.CurrentPlayScene;
        Game.CurrentPlayScene = nullptr;
        clear = new ClearScene();
        Game.SceneState = 8;
        break;
    case 8:
        clear->Update();
        break;
    case 9:
        ReleaseScene(clear);
        // An attempt that ended with the last visit's time-up is no attempt of this visit.
        Game.FreePlayAttemptOver = false;
        Game.CurrentFreePlayScene = new FreePlayScene();
        Game.SceneState = 10;
        break;
    case 10:
        Game.CurrentFreePlayScene->Update();
        break;
    case 11:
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
    return WriteProgressFile(stage * stageFactor, reason);
}

void ReportSaveFailure(const std::string& reason)
{
    std::fprintf(stderr, "velorin: could not save the progress to %s%s: %s\n", Game.SaveFolder.c_str(), Game.ProgressFile.c_str(),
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
    const int staffBackground = HandleAt(Game.Backgrounds, 2);
    SetBlend(BlendMode::Alpha, staffAlpha);
    BlitStretched(0, 0, 1280, 720, staffBackground, true);
    SetBlend(BlendMode::None, 0);
    SetBlend(BlendMode::Alpha, staffAlpha);
    BlitStretched(0, 0, 1280, 720, Game.Images[5], true);
    SetBlend(BlendMode::None, 0);
}
