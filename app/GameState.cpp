/*
 * Holds the one Game object and resets it, deleting its scenes before restoring default values.
 */
#include "app/GameState.h"

#include "afterplay/FreePlayScene.h"
#include "play/PlayScene.h"

GameState Game;

void GameState::Reset()
{
    delete CurrentPlayScene;
    delete CurrentFreePlayScene;
    static_cast<GameValues&>(*this) = GameValues{};
    LoadingInProgress = true;
    delete LoadingLock;
    LoadingLock = nullptr;
}
