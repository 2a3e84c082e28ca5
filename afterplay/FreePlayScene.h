// Scene states 9 (create) and 10: one free-play attempt; held by
// Game.CurrentFreePlayScene.
#pragma once

class CGoal;
class CPlayer;

class FreePlayScene {
public:
    FreePlayScene();       // Create
    void Update();
    void Release();

    CGoal* goal = nullptr;       // the attempt's goal
    CPlayer* player = nullptr;   // the attempt's piece with its rail
};
