#include "tools/screens/ScreenDirector.h"

#include "afterplay/FreePlayScene.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "play/PlayScene.h"
#include "tools/screens/CaptureBackend.h"

namespace {

constexpr int giveUpAfter = 30000;   // frames: a run that reaches no end is broken

}  // namespace

ScreenDirector::ScreenDirector(CaptureBackend& backend, std::string folder)
    : backend(backend), folder(std::move(folder))
{
    // The logo, while the music loads.
    backend.CaptureAt(20, this->folder + "/1-loading.png");
}

void ScreenDirector::Capture(const std::string& name)
{
    backend.CaptureAt(backend.PresentedFrames() + 1, folder + "/" + name + ".png");
}

void ScreenDirector::Press(int key)
{
    InputState input;
    input.keys.set(key);
    backend.SetInput(input);
}

void ScreenDirector::Stick(int x, int y)
{
    InputState input;
    input.stickX = x;
    input.stickY = y;
    backend.SetInput(input);
}

bool ScreenDirector::AfterFrame()
{
    if (Game.SceneState != scene) {
        scene = Game.SceneState;
        sceneFrames = 0;
    }
    // In play, every attempt at the stage starts the stroke afresh.
    if (scene == playScene && Game.CurrentPlayScene && Game.CurrentPlayScene->player != attempt) {
        attempt = Game.CurrentPlayScene->player;
        sceneFrames = 0;
    }
    ++sceneFrames;
    backend.SetInput(InputState{});

    switch (scene) {
    case 2:   // title: Continue from the stored stage
        if (sceneFrames == 240) Capture("2-title");
        if (sceneFrames >= 250 && sceneFrames < 260) Press(KeyDown);
        if (sceneFrames == 270) Press(KeyEnter);
        break;
    case 4:   // rule screen
        if (sceneFrames == 40) Capture("3-rules");
        if (sceneFrames == 60) Press(KeyEnter);
        break;
    case 6:   // the last stage: straight along the middle, then ride when the way is clear
        if (sceneFrames >= 33 && sceneFrames < 333) Stick(1000, 0);
        if (sceneFrames == 200) Capture("4-play");
        if (sceneFrames == 362) Press(KeyEnter);
        break;
    case 8:   // all stages cleared: choose Free play
        if (sceneFrames == 60) Capture("5-cleared");
        if (sceneFrames >= 70 && sceneFrames < 80) Press(KeyDown);
        if (sceneFrames == 90) Press(KeyEnter);
        break;
    case 10:  // free play: a stroke, then quit
        if (sceneFrames >= 30 && sceneFrames < 330) Stick(1000, 0);
        if (sceneFrames == 200) Capture("6-free-play");
        if (sceneFrames >= 400) Press(KeyEscape);
        break;
    case 11:  // staff screen
        if (sceneFrames == 40) Capture("7-staff");
        break;
    default:
        break;
    }
    return ++totalFrames < giveUpAfter;
}
