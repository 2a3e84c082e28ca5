/*
 * Resets the shared camera values on construction; Place passes on whatever they hold when it is
 * called, so changes made between frames take effect.
 */
#include "play/PlayCamera.h"

#include "core/GameState.h"

namespace {

constexpr float nearClip = 0.1f;
constexpr float farClip = 10000.0f;

}  // namespace

PlayCamera::PlayCamera()
{
    Game.CameraPosition = CameraStart;
    Game.CameraVertical = 0.0f;
    Game.CameraHorizontal = 0.0f;
    Game.CameraTwist = 0.0f;
}

void PlayCamera::Place() const
{
    CameraClip(nearClip, farClip);
    CameraPlace(Game.CameraPosition, Game.CameraVertical, Game.CameraHorizontal, Game.CameraTwist);
}
