#include "title/IntroScene.h"

#include "core/AssetIndices.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "platform/platform.h"
#include "title/IntroCamera.h"

namespace {

constexpr std::int32_t fadeStep = 3;
constexpr int anyInput = InputKeys | InputPads | InputMouse;

}  // namespace

IntroScene::IntroScene()
{
    dismissed = false;
    alpha = 255;
    camera = new IntroCamera();
}

IntroScene::~IntroScene()
{
    delete camera;
}

void IntroScene::Release()
{
    delete camera;
    camera = nullptr;
}

void IntroScene::Update()
{
    CameraClip(0.1f, 10000.0f);
    CameraPlace(Game.IntroCameraPosition, Game.IntroCameraVertical, Game.IntroCameraHorizontal,
                Game.IntroCameraTwist);

    // Input being down counts, not a fresh press: a key still held from the
    // title dismisses the picture on its first frame.
    if (AnyInputDown(anyInput) != 0) dismissed = true;

    if (dismissed) {
        alpha -= fadeStep;
        if (alpha <= 0) Game.SceneState = createPlayScene;
    }

    SetBlend(BlendMode::Alpha, alpha);
    BlitStretched(0, 0, 1280, 720, Game.Images[rulePicture], true);
    SetBlend(BlendMode::None, 0);
}
