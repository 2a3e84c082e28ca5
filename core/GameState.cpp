/*
 * Defines the shared record and its reset.
 */
#include "core/GameState.h"

#include "core/HeldScenes.h"

GameState Game;

void GameState::Reset()
{
    // Must precede the assignment, which nulls the owning scene pointers.
    DestroyHeldScenes();
    static_cast<GameValues&>(*this) = GameValues{};
    LoadingInProgress = true;
    delete LoadingLock;
    LoadingLock = nullptr;
}
