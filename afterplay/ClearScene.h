// Scene states 7 (create) and 8: all stages cleared; back to the title or
// free play. Owned by App.
#pragma once

class ClearScene {
public:
    ClearScene();          // Create
    void Update();
    void Release();
};
