// Scene states 9 (create) and 10: one free-play attempt; held by
// Game.CurrentFreePlayScene.
#pragma once

class FreePlayScene {
public:
    FreePlayScene();       // Create
    void Update();
    void Release();
};
