// The rule screen's camera object. It holds no data: creating it puts the
// intro's camera variables (Game.IntroCamera*) at IntroCameraStart, looking
// along +z. Owned by IntroScene, which draws nothing 3D: the camera is only
// kept in a defined state.
#pragma once

#include "platform/platform.h"

constexpr Vec3 IntroCameraStart{0.0f, 0.0f, -500.0f};

class IntroCamera {
public:
    IntroCamera();
};
