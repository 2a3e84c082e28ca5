/*
 * Finds the goal of the scene being played, null outside the two play scenes or without a scene
 * object, and deletes both scenes together.
 */
#include "core/HeldScenes.h"

#include "afterplay/FreePlayScene.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "play/PlayScene.h"

CGoal* CurrentGoal()
{
    if (Game.SceneState == playScene && Game.CurrentPlayScene) return Game.CurrentPlayScene->goal;
    if (Game.SceneState == freePlayScene && Game.CurrentFreePlayScene) return Game.CurrentFreePlayScene->goal;
    return nullptr;
}

void DestroyHeldScenes()
{
    delete Game.CurrentPlayScene;
    delete Game.CurrentFreePlayScene;
}
