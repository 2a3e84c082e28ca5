// The polymorphic base of everything placed in a 3D scene: the player piece,
// its rail head and pieces, the goal, the obstacles, the title characters and
// captions. Owners create objects with new and destroy them through the
// virtual destructor, its one virtual operation.
#pragma once

#include "platform/platform.h"

#include <cstdint>

class Object {
public:
    virtual ~Object() = default;

    Vec3 position{};
    Vec3 extent{};        // half-sizes of the box used by box-overlap tests
    Vec3 rotation{};      // radians about x, y, z
    float size = 0.0f;    // radius of sphere tests
    std::int32_t state = 0;
};
