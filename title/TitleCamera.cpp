/*
 * Resets the shared title camera variables, which TitleScene::Update passes to CameraPlace every
 * frame.
 */
#include "title/TitleCamera.h"

#include "core/GameState.h"

TitleCamera::TitleCamera()
{
    Game.TitleCameraPosition = TitleCameraStart;
    Game.TitleCameraVertical = 0.0f;
    Game.TitleCameraHorizontal = 0.0f;
    Game.TitleCameraTwist = 0.0f;
}
