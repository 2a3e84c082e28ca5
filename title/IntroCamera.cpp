/*
 * Resets the shared intro camera variables, which IntroScene::Update passes to CameraPlace every
 * frame.
 */
#include "title/IntroCamera.h"

#include "core/GameState.h"

IntroCamera::IntroCamera()
{
    Game.IntroCameraPosition = IntroCameraStart;
    Game.IntroCameraVertical = 0.0f;
    Game.IntroCameraHorizontal = 0.0f;
    Game.IntroCameraTwist = 0.0f;
}
