/*
 * Works out what happened on a frame by comparing the game's state with what the previous call
 * stored, so each change is reported once and AfterFrame has to run after every frame.
 */
#include "app/PlayEvents.h"

#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "play/CGoal.h"
#include "play/PlayScene.h"

PlayEvents PlayWatch::AfterFrame()
{
    PlayEvents events;
    const PlayScene* play = Game.CurrentPlayScene;
    const bool nowInPlay = Game.SceneState == playScene && play && play->goal && !Game.StageRebuild;
    if (nowInPlay && !inPlay) {
        events.started = Game.CurrentStage;
        // Reset before the comparison below, so a goal state left by the last try cannot hide the
        // same outcome on this one.
        goalState = GoalState::Waiting;
    }
    if (nowInPlay && play->goal->state != goalState) {
        goalState = play->goal->state;
        if (goalState == GoalState::Cleared) events.cleared = Game.CurrentStage;
        if (goalState == GoalState::Failed) events.lost = Game.CurrentStage;
    }
    inPlay = nowInPlay;
    if (Game.SceneState == playScene && scene == createPlayScene && Game.NewStartChosen) events.newStartMade = true;
    if (Game.SceneState == createClearedScene && scene != createClearedScene) events.allCleared = true;
    scene = Game.SceneState;
    return events;
}
