#include "afterplay/CClearChara.h"

#include "core/AssetIndices.h"
#include "core/GameState.h"

namespace {

constexpr Vec3 leftStart{-400.0f, -300.0f, 100.0f};
constexpr Vec3 rightStart{400.0f, -300.0f, 100.0f};
constexpr float spinStep = 0.034906585f;   // 2 degrees a frame, the other way round from the title
constexpr float gravity = 0.5f;
constexpr float floorY = -230.0f;
constexpr int jumpRange = 10;              // a new jump has a lift of 10 to 20
constexpr float jumpBase = 10.0f;
constexpr Vec3 bigScale{3.0f, 3.0f, 3.0f};
// Calm effects draw the characters at half that: their jumps then sweep too
// small an area of the screen to flash.
constexpr Vec3 calmScale{1.5f, 1.5f, 1.5f};

}  // namespace

CClearChara::CClearChara()
{
    charas.push_back(std::make_unique<CClearChara>(leftStart));
    charas.push_back(std::make_unique<CClearChara>(rightStart));
}

CClearChara::CClearChara(Vec3 at) : position(at), state(Jumping) {}

void CClearChara::Update()
{
    // Both start below the floor at rest, so each draws a jump on its first frame.
    for (const auto& c : charas) {
        if (c->state != Jumping) continue;
        c->rotation.y -= spinStep;
        c->lift -= gravity;
        c->position.y += c->lift;
        if (c->position.y <= floorY) c->lift = static_cast<float>(RandomInclusive(jumpRange)) + jumpBase;
    }
}

void CClearChara::Draw() const
{
    const int model = Game.Models[playerModel];
    for (const auto& c : charas) {
        if (c->state == Hidden) continue;
        ModelPosition(model, c->position);
        ModelRotation(model, c->rotation);
        ModelScale(model, Game.CalmEffects ? calmScale : bigScale);
        ModelAnimTime(model, 0, 0.0f);
        ModelDraw(model);
    }
}
