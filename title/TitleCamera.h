// The title's camera object. It holds no data: creating it puts the title's
// camera variables (Game.TitleCamera*) at TitleCameraStart, looking along +z.
// Owned by TitleScene; nothing in the title moves the camera afterwards.
#pragma once

#include "platform/platform.h"

constexpr Vec3 TitleCameraStart{0.0f, 0.0f, -500.0f};

class TitleCamera {
public:
    TitleCamera();
};
