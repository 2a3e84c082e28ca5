// createFreePlayScene and freePlayScene: free play, one minute of obstacle-free
// attempts after all stages are cleared. One FreePlayScene is one attempt: a
// goal at (400, 0, 0), a fresh player with its rail, the camera, a random
// background and a random music track. The current attempt is held (owned) by
// Game.CurrentFreePlayScene, through which the player finds its goal; the
// switcher creates the first and releases the last, and Restart replaces one
// attempt by the next. The values that outlive an attempt (time left, time
// up, the countdown's x, the model opacity, the screen's alpha) live in Game.
// Main thread only.
#pragma once

#include <cstdint>

class CGoal;
class CPlayer;
class PlayCamera;

class FreePlayScene {
public:
    FreePlayScene();       // Create: one attempt; plays its track unless it plays already
    ~FreePlayScene();
    FreePlayScene(const FreePlayScene&) = delete;
    FreePlayScene& operator=(const FreePlayScene&) = delete;

    // One frame of free play on the current attempt, drawing included. A frame
    // that starts a new attempt deletes this one (through Restart) and draws
    // nothing; the countdown runs on every frame.
    void Update();
    // Destroys the attempt's player, camera and goal and stops its track. The
    // owner then deletes the record.
    void Release();
    // Releases the current attempt, makes a new one current and deletes the old record.
    static void Restart();

    CGoal* goal = nullptr;         // the attempt's goal
    PlayCamera* camera = nullptr;
    CPlayer* player = nullptr;     // the attempt's piece with its rail
    std::int32_t backgroundIndex = 0;
    std::int32_t musicIndex = 0;

private:
    void RunFrame();
    void Draw();
    void DestroyObjects();
    int Music() const;
    // The countdown, the time-up fade and the quit fade, on the current attempt.
    static void Countdown();
};
