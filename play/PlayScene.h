// createPlayScene and playScene: the thirty stages, played in order. Held by
// Game.CurrentPlayScene, created and destroyed by the scene switcher. It owns
// the obstacle field (and through it the obstacles), the stage's goal, the
// camera object and the player (and through it the rail). Each update either
// builds the stage afresh or runs one frame of play, drawing included.
#pragma once

#include "play/PlayCamera.h"
#include "platform/platform.h"

class CGoal;
class CObstacle;
class CPlayer;

constexpr Vec3 goalPosition{450.0f, 0.0f, 0.0f};   // where each stage's goal stands

class PlayScene {
public:
    PlayScene();
    ~PlayScene();                // the player, the camera, the goal, then the field

    PlayScene(const PlayScene&) = delete;
    PlayScene& operator=(const PlayScene&) = delete;

    // BuildStage when a rebuild is due, otherwise RunFrame.
    void Update();
    // A fresh player, goal, background and set of obstacles for CurrentStage;
    // music if none is playing. Draws nothing.
    void BuildStage();
    // One frame of play: the goal's fades, the obstacles, the player, the camera,
    // the drawing and the quit fade.
    void RunFrame();
    // The models' fade, the background, the objects, the stage counter and caption.
    void Draw();

    CObstacle* field = nullptr;  // the obstacle field; its list holds the stage's obstacles
    CGoal* goal = nullptr;       // null until the first stage build
    PlayCamera camera;
    CPlayer* player = nullptr;   // null until the first stage build
};
