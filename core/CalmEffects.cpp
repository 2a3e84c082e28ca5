#include "core/CalmEffects.h"

#include "core/GameState.h"

#include <algorithm>

namespace {

// At 5 units a frame the fade takes a second, too slow to flash.
constexpr float fadeStarts = 420.0f;   // a little nearer than the play field, 500 from the camera
constexpr float goneWithin = 120.0f;   // twice the 60 within which a flight turns to hovering

}  // namespace

float CalmFlightOpacity(Vec3 position, Vec3 camera)
{
    if (!Game.CalmEffects) return 1.0f;
    const float distance = VectorLength(Vec3{position.x - camera.x, position.y - camera.y, position.z - camera.z});
    return std::clamp((distance - goneWithin) / (fadeStarts - goneWithin), 0.0f, 1.0f);
}
