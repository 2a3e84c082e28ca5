// The twelve movement patterns, run through the field's update: their cycles,
// their switches (same frame to a later handler, next frame to an earlier
// one), the staggered Circuit start, the Fountain's sparks, the fixed-seed
// Wander and Bounce, and the freeze while the piece rides.
#include "core/SceneNumbers.h"
#include "play/CObstacle.h"
#include "play/CPlayer.h"
#include "play/PlayScene.h"

#include "play/PlayFixture.h"

#include <cmath>
#include <vector>

namespace {

using namespace ObstaclePattern;

constexpr double pi = 3.14159265358979323846;

// The result lies between -180 and 180, so a difference between two of these can be off by a full
// turn and has to go through Wrap.
double AngleDegrees(Vec3 p)
{
    return std::atan2(static_cast<double>(p.y), static_cast<double>(p.x)) * 180.0 / pi;
}

// Brings an angle into the range above -180 up to and including 180. For example, index 4 of a
// burst stands at 240 degrees, which atan2 reports as -120; -120 - 240 = -360 wraps to 0.
double Wrap(double degrees)
{
    while (degrees > 180.0) degrees -= 360.0;
    while (degrees <= -180.0) degrees += 360.0;
    return degrees;
}

double Radius(Vec3 p)
{
    return std::hypot(static_cast<double>(p.x), static_cast<double>(p.y));
}

// The field is itself a CObstacle that holds the others, so a test appends to it and steps them
// all together with UpdateField.
class PatternTest : public PlayFixture {
protected:
    // The index given to an obstacle is its place in the order of Add calls, which Burst and
    // Circuit depend on. The field stores pointers, so a returned reference still names the same
    // obstacle after later Adds.
    CObstacle& Add(float x, float y, std::int32_t pattern)
    {
        field.Append(new CObstacle(x, y, 0.0f, pattern));
        return *field.At(field.Count() - 1);
    }
    void Run(int updates)
    {
        for (int i = 0; i < updates; ++i) field.UpdateField();
    }
    CObstacle field;
};

// ---------------------------------------------------------------- size and height

struct Checkpoint {
    const char* name;
    std::int32_t pattern;
    int updates;
    float size;
    float y;
    std::int32_t state;
};

// Size starts at 40, grows by 2 and shrinks by 1. Growth ends above 150: 40 + 56 * 2 = 152, then
// 132 updates bring it to 20. The next update shrinks to 19, switches and grows to 21, all at
// once. From the odd 21, later peaks are 151. Height moves by 7 and turns beyond 200: 29 * 7 =
// 203, and Rise sinks back to 196 in that same update, while Sink waits at -203 until the next.
const Checkpoint checkpoints[] = {
    {"GrowPeaksAt152", Grow, 56, 152.0f, 0.0f, Shrink},
    {"GrowShrinksFromTheNextUpdate", Grow, 57, 151.0f, 0.0f, Shrink},
    {"GrowBottomsAt20", Grow, 188, 20.0f, 0.0f, Shrink},
    {"GrowTurnsUpWithinOneUpdate", Grow, 189, 21.0f, 0.0f, Grow},
    {"GrowPeaksAt151Afterwards", Grow, 254, 151.0f, 0.0f, Shrink},
    {"GrowBottomsAgainAt20", Grow, 385, 20.0f, 0.0f, Shrink},
    {"ShrinkReaches20", Shrink, 20, 20.0f, 0.0f, Shrink},
    {"ShrinkTurnsUpWithinOneUpdate", Shrink, 21, 21.0f, 0.0f, Grow},
    {"RiseClimbs", Rise, 28, 40.0f, 196.0f, Rise},
    {"RiseTurnsAndSinksWithinOneUpdate", Rise, 29, 40.0f, 196.0f, Sink},
    {"RiseSinksTo203", Rise, 86, 40.0f, -203.0f, Rise},
    {"RiseClimbsFromTheNextUpdate", Rise, 87, 40.0f, -196.0f, Rise},
    {"SinkFallsTo203", Sink, 29, 40.0f, -203.0f, Rise},
    {"SinkClimbsFromTheNextUpdate", Sink, 30, 40.0f, -196.0f, Rise},
    {"SinkTurnsAt203WithinOneUpdate", Sink, 87, 40.0f, 196.0f, Sink},
};

class SizeAndHeight : public PatternTest, public ::testing::WithParamInterface<Checkpoint> {};

TEST_P(SizeAndHeight, Holds)
{
    const Checkpoint& c = GetParam();
    // The obstacle starts at the origin, so the expected heights are plain multiples of 7.
    CObstacle& obstacle = Add(0.0f, 0.0f, c.pattern);
    Run(c.updates);
    EXPECT_FLOAT_EQ(obstacle.size, c.size) << c.name;
    EXPECT_FLOAT_EQ(obstacle.position.y, c.y) << c.name;
    EXPECT_EQ(obstacle.state, c.state) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Patterns, SizeAndHeight, ::testing::ValuesIn(checkpoints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatternTest, GrowAndShrinkStayWithinTheirBounds)
{
    CObstacle& grow = Add(0.0f, 0.0f, Grow);
    CObstacle& shrink = Add(0.0f, 0.0f, Shrink);
    // 2000 updates cover many full cycles, so a drift in the turning points would show up.
    for (int update = 1; update <= 2000; ++update) {
        field.UpdateField();
        for (const CObstacle* o : {&grow, &shrink}) {
            ASSERT_GE(o->size, 20.0f) << "update " << update;
            // Only the first climb from the even size 40 can reach 152, and only for the obstacle
            // that starts by growing. The one that starts by shrinking turns at 21 and so peaks at
            // 151.
            ASSERT_LE(o->size, update <= 56 && o == &grow ? 152.0f : 151.0f) << "update " << update;
        }
    }
}

// ---------------------------------------------------------------- about the origin

TEST_F(PatternTest, BurstFliesOutSixtyDegreesApartThenOrbitsAtRadius240)
{
    for (int i = 0; i < 5; ++i) Add(0.0f, 0.0f, Burst);   // stage 17
    // The flight out covers 240 units in 60 updates, an average of 4 per update, and the orbit has
    // not begun yet.
    Run(60);
    for (int i = 0; i < 5; ++i) {
        const Vec3 p = field.At(i)->position;
        EXPECT_NEAR(Radius(p), 240.0, 1e-3) << "index " << i;
        EXPECT_NEAR(Wrap(AngleDegrees(p) - 60.0 * i), 0.0, 1e-3) << "index " << i;
    }
    Run(1);
    // The first orbit step takes index 1 from 60 to 58.5 degrees, so the orbit runs clockwise.
    EXPECT_NEAR(Wrap(AngleDegrees(field.At(1)->position) - 58.5), 0.0, 1e-3);
    Run(239);   // a full turn of 1.5 degrees per frame: 240 frames
    for (int i = 0; i < 5; ++i) {
        const Vec3 p = field.At(i)->position;
        // The tolerances are wider than before the orbit because float rounding adds up over 240
        // rotation steps.
        EXPECT_NEAR(Radius(p), 240.0, 0.05) << "index " << i;
        EXPECT_NEAR(Wrap(AngleDegrees(p) - 60.0 * i), 0.0, 0.01) << "index " << i;
    }
}

TEST_F(PatternTest, SwingTurnsEightRadiansFirstThenFollowsA360FrameCycle)
{
    CObstacle& obstacle = Add(120.0f, 120.0f, Swing);
    Vec3 before = obstacle.position;
    field.UpdateField();
    // An orbit step by a positive angle turns clockwise.
    EXPECT_NEAR(Wrap(AngleDegrees(obstacle.position) - AngleDegrees(before)),
                Wrap(-8.0 * 180.0 / pi), 1e-3);
    // The cycle begins at update 2, after the single large turn. Updates 2 to 180 turn by +2
    // degrees (179 of them) and 181 to 361 by -2 (181 of them), so each cycle ends 4 degrees
    // behind where it began.
    for (int update = 2; update <= 1000; ++update) {
        before = obstacle.position;
        field.UpdateField();
        const double expected = (update - 2) % 360 < 179 ? 2.0 : -2.0;
        ASSERT_NEAR(Wrap(AngleDegrees(obstacle.position) - AngleDegrees(before)), expected, 1e-3)
            << "update " << update;
    }
    // Swing only rotates about the origin, so the starting radius, about 169.7, must survive 1000
    // steps apart from rounding.
    EXPECT_NEAR(Radius(obstacle.position), Radius(Vec3{120.0f, 120.0f, 0.0f}), 0.05);
}

// ---------------------------------------------------------------- hop

TEST_F(PatternTest, HopFallsUnderGravityAndIsRelaunchedBelowMinus300)
{
    CObstacle& hop = Add(0.0f, 0.0f, Hop);
    field.UpdateField();
    // Gravity takes 0.5 off the lift before the move, so a starting lift of 15 gives 14.5 for both
    // lift and height.
    EXPECT_FLOAT_EQ(hop.lift, 14.5f);
    EXPECT_FLOAT_EQ(hop.position.y, 14.5f);
    int relaunches = 0;
    for (int update = 2; update <= 1500; ++update) {
        const float lift = hop.lift;
        const float y = hop.position.y;
        field.UpdateField();
        // y is never put back: it goes on from where the step left it.
        ASSERT_FLOAT_EQ(hop.position.y, y + (lift - 0.5f)) << "update " << update;
        // The new lift is chosen after the step that went below -300, so the position check above
        // still uses the old lift and the new one takes effect on the next update.
        if (hop.position.y < -300.0f) {
            ++relaunches;
            ASSERT_GE(hop.lift, 15.0f);
            ASSERT_LE(hop.lift, 25.0f);
            // The relaunch lift is a whole number from 15 to 25.
            ASSERT_EQ(hop.lift, std::floor(hop.lift));
        } else {
            ASSERT_FLOAT_EQ(hop.lift, lift - 0.5f) << "update " << update;
        }
    }
    EXPECT_GT(relaunches, 5);
}

// ---------------------------------------------------------------- circuit

struct CircuitCase {
    const char* name;
    std::uint32_t delayBefore;
    int starts[3];
    std::uint32_t delayAfter;
};

// The numbers fit a start once the update count reaches index * delay, with each start adding 30
// to the delay. From 0: index 0 makes it 30, index 1 starts at 30 and makes it 60, index 2 starts
// at 2 * 60 = 120 and leaves 90. From 90 the same steps give 120, then 2 * 150 = 300, and leave
// 180.
const CircuitCase circuitCases[] = {
    {"FirstVisitStartsOn1_30_120", 0, {1, 30, 120}, 90},
    {"RetryStartsOn1_120_300", 90, {1, 120, 300}, 180},
};

class CircuitStart : public PatternTest, public ::testing::WithParamInterface<CircuitCase> {};

TEST_P(CircuitStart, StaggersByTheSharedDelay)
{
    const CircuitCase& c = GetParam();
    // The delay lives in the shared record rather than in the field, so it carries over into a
    // retry; the second row begins with what the first leaves behind.
    Game.CircuitDelay = c.delayBefore;
    for (int i = 0; i < 3; ++i) Add(0.0f, 0.0f, Circuit);   // stage 5
    int started[3] = {0, 0, 0};
    // The last start expected is at update 300, so 400 updates leave room to notice a late one.
    // Only the first sight of legOne counts, since the tour comes back to that leg.
    for (int update = 1; update <= 400; ++update) {
        field.UpdateField();
        for (int i = 0; i < 3; ++i)
            if (!started[i] && field.At(i)->legOne) started[i] = update;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(started[i], c.starts[i]) << c.name << " index " << i;
    EXPECT_EQ(Game.CircuitDelay, c.delayAfter) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Patterns, CircuitStart, ::testing::ValuesIn(circuitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatternTest, CircuitToursItsThreeWaypointsInOrderAtEightPerFrame)
{
    Game.CircuitDelay = 5000;   // index 0 starts at once whatever the delay
    CObstacle& circuit = Add(0.0f, 0.0f, Circuit);
    field.UpdateField();
    EXPECT_TRUE(circuit.legOne);
    EXPECT_NEAR(circuit.position.y, 8.0f, 1e-4);   // the start moves in the same update
    int legOf = 1;
    int legChanges = 0;
    for (int update = 2; update <= 3000; ++update) {
        const Vec3 before = circuit.position;
        field.UpdateField();
        const Vec3 p = circuit.position;
        // The three flags act as one choice: exactly one is set on every update once the circuit
        // has started.
        ASSERT_EQ(circuit.legOne + circuit.legTwo + circuit.legThree, 1) << "update " << update;
        const int leg = circuit.legOne ? 1 : circuit.legTwo ? 2 : 3;
        const double moved = std::hypot(p.x - before.x, p.y - before.y);
        if (leg == legOf || leg == 1) {
            // One step; finishing the third leg leaves the first for the next frame.
            ASSERT_NEAR(moved, 8.0, 1e-3) << "update " << update;
        } else {
            // The first and second legs go straight on to the next in the same update.
            ASSERT_GT(moved, 0.0) << "update " << update;
            // Two steps of 8 make at most 16. The distance is measured straight from start to end,
            // so turning a corner between the steps makes it shorter.
            ASSERT_LE(moved, 16.0 + 1e-3) << "update " << update;
        }
        if (leg != legOf) {
            // The order is 1, 2, 3 and back to 1: 3 % 3 + 1 = 1.
            ASSERT_EQ(leg, legOf % 3 + 1) << "update " << update;
            ++legChanges;
            legOf = leg;
        }
    }
    EXPECT_GT(legChanges, 20);
}

// ---------------------------------------------------------------- fountain and sparks

TEST_F(PatternTest, FountainBelowTheFloorClimbsAt14_7UntilAboveIt)
{
    CObstacle& fountain = Add(0.0f, -300.0f, Fountain);   // stage 9
    // Seven steps of 14.7 are needed to pass -200: after six the height is -211.8, after seven
    // -197.1. The lift stays constant meanwhile because it is set afresh on each of these updates.
    for (int update = 1; update <= 7; ++update) {
        field.UpdateField();
        EXPECT_NEAR(fountain.position.y, -300.0f + 14.7f * update, 1e-3) << "update " << update;
        EXPECT_FLOAT_EQ(fountain.rotation.y, 0.034906585f * update);
    }
    EXPECT_FLOAT_EQ(fountain.lift, 14.7f);   // above -200: no longer reset
}

TEST_F(PatternTest, FountainSpawnsSparksOnlyAtItsApexWhileTheFieldHoldsFewerThanTen)
{
    Add(-150.0f, -300.0f, Fountain);   // stage 21
    Add(150.0f, -300.0f, Fountain);
    int spawns = 0;
    for (int update = 1; update <= 6000; ++update) {
        std::vector<float> lifts;
        const int before = field.Count();
        field.UpdateField();
        ASSERT_LE(field.Count(), 10);
        // New obstacles go to the end of the field, so those from the old count onwards were made
        // in this update.
        for (int i = before; i < field.Count(); ++i) {
            ++spawns;
            const CObstacle& spark = *field.At(i);
            ASSERT_NE(spark.state, Fountain) << "a new spark has not reached the floor";
            // Its first update came in the frame that made it: one step of lift 15.
            ASSERT_FLOAT_EQ(spark.lift, 14.5f);
        }
        for (int i = 0; i < field.Count(); ++i) {
            const CObstacle& o = *field.At(i);
            if (o.state == Spark) {
                ASSERT_GE(o.position.x, -300.0f);
                ASSERT_LE(o.position.x, 300.0f);
            }
        }
    }
    // The field starts with 2 and is full at 10. A spark turns into a fountain rather than
    // leaving, so no place is freed and the total is exactly 8.
    EXPECT_EQ(spawns, 8);
}

TEST_F(PatternTest, SparkStartsAtTheFountainRisesDriftsAndBecomesAFountainAtTheFloor)
{
    // Nine obstacles: room for exactly one spark.
    for (int i = 0; i < 8; ++i) Add(5000.0f, 5000.0f, Grow);
    CObstacle& fountain = Add(0.0f, 0.0f, Fountain);
    int spawnedOn = 0;
    Vec3 apex{};
    for (int update = 1; update <= 2000 && !spawnedOn; ++update) {
        field.UpdateField();
        if (field.Count() == 10) {
            spawnedOn = update;
            apex = fountain.position;
            EXPECT_LE(fountain.lift, 0.0f);
            // Gravity for a fountain is 0.3 per update, so a lift between -0.3 and 0 means the
            // first update on which it stopped rising.
            EXPECT_GE(fountain.lift, -0.3f);
        }
    }
    ASSERT_NE(spawnedOn, 0);
    CObstacle& spark = *field.At(9);
    EXPECT_EQ(spark.state, Spark);
    // The spark starts where the fountain stands and is updated in the same frame: lift 15 less
    // 0.5 moves it up 14.5, and it drifts sideways by its direction.
    EXPECT_FLOAT_EQ(spark.position.y, apex.y + 14.5f);
    EXPECT_FLOAT_EQ(spark.position.x, apex.x + static_cast<float>(spark.direction));
    int updates = 0;
    // The cap of 1000 keeps a spark that never lands from hanging the test; the state check after
    // the loop then fails instead.
    while (spark.state == Spark && updates < 1000) {
        field.UpdateField();
        ++updates;
    }
    EXPECT_EQ(spark.state, Fountain);
    EXPECT_LE(spark.position.y, -200.0f);
    // The lift is set to 15 on landing, so the new fountain starts upwards instead of keeping its
    // falling speed.
    EXPECT_EQ(spark.lift, 15.0f);
    // A full field spawns no more.
    Run(2000);
    EXPECT_EQ(field.Count(), 10);
}

TEST_F(PatternTest, FullFieldSpawnsNothingAndDrawsNoChance)
{
    for (int i = 0; i < 9; ++i) Add(5000.0f, 5000.0f, Grow);
    Add(0.0f, 0.0f, Fountain);
    // Nothing else in this field draws from the seeded generator. If the fountain drew even once,
    // the number taken after the run would no longer be the first of the sequence, and it would
    // differ from the one drawn after seeding again.
    PlatformSeedRandom(7);
    Run(1000);
    EXPECT_EQ(field.Count(), 10);
    const int next = RandomInclusive(1000000);
    PlatformSeedRandom(7);
    EXPECT_EQ(next, RandomInclusive(1000000));
}

// ---------------------------------------------------------------- wander and bounce

TEST_F(PatternTest, WanderPausesEightyUpdatesThenTravelsAtTenToAFixedSeedTarget)
{
    CObstacle& wander = Add(0.0f, 0.0f, Wander);
    // While seekTarget is true the obstacle is pausing, and it becomes false when a target has
    // been chosen.
    Run(79);
    EXPECT_EQ(wander.position.x, 0.0f);
    EXPECT_TRUE(wander.seekTarget);
    field.UpdateField();   // the 80th picks the target and does not move yet
    // The fixed generator's first draws from state 1 are 41 and 18467.
    const float targetX = static_cast<float>(41.0 * 601 / 32768) - 300.0f;
    // A draw out of 32768 is scaled to a range of 601 or 401 and shifted to centre on zero. Here
    // that gives a target of about (-299.25, 25.99). The x draw comes first, so swapping the two
    // calls would change every later target.
    const float targetY = static_cast<float>(18467.0 * 401 / 32768) - 200.0f;
    EXPECT_FLOAT_EQ(wander.motion.x, targetX);
    EXPECT_FLOAT_EQ(wander.motion.y, targetY);
    EXPECT_FALSE(wander.seekTarget);
    EXPECT_EQ(wander.speed, 10.0f);
    EXPECT_EQ(wander.position.x, 0.0f);

    int travelled = 0;
    // The limit of 100 only guards against a target that is never reached.
    while (!wander.seekTarget && travelled < 100) {
        const Vec3 before = wander.position;
        field.UpdateField();
        ++travelled;
        EXPECT_NEAR(std::hypot(wander.position.x - before.x, wander.position.y - before.y), 10.0, 1e-3);
    }
    const double distance = std::hypot(double(targetX), double(targetY));
    // Travel ends when 10 or less remains. The distance is about 300.37: after 29 steps 10.37 is
    // left, after 30 only 0.37, so the count is 30. The obstacle rests there without snapping onto
    // the target.
    EXPECT_EQ(travelled, static_cast<int>(std::ceil((distance - 10.0) / 10.0)));
    const Vec3 rest = wander.position;
    Run(79);
    EXPECT_EQ(wander.position.x, rest.x);
    EXPECT_TRUE(wander.seekTarget);
    field.UpdateField();
    EXPECT_FALSE(wander.seekTarget);
    // The second target uses the third draw for x, since the first used two: 6334 * 601 / 32768 -
    // 300 is about -183.83.
    EXPECT_FLOAT_EQ(wander.motion.x, static_cast<float>(6334.0 * 601 / 32768) - 300.0f);
}

TEST_F(PatternTest, WanderStandingOnItsTargetStaysPutInsteadOfGoingNaN)
{
    CObstacle& wander = Add(25.0f, -40.0f, Wander);
    wander.seekTarget = false;
    wander.speed = 10.0f;
    // For Wander, motion holds the target point, not a velocity. Making it equal to the position
    // gives a distance of zero, where normalising the direction would divide zero by zero.
    wander.motion = wander.position;
    field.UpdateField();
    EXPECT_EQ(wander.position.x, 25.0f);
    EXPECT_EQ(wander.position.y, -40.0f);
    // Being on the target counts as arrival, so the pause begins again.
    EXPECT_TRUE(wander.seekTarget);
}

TEST_F(PatternTest, BounceWaitsNineUpdatesThenKeepsItsSpeedAndReflectsAtTheBounds)
{
    CObstacle& bounce = Add(0.0f, 0.0f, Bounce);
    Run(9);
    EXPECT_EQ(bounce.position.x, 0.0f);
    EXPECT_EQ(bounce.motion.x, 0.0f);
    // The tenth update both draws the velocity and takes the first step with it.
    field.UpdateField();
    // For Bounce, motion is a velocity per update. The two draws give about -9.97 for x and 1.84
    // for y.
    const float vx = static_cast<float>(41.0 * 21 / 32768) - 10.0f;
    const float vy = static_cast<float>(18467.0 * 21 / 32768) - 10.0f;
    EXPECT_FLOAT_EQ(bounce.motion.x, vx);
    EXPECT_FLOAT_EQ(bounce.motion.y, vy);
    EXPECT_FLOAT_EQ(bounce.position.x, vx);
    int reflectionsX = 0;
    int reflectionsY = 0;
    // The slow y speed needs about 272 updates to cross the 500 between its bounds, so 3000
    // updates are only just enough for more than ten reflections.
    for (int update = 11; update <= 3000; ++update) {
        const Vec3 before = bounce.position;
        const Vec3 motion = bounce.motion;
        field.UpdateField();
        // The bound is tested on the position before the step.
        const bool flipX = before.x > 300.0f || before.x < -300.0f;
        const bool flipY = before.y > 250.0f || before.y < -250.0f;
        ASSERT_EQ(bounce.motion.x, flipX ? -motion.x : motion.x) << "update " << update;
        ASSERT_EQ(bounce.motion.y, flipY ? -motion.y : motion.y) << "update " << update;
        // Because the flip comes one update after the bound is crossed, the obstacle may overshoot
        // by up to one step. That same update then moves it back inside, so it does not flip twice
        // in a row.
        ASSERT_LE(std::fabs(bounce.position.x), 300.0f + std::fabs(vx));
        ASSERT_LE(std::fabs(bounce.position.y), 250.0f + std::fabs(vy));
        reflectionsX += flipX;
        reflectionsY += flipY;
    }
    EXPECT_GT(reflectionsX, 10);
    EXPECT_GT(reflectionsY, 10);
}

// ---------------------------------------------------------------- the ride

TEST_F(PatternTest, NothingMovesCountsOrSpawnsWhileThePieceRides)
{
    Game.SceneState = playScene;
    Game.CurrentStage = 29;
    Game.CurrentPlayScene = new PlayScene();
    PlayScene& scene = *Game.CurrentPlayScene;
    scene.BuildStage();
    // These updates put the stage in mid-motion, so the freeze is tested on running timers and not
    // on starting values.
    for (int i = 0; i < 150; ++i) scene.field->UpdateField();

    struct Snapshot {
        Vec3 position, motion;
        float size, speed, lift;
        std::int32_t timer, state;
        bool seek, one, two, three;
    };
    // Copies the values, since the obstacles change in place and kept pointers would compare each
    // one with itself.
    const auto take = [&scene] {
        std::vector<Snapshot> all;
        for (const CObstacle* o : scene.field->obstacles)
            all.push_back({o->position, o->motion, o->size, o->speed, o->lift, o->timer, o->state,
                           o->seekTarget, o->legOne, o->legTwo, o->legThree});
        return all;
    };
    const auto before = take();
    const std::uint32_t delay = Game.CircuitDelay;
    const std::uint32_t fixedState = Game.FixedRandomState;
    // From here on the field's updates must do nothing, although they are still called as usual.
    scene.player->state = PlayerState::Riding;
    for (int i = 0; i < 100; ++i) scene.field->UpdateField();
    const auto after = take();
    // Equal counts show that nothing was spawned and make it valid to index both lists together.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].position.x, before[i].position.x) << i;
        EXPECT_EQ(after[i].position.y, before[i].position.y) << i;
        EXPECT_EQ(after[i].timer, before[i].timer) << i;
        EXPECT_EQ(after[i].state, before[i].state) << i;
        EXPECT_EQ(after[i].size, before[i].size) << i;
        EXPECT_EQ(after[i].one, before[i].one) << i;
        EXPECT_EQ(after[i].motion.x, before[i].motion.x) << i;
    }
    // A circuit start would raise this delay, and a Wander or Bounce choice would advance the
    // fixed generator, so both values catch work that leaves no trace in the positions.
    EXPECT_EQ(Game.CircuitDelay, delay);
    EXPECT_EQ(Game.FixedRandomState, fixedState);
    // Drawing still turns them.
    const float turn = scene.field->At(0)->rotation.y;
    // One DrawField adds 0.034906585 radians, which is 2 degrees, even while the updates are
    // frozen.
    scene.field->DrawField();
    EXPECT_FLOAT_EQ(scene.field->At(0)->rotation.y, turn + 0.034906585f);
}

}  // namespace
