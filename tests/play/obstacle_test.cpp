// CObstacle as an obstacle (construction, drawing) and as the field (its list).
#include "core/AssetIndices.h"
#include "play/CObstacle.h"
#include "play/FixedRandom.h"

#include "play/PlayFixture.h"

#include <cmath>

namespace {

using namespace ObstaclePattern;

// CObstacle serves as a single obstacle and, built without arguments, as the list that owns
// others; the cases here check the two roles apart. Where a constructor draws random numbers, the
// test seeds the generator, takes the same draws by hand and seeds again, so the number and order
// of draws are fixed as well as the values. Drawing is judged from the calls the backend records.
class ObstacleTest : public PlayFixture {};

TEST_F(ObstacleTest, ConstructorSetsDefaultsAndDrawsDirectionSideThenStep)
{
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        PlatformSeedRandom(seed);
        const int side = RandomInclusive(1);
        const int step = RandomInclusive(3) + 1;
        // The first draw gives the sign and the second the size: side 0 with a step draw of 2
        // gives -3, side 1 gives 3. The added 1 keeps the direction off zero.
        const int expected = side != 0 ? step : -step;

        PlatformSeedRandom(seed);
        const CObstacle obstacle(12.5f, -7.0f, 0.0f, Wander);
        EXPECT_EQ(obstacle.direction, expected) << "seed " << seed;
        EXPECT_NE(obstacle.direction, 0);
        // Exactly two draws: the generator goes on where a third draw would start.
        const int next = RandomInclusive(1000);
        PlatformSeedRandom(seed);
        RandomInclusive(1);
        RandomInclusive(3);
        EXPECT_EQ(next, RandomInclusive(1000)) << "seed " << seed;

        EXPECT_FLOAT_EQ(obstacle.position.x, 12.5f);
        EXPECT_FLOAT_EQ(obstacle.position.y, -7.0f);
        EXPECT_EQ(obstacle.state, Wander);
        EXPECT_EQ(obstacle.size, 40.0f);
        EXPECT_EQ(obstacle.timer, 0);
        EXPECT_EQ(obstacle.speed, 8.0f);
        EXPECT_EQ(obstacle.lift, 15.0f);
        EXPECT_TRUE(obstacle.seekTarget);
        EXPECT_FALSE(obstacle.legOne || obstacle.legTwo || obstacle.legThree);
        EXPECT_EQ(obstacle.motion.x, 0.0f);
        EXPECT_EQ(obstacle.extent.x, 0.0f);
        EXPECT_EQ(obstacle.rotation.y, 0.0f);
        EXPECT_TRUE(obstacle.obstacles.empty());
    }
}

TEST_F(ObstacleTest, FieldStartsZeroAndEmpty)
{
    CObstacle field;
    EXPECT_EQ(field.Count(), 0);
    EXPECT_EQ(field.size, 0.0f);
    EXPECT_EQ(field.state, 0);
    EXPECT_EQ(field.speed, 0.0f);
    EXPECT_EQ(field.direction, 0);
    // An empty field neither moves, draws nor draws random numbers.
    LoadAssets();
    // Compared below with the first draw after seed 1, so the fixture and LoadAssets have to leave
    // the generator at the start of that seed.
    const int before = RandomInclusive(1000);
    PlatformSeedRandom(1);
    field.UpdateField();
    field.DrawField();
    EXPECT_EQ(RandomInclusive(1000), before);
    EXPECT_TRUE(backend->CurrentFrame().Calls(CallKind::ModelDraw).empty());
}

int destroyed = 0;
struct CountedObstacle : CObstacle {
    using CObstacle::CObstacle;
    // Counts deletions made through CObstacle pointers, which reach this destructor because the
    // base's is virtual.
    ~CountedObstacle() override { ++destroyed; }
};

TEST_F(ObstacleTest, FieldKeepsAppendOrderAndDestroysWhatItHolds)
{
    destroyed = 0;
    {
        // The inner scope ends the field's life before the last check: Empty destroys 3, the
        // field's own destructor the 2 appended afterwards, 5 in total.
        CObstacle field;
        for (int i = 0; i < 3; ++i) field.Append(new CountedObstacle(float(i), 0.0f, 0.0f, Grow));
        ASSERT_EQ(field.Count(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(field.At(i)->position.x, float(i));
        field.Empty();
        EXPECT_EQ(destroyed, 3);
        EXPECT_EQ(field.Count(), 0);
        field.Append(new CountedObstacle(0.0f, 0.0f, 0.0f, Grow));
        field.Append(new CountedObstacle(0.0f, 0.0f, 0.0f, Grow));
    }
    EXPECT_EQ(destroyed, 5);
}

TEST_F(ObstacleTest, DrawFieldTurnsAndScalesEachObstacleWithTheObstacleModel)
{
    LoadAssets();
    if (!ModelsLoaded()) GTEST_SKIP() << "no model reader on this build yet";
    CObstacle field;
    field.Append(new CObstacle(10.0f, 20.0f, 0.0f, Grow));
    field.Append(new CObstacle(-30.0f, 0.0f, 0.0f, Shrink));
    // The scale is size over 31, so this obstacle draws at exactly 1 and the other, at its default
    // 40, at about 1.29.
    field.At(1)->size = 31.0f;

    // Two draws with no update between them show that drawing itself turns the obstacles, by 2
    // degrees a call. The record runs obstacle 0, 1, 0, 1, so draws 0 and 2 belong to the same
    // one.
    field.DrawField();
    field.DrawField();
    const auto draws = backend->CurrentFrame().Calls(CallKind::ModelDraw);
    ASSERT_EQ(draws.size(), 4u);
    for (const auto& draw : draws) EXPECT_EQ(draw.handle, Game.Models[obstacleModel]);
    EXPECT_FLOAT_EQ(draws[0].modelPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(draws[0].modelPosition.y, 20.0f);
    EXPECT_FLOAT_EQ(draws[0].modelScale.x, 40.0f / 31.0f);
    EXPECT_FLOAT_EQ(draws[1].modelScale.y, 1.0f);
    EXPECT_FLOAT_EQ(draws[0].modelRotation.y, 0.034906585f);
    EXPECT_FLOAT_EQ(draws[2].modelRotation.y, 2 * 0.034906585f);
    EXPECT_FLOAT_EQ(draws[3].modelPosition.x, -30.0f);
    // The animation time is set before each draw.
    EXPECT_EQ(backend->CurrentFrame().Calls(CallKind::ModelAnimTime).size(), 4u);
}

TEST(FixedRandomTest, FollowsTheFixedSequenceFromStateOne)
{
    Game.Reset();
    const std::int32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (const std::int32_t value : expected) EXPECT_EQ(FixedRandom(), value);
    Game.Reset();
    // The result keeps its fraction: 41 * 601 / 32768 is about 0.752.
    EXPECT_FLOAT_EQ(FixedRandomBelow(601), static_cast<float>(41.0 * 601 / 32768));
}

}  // namespace
