/*
 * Resets the game's values for a fixed-seed attempt, plays it a frame at a time and judges the
 * result. The constructor must run first; then PlayFrame and Judge alternate, one call each, as
 * Judge counts the frames.
 */
#include "app/StageAttempt.h"

#include "app/FrameInput.h"

#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "play/CGoal.h"
#include "play/PlayScene.h"
#include "platform/PlatformBackend.h"

namespace {

constexpr int effectVolume = 150;   // as App::Tick sets it every frame

}  // namespace

StageAttempt::StageAttempt(std::int32_t stage) : stage(stage)
{
    delete Game.CurrentPlayScene;
    Game.CurrentPlayScene = nullptr;
    // Starts from default values; whatever must outlast the reset has to be copied over below.
    GameValues fresh;
    fresh.DataFolder = Game.DataFolder;
    fresh.SaveFolder = Game.SaveFolder;
    fresh.Pack = Game.Pack;
    fresh.TextLanguage = Game.TextLanguage;
    fresh.CalmEffects = Game.CalmEffects;
    fresh.Images = Game.Images;
    fresh.DigitImages = Game.DigitImages;
    fresh.Models = Game.Models;
    fresh.Effects = Game.Effects;
    fresh.Backgrounds = Game.Backgrounds;
    fresh.MusicTracks = Game.MusicTracks;
    fresh.LogoAlpha = Game.LogoAlpha;
    fresh.LogoDone = Game.LogoDone;
    fresh.ProgressFileFound = true;
    fresh.StartStage = stage;
    fresh.SceneState = createPlayScene;
    // Assigns just the GameValues part of Game; what Game adds to it is untouched.
    static_cast<GameValues&>(Game) = fresh;
    PlatformSeedRandom(seed);
    // The play scene draws a track anew only when none plays.
    for (const int track : Game.MusicTracks) SoundStop(track);
}

void StageAttempt::PlayFrame()
{
    SampleFrameInput();
    // The frame that makes the scene does not update it; the first Update comes a frame later.
    if (Game.SceneState == createPlayScene) {
        Game.CurrentPlayScene = new PlayScene();
        Game.PlayCreated = true;
        Game.SceneState = playScene;
    } else if (Game.SceneState == playScene) {
        Game.CurrentPlayScene->Update();
    }
    NoteQuitRequest();
    for (const int effect : Game.Effects) SoundVolume(effectVolume, effect);
}

StageAttempt::Outcome StageAttempt::Judge()
{
    // played is the frame just run; frame already means the next one.
    const std::int64_t played = frame++;
    const PlayScene* scene = Game.CurrentPlayScene;
    const bool inPlay = Game.SceneState == playScene && scene && scene->goal && !Game.StageRebuild;
    if (firstFrame < 0) {
        // If the stage stands after frame 1, its first frame is 2; a goal on frame 101 then gives
        // 101 - 2 + 1 = 100.
        if (inPlay) firstFrame = played + 1;
        return Game.QuitRequested ? Outcome::Over : Outcome::Running;
    }
    if (!inPlay) return Outcome::Over;
    // Once decided, the time stands still and the fade reports Running.
    if (!cleared && !lost) {
        time = played - firstFrame + 1;
        if (scene->goal->state == GoalState::Cleared) {
            cleared = true;
            return Outcome::Cleared;
        }
        if (scene->goal->state == GoalState::Failed) {
            lost = true;
            return Outcome::Lost;
        }
    }
    return Game.QuitRequested ? Outcome::Over : Outcome::Running;
}
