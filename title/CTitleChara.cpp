#include "title/CTitleChara.h"

#include "core/AssetIndices.h"
#include "core/CalmEffects.h"
#include "core/GameState.h"
#include "platform/platform.h"

namespace {

constexpr float startTurn = 2.4434609f;    // 140 degrees about y
constexpr float characterSize = 30.0f;
constexpr float startLift = 10.0f;
constexpr float jumpLift = 10.4f;          // the lift of every jump after the first
constexpr float gravity = 0.3f;
constexpr float spinStep = 0.034906585f;   // 2 degrees a frame about y
constexpr float tumbleStep = 0.10471976f;  // 6 degrees a frame about x while flying
constexpr float floorY = -200.0f;
constexpr float flightSpeed = 5.0f;
constexpr float sinkStep = 5.0f;
constexpr float aimAboveCamera = 20.0f;
constexpr int throwOffDraw = 10;           // RandomInclusive(10) >= 8: 3 chances in 11
constexpr int throwOffAtLeast = 8;

const Vec3 firstLeft{-300.0f, 500.0f, 0.0f};
const Vec3 firstRight{300.0f, 500.0f, 0.0f};

}  // namespace

// ---------------------------------------------------------------- life

CTitleChara::CTitleChara()
{
    charas.push_back(std::make_unique<CTitleChara>(firstLeft, Jumping));
    charas.push_back(std::make_unique<CTitleChara>(firstRight, Jumping));
}

CTitleChara::CTitleChara(Vec3 start, std::int32_t startState)
{
    position = start;
    state = startState;
    rotation = {0.0f, startTurn, 0.0f};
    size = characterSize;
    lift = startLift;
    // Two draws, side first: the hop goes 1 to 4 units a frame left or right.
    const int side = RandomInclusive(1);
    const int distance = RandomInclusive(3) + 1;
    drift = static_cast<float>(side == 0 ? -distance : distance);
}

// ---------------------------------------------------------------- frame

void CTitleChara::Update()
{
    // The length is read again at every step: appended characters move this frame.
    for (std::size_t i = 0; i < charas.size(); ++i) {
        CTitleChara* const c = charas[i].get();
        if (Game.TitleDecided) c->state = Flying;
        // One move per character and frame: a hop that lands becomes a jump
        // only after the jump step has passed.
        if (c->state == Jumping) Jump(*c);
        if (c->state == Hopping) c->Hop();
        if (c->state == Flying) c->Fly();
    }
}

void CTitleChara::Draw() const
{
    const int model = Game.Models[playerModel];
    for (const auto& c : charas) {
        ModelPosition(model, c->position);
        ModelRotation(model, c->rotation);
        ModelScale(model, {1.0f, 1.0f, 1.0f});
        ModelAnimTime(model, 0, 0.0f);
        // Calm effects fade a character out as it flies near the camera.
        const bool calm = Game.CalmEffects && c->state == Flying;
        if (calm) ModelOpacity(model, Game.TitleModelOpacity * CalmFlightOpacity(c->position, Game.TitleCameraPosition));
        ModelDraw(model);
        if (calm) ModelOpacity(model, Game.TitleModelOpacity);
    }
}

// ---------------------------------------------------------------- motion

// One frame of a jump in place; at the top of the jump the character may throw
// off a new one, appended to this group's list.
void CTitleChara::Jump(CTitleChara& c)
{
    c.rotation.y += spinStep;
    c.lift -= gravity;
    c.position.y += c.lift;
    if (charas.size() <= throwOffLimit && c.lift >= -gravity && c.lift <= 0.0f) {
        if (RandomInclusive(throwOffDraw) >= throwOffAtLeast)
            charas.push_back(std::make_unique<CTitleChara>(c.position, Hopping));
    }
    // The next jump starts wherever the character is; the position is not clamped.
    if (c.position.y <= floorY) c.lift = jumpLift;
}

// One frame of the sideways hop of a thrown-off character; it settles into
// jumping in place where it lands.
void CTitleChara::Hop()
{
    rotation.y += spinStep;
    lift -= gravity;
    position.y += lift;
    position.x += drift;
    if (position.y <= floorY) {
        state = Jumping;
        lift = jumpLift;
    }
}

// One frame of the flight into the camera. Within 60 of it the character sets
// the title leaving and sinks instead, so it hovers about that far below it.
void CTitleChara::Fly()
{
    const Vec3 camera = Game.TitleCameraPosition;
    const float dx = camera.x - position.x;
    const float dy = camera.y - position.y;
    const float dz = camera.z - position.z;
    const float reach = 2.0f * size;
    if (dx * dx + dy * dy + dz * dz < reach * reach) {
        Game.TitleLeaving = true;
        position.y -= sinkStep;
        return;
    }
    rotation.x += tumbleStep;
    const Vec3 aim{camera.x, camera.y + aimAboveCamera, camera.z};
    const Vec3 toAim{aim.x - position.x, aim.y - position.y, aim.z - position.z};
    const float length = VectorLength(toAim);
    if (length <= 0.0f) return;  // already at the aim point: no direction to fly in
    const float step = flightSpeed / length;
    position.x += toAim.x * step;
    position.y += toAim.y * step;
    position.z += toAim.z * step;
}
