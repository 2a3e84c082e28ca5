// Scene states 5 (create) and 6: the thirty stages. Held by Game.CurrentPlayScene.
#pragma once

class PlayScene {
public:
    PlayScene();
    ~PlayScene();
    void Update();
};
