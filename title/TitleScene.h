// Scene states 1 (create) and 2: the title picture, the jumping characters and
// the New Start / Continue menu. Owned by App.
#pragma once

class TitleScene {
public:
    TitleScene();          // Create
    void Update();
    void Release();
};
