#include "core/HeldScenes.h"

#include "afterplay/FreePlayScene.h"
#include "core/GameState.h"
#include "play/PlayScene.h"

CGoal* CurrentGoal()
{
    if (Game.SceneState == 6 && Game.CurrentPlayScene) return Game.CurrentPlayScene->goal;
    if (Game.SceneState == 10 && Game.CurrentFreePlayScene) return Game.CurrentFreePlayScene->goal;
    return nullptr;
}

void DestroyHeldScenes()
{
    delete Game.CurrentPlayScene;
    delete Game.CurrentFreePlayScene;
}
