// Plays the game through its screens in the real window, as a player would,
// and tells ScreenFlashes which screen each frame shows. From a stored
// progress of the last stage it picks Continue, rides the stage until a ride
// clears it, chooses Free play on the all-stages-cleared screen, clears one
// attempt there and lets go of another, waits for the time-up, then picks
// New Start: on the first stage an attempt lets go before the goal and the
// next ones ride, crashing or not, before Esc ends the game at the staff
// screen. The title, its leaving, the rule screen and the loading logo come
// on the way.
#pragma once

#include <string>
#include <vector>

class CaptureBackend;
class FreePlayScene;
class ScreenFlashes;

class FlashDirector {
public:
    FlashDirector(CaptureBackend& backend, ScreenFlashes& flashes);

    // After every main-loop frame: picks the input of the next one and names
    // the screen it shows. Returns false once the run has gone on far too long.
    bool AfterFrame();

    // How each attempt in play ended, for the report.
    const std::vector<std::string>& Attempts() const { return attempts; }

private:
    std::string ScreenName() const;
    void Title();
    void Play();
    void FreePlay();
    int RideFrame() const;   // when this attempt rides; 0: it lets go before the goal
    void NoteAttemptEnd();
    void Press(int key);
    void Stick(int x, int y);

    CaptureBackend& backend;
    ScreenFlashes& flashes;
    int scene = -1;
    int sceneFrames = 0;        // frames since the scene began (or the attempt, in play and free play)
    int visit = 0;              // visits of the title so far
    bool buildComing = false;   // the stage is built anew on the next frame of play
    bool inAttempt = false;
    int attemptNumber = 0;      // attempts since play began
    bool crashed = false;       // the attempt in play crashed
    int attemptStage = 0;       // the stage of the attempt in play
    const FreePlayScene* freeAttempt = nullptr;
    int freeAttempts = 0;
    std::vector<std::string> attempts;
    int totalFrames = 0;
};
