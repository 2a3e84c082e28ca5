// Scene states 3 (create) and 4: the rule picture until any input. Owned by App.
#pragma once

class IntroScene {
public:
    IntroScene();          // Create
    void Update();
    void Release();
};
