/*
 * Runs the fade that follows a stage's outcome and draws the turning goal. Other objects write
 * Cleared or Failed into state; each update then lowers the scene's alpha frame by frame, and at 0
 * raises a flag in Game for the scene to act on. Going back to Waiting ends the fade, so its
 * closing steps run once per outcome.
 */
#include "play/CGoal.h"
#include "play/StagesInPlay.h"

#include "core/AssetIndices.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "assets/AssetLookup.h"

namespace {

// Half sizes: the rail takes 30 off x and y, so its stroke ends within about 20 by 40 of the
// centre.
constexpr Vec3 goalExtent{50.0f, 70.0f, 1.0f};
constexpr float goalStartTurn = 0.5235988f;   // 30 degrees about y
constexpr float drawTurn = 0.017453292f;      // 1 degree per drawn frame
constexpr std::int32_t alphaStep = 3;
constexpr std::int32_t volumeStep = 2;
constexpr std::int32_t musicVolume = 150;

int CurrentMusic()
{
    return HandleAt(Game.MusicTracks, Game.MusicIndex);
}

}  // namespace

CGoal::CGoal(Vec3 at)
{
    position = at;
    extent = goalExtent;
    rotation = Vec3{0.0f, goalStartTurn, 0.0f};
    state = GoalState::Waiting;
}

// ---------------------------------------------------------------- fades

void CGoal::UpdatePlay()
{
    if (state == GoalState::Cleared) {
        Game.MusicVolume -= volumeStep;
        Game.PlayAlpha -= alphaStep;
        // From an alpha of 255, steps of 3 take 85 frames to get here.
        if (Game.PlayAlpha <= 0) {
            SoundStop(CurrentMusic());
            Game.CurrentStage += 1;
            Game.MusicVolume = musicVolume;
            Game.StageRebuild = true;
            // Stages count from 0: with 10 stages, clearing stage 9 gives 10, which wraps to 0 and
            // switches to the cleared scene.
            if (Game.CurrentStage == StageCountInPlay()) {
                Game.CurrentStage = 0;
                Game.SceneState = createClearedScene;
            }
            state = GoalState::Waiting;
        }
    }
    // A failure keeps the stage and the music: the same stage is built again.
    if (state == GoalState::Failed) {
        Game.PlayAlpha -= alphaStep;
        if (Game.PlayAlpha <= 0) {
            Game.StageRebuild = true;
            state = GoalState::Waiting;
        }
    }
}

void CGoal::UpdateFreePlay()
{
    if (state == GoalState::Cleared) {
        Game.MusicVolume -= volumeStep;
        Game.FreePlayAlpha -= alphaStep;
        // Unlike the play scene, free play neither stops the track nor advances a stage; it
        // restores the volume and reports the attempt over.
        if (Game.FreePlayAlpha <= 0) {
            Game.MusicVolume = musicVolume;
            state = GoalState::Waiting;
            Game.FreePlayAttemptOver = true;
        }
    }
    if (state == GoalState::Failed) {
        // A failed attempt fades the picture only and leaves the music volume alone.
        Game.FreePlayAlpha -= alphaStep;
        if (Game.FreePlayAlpha <= 0) {
            state = GoalState::Waiting;
            Game.FreePlayAttemptOver = true;
        }
    }
}

// ---------------------------------------------------------------- drawing

void CGoal::Draw()
{
    // The goal turns here, in its drawing, so a goal that is not drawn stands still.
    rotation.y += drawTurn;
    const int model = Game.Models[goalModel];
    ModelPosition(model, position);
    ModelRotation(model, rotation);
    ModelScale(model, Vec3{1.0f, 1.0f, 1.0f});
    ModelDraw(model);
}
