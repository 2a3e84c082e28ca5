#include "tools/flashes/FlashDirector.h"

#include "afterplay/FreePlayScene.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "play/CGoal.h"
#include "play/CPlayer.h"
#include "play/PlayScene.h"
#include "tools/flashes/ScreenFlashes.h"
#include "tools/screens/CaptureBackend.h"

#include <cstdio>
#include <iterator>

namespace {

constexpr int giveUpAfter = 40000;   // frames: a run that reaches no end is broken
constexpr int progressEvery = 1200;  // frames between two lines of progress

// The stroke of every attempt: straight along the middle to the goal.
constexpr int strokeFrom = 33;
constexpr int strokeTo = 333;
constexpr int letGoAt = 150;   // an attempt that lets go of the stick before the goal
// When the attempts at the last stage ride, until one clears: the first as
// the way is clear on a fresh start from the title.
constexpr int clearingRides[] = {362, 312, 390, 420, 450, 480, 520, 560, 600, 650, 330, 345, 375, 405, 435, 465};
// The first stage's attempts after the one let go: a ride at once, then later ones.
constexpr int losingRides[] = {312, 340, 370};

}  // namespace

FlashDirector::FlashDirector(CaptureBackend& backend, ScreenFlashes& flashes) : backend(backend), flashes(flashes)
{
    flashes.Showing("loading");
}

void FlashDirector::Press(int key)
{
    InputState input;
    input.keys.set(key);
    backend.SetInput(input);
}

void FlashDirector::Stick(int x, int y)
{
    InputState input;
    input.stickX = x;
    input.stickY = y;
    backend.SetInput(input);
}

// The screen the next frame shows. A scene's create state shows the frame
// before the scene's own first one, so it counts as that scene.
std::string FlashDirector::ScreenName() const
{
    switch (Game.SceneState) {
    case loadingScene:
        return "loading";
    case createTitleScene:
    case titleScene:
        return Game.TitleDecided ? "title, leaving" : "title";
    case createIntroScene:
    case introScene:
        return "rule screen";
    case createPlayScene:
        return "play, drawing";
    case playScene: {
        const PlayScene* play = Game.CurrentPlayScene;
        if (!play || !play->player || !play->goal) return "play, drawing";
        if (play->goal->state == GoalState::Cleared) return "play, clear";
        if (play->goal->state == GoalState::Failed || play->player->state == PlayerState::Crashed || Game.StageRebuild)
            return "play, loss";
        if (play->player->state == PlayerState::Riding) return "play, riding";
        return "play, drawing";
    }
    case createClearedScene:
    case clearedScene:
        return "all stages cleared";
    case createFreePlayScene:
    case freePlayScene:
        return "free play";
    case closingScene:
        return "staff screen";
    default:
        return "other";
    }
}

bool FlashDirector::AfterFrame()
{
    if (Game.SceneState != scene) {
        if (scene == playScene) NoteAttemptEnd();
        if (Game.SceneState == titleScene) ++visit;
        if (Game.SceneState == createPlayScene) attemptNumber = 0;
        scene = Game.SceneState;
        sceneFrames = 0;
    }
    ++sceneFrames;
    backend.SetInput(InputState{});

    switch (scene) {
    case titleScene:
        Title();
        break;
    case introScene:
        if (sceneFrames == 60) Press(KeyEnter);
        break;
    case playScene:
        Play();
        break;
    case clearedScene:   // five seconds of the characters' jumps, then Free play
        if (sceneFrames >= 300 && sceneFrames < 310) Press(KeyDown);
        if (sceneFrames == 320) Press(KeyEnter);
        break;
    case freePlayScene:
        FreePlay();
        break;
    default:
        break;
    }
    flashes.Showing(ScreenName());
    if (++totalFrames % progressEvery == 0)
        std::fprintf(stderr, "velorin-flashes: frame %d, %s\n", totalFrames, ScreenName().c_str());
    return totalFrames < giveUpAfter;
}

// The first visit continues from the stored stage, the second starts anew.
void FlashDirector::Title()
{
    if (visit == 1 && sceneFrames >= 250 && sceneFrames < 260) Press(KeyDown);
    if (sceneFrames == 270) Press(KeyEnter);
}

int FlashDirector::RideFrame() const
{
    const int index = attemptNumber - 1;
    if (visit == 1) return index < static_cast<int>(std::size(clearingRides)) ? clearingRides[index] : -1;
    if (index == 0) return 0;
    return index - 1 < static_cast<int>(std::size(losingRides)) ? losingRides[index - 1] : -1;
}

// Every attempt strokes along the middle to the goal; RideFrame says when it
// rides, or whether it lets go before the goal. Once the attempts are spent,
// Esc ends the game.
void FlashDirector::Play()
{
    const PlayScene* play = Game.CurrentPlayScene;
    if (Game.StageRebuild) buildComing = true;
    if (!play || !play->player || Game.StageRebuild) return;
    if (buildComing) {
        NoteAttemptEnd();
        buildComing = false;
        inAttempt = true;
        ++attemptNumber;
        sceneFrames = 1;
        crashed = false;
        attemptStage = Game.CurrentStage;
    }
    if (play->player->state == PlayerState::Crashed) crashed = true;
    const int ride = RideFrame();
    if (ride < 0) {
        Press(KeyEscape);
        return;
    }
    const int strokeEnd = ride == 0 ? letGoAt : strokeTo;
    if (sceneFrames >= strokeFrom && sceneFrames < strokeEnd) Stick(1000, 0);
    if (sceneFrames == ride) Press(KeyEnter);
}

void FlashDirector::NoteAttemptEnd()
{
    if (!inAttempt) return;
    inAttempt = false;
    const int ride = RideFrame();
    if (ride < 0) return;   // the game was quit
    // A clear moves the game on to the next stage (or to stage 0 and the all-stages-cleared screen).
    const bool cleared = Game.CurrentStage != attemptStage;
    std::string line = "stage " + std::to_string(attemptStage + 1) + ", attempt " + std::to_string(attemptNumber) + ": ";
    line += ride == 0 ? "let go before the goal, " : "rode on frame " + std::to_string(ride) + ", ";
    line += cleared ? "cleared" : crashed ? "crashed" : "lost";
    attempts.push_back(line);
}

// Free play: a stroke that rides to the goal, then one let go before it; the
// time-up then leads back to the title.
void FlashDirector::FreePlay()
{
    const FreePlayScene* free = Game.CurrentFreePlayScene;
    if (free && free != freeAttempt) {
        freeAttempt = free;
        ++freeAttempts;
        sceneFrames = 1;
    }
    if (freeAttempts == 1) {
        if (sceneFrames >= 30 && sceneFrames < 330) Stick(1000, 0);
        if (sceneFrames == 345) Press(KeyEnter);
    } else if (freeAttempts == 2) {
        if (sceneFrames >= 30 && sceneFrames < 150) Stick(1000, 0);
    }
}
