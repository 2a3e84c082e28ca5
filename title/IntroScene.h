// createIntroScene and introScene: the rule picture "Rule.png" at full strength
// until any key (Caps Lock and the input-method keys excepted), pad input or
// click is down, then an 85-frame fade and play (createPlayScene). It does not look at
// the quit request: Esc dismisses it like any key. Owned by App; owns its
// camera object. Main thread only.
#pragma once

#include <cstdint>

class IntroCamera;

class IntroScene {
public:
    IntroScene();          // Create
    ~IntroScene();
    IntroScene(const IntroScene&) = delete;
    IntroScene& operator=(const IntroScene&) = delete;

    void Update();         // one frame, drawing included
    void Release();        // destroys the camera

    IntroCamera* camera = nullptr;
    std::int32_t alpha = 255;
    bool dismissed = false;  // an input was seen; the picture is fading out
};
