// The title's characters: their jumps, throw-offs (never beyond 51), the walk
// that moves appended characters in the same frame, and the flight into the
// camera that sets the title leaving.
#include "core/AssetIndices.h"
#include "title/CTitleChara.h"
#include "title/TitleCamera.h"
#include "title/TitleTestFixture.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// 140 degrees in radians, the turn about y that a new character starts with.
constexpr float startTurn = 2.4434609f;

class TitleCharaTest : public TitleTestBase {
protected:
    void SetUp() override
    {
        TitleTestBase::SetUp();
        // Has to follow the base set-up, which resets Game. The object is gone at once; the tests
        // need only what its constructor leaves in Game.TitleCameraPosition.
        TitleCamera camera;   // puts the title camera at (0, 0, -500)
    }

    // A group holding just the one given character.
    static std::unique_ptr<CTitleChara> GroupOf(Vec3 position, std::int32_t state)
    {
        auto group = std::make_unique<CTitleChara>();
        // The default constructor already fills in two jumping characters, which would add moves,
        // throw-offs and draws of their own.
        group->charas.clear();
        group->charas.push_back(std::make_unique<CTitleChara>(position, state));
        return group;
    }

    static float Distance(Vec3 a, Vec3 b)
    {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    }
};

TEST_F(TitleCharaTest, TheGroupStartsWithTwoJumpingCharacters)
{
    CTitleChara group;
    ASSERT_EQ(group.charas.size(), 2u);
    const float xs[] = {-300.0f, 300.0f};
    for (std::size_t i = 0; i < 2; ++i) {
        const CTitleChara& c = *group.charas[i];
        EXPECT_EQ(c.position.x, xs[i]);
        EXPECT_EQ(c.position.y, 500.0f);
        EXPECT_EQ(c.position.z, 0.0f);
        EXPECT_EQ(c.state, CTitleChara::Jumping);
        EXPECT_EQ(c.rotation.y, startTurn);
        EXPECT_EQ(c.size, 30.0f);
        EXPECT_EQ(c.lift, 10.0f);
        EXPECT_TRUE(c.charas.empty());
    }
}

TEST_F(TitleCharaTest, DriftIsOneToFourUnitsEitherWay)
{
    std::set<float> drifts;
    for (int i = 0; i < 400; ++i) drifts.insert(CTitleChara({}, CTitleChara::Hopping).drift);
    // Comparing the whole set rules out zero and fractions as well; 400 characters give each of
    // the eight values ample chance to turn up.
    EXPECT_EQ(drifts, (std::set<float>{-4, -3, -2, -1, 1, 2, 3, 4}));
}

// Each frame takes 0.3 off lift and then adds lift to y. From 500 with lift 10, 33 frames add 330
// - 168.3 = 161.7, the peak at 661.7; frame 109 reaches -208.5, the first height below the floor
// at -200.
TEST_F(TitleCharaTest, FirstJumpPeaksNear661AndLandsAfter109FramesThenEvery68Or69)
{
    CTitleChara group;
    // The list holds owning pointers, so this one stays good while throw-offs make the list grow.
    CTitleChara* const first = group.charas[0].get();
    float peak = 0.0f;
    int peakFrame = 0;
    std::vector<int> landings;
    float laterPeak = -1000.0f;
    for (int frame = 1; frame <= 400; ++frame) {
        group.Update();
        if (first->position.y > peak) {
            peak = first->position.y;
            peakFrame = frame;
        }
        // lift equals 10.4 only in the frame that sets it, since the next update takes 0.3 off, so
        // each landing is counted once.
        if (first->lift == 10.4f) landings.push_back(frame);
        if (!landings.empty()) laterPeak = std::max(laterPeak, first->position.y);
    }
    EXPECT_NEAR(peak, 661.7f, 0.2f);
    EXPECT_EQ(peakFrame, 33);
    ASSERT_GE(landings.size(), 3u);
    EXPECT_EQ(landings[0], 109);
    for (std::size_t i = 1; i < landings.size(); ++i) {
        const int gap = landings[i] - landings[i - 1];
        // With lift 10.4, 68 frames end 3.4 above the start and 69 end 6.9 below it: from -208.5
        // the next landing is at -205.1 after 68, while a start above -203.4 needs 69.
        EXPECT_TRUE(gap == 68 || gap == 69) << "gap " << gap;
    }
    EXPECT_NEAR(laterPeak, -30.0f, 5.0f);
}

TEST_F(TitleCharaTest, ThrowOffsStopOnceTheListHolds51)
{
    CTitleChara group;
    std::size_t previous = group.charas.size();
    for (int frame = 0; frame < 6000; ++frame) {
        group.Update();
        ASSERT_LE(group.charas.size(), 51u);
        ASSERT_GE(group.charas.size(), previous);  // nobody leaves the list
        previous = group.charas.size();
    }
    EXPECT_EQ(group.charas.size(), 51u);
}

TEST_F(TitleCharaTest, AThrownOffCharacterMovesInTheFrameItAppears)
{
    auto group = GroupOf({100.0f, -30.0f, 0.0f}, CTitleChara::Jumping);
    CTitleChara* const parent = group->charas[0].get();
    // Hold the parent at the top of its jump until it throws one off.
    for (int frame = 0; frame < 200 && group->charas.size() == 1; ++frame) {
        // The update takes 0.3 off this, so the parent sinks 0.2 a frame, at most 40 in 200
        // frames: it gets no lower than -70 and does not land.
        parent->lift = 0.1f;
        group->Update();
    }
    ASSERT_EQ(group->charas.size(), 2u);
    const CTitleChara& child = *group->charas[1];
    EXPECT_EQ(child.state, CTitleChara::Hopping);
    // A new hop starts with lift 10; 9.7 and the matching step in y show one update in the frame
    // of the throw-off.
    EXPECT_FLOAT_EQ(child.lift, 9.7f);
    EXPECT_FLOAT_EQ(child.position.y, parent->position.y + 9.7f);
    EXPECT_FLOAT_EQ(child.position.x, parent->position.x + child.drift);
    EXPECT_FLOAT_EQ(child.rotation.y, startTurn + 0.034906585f);
}

TEST_F(TitleCharaTest, AHopThatLandsBecomesAJumpOnlyAfterTheJumpStep)
{
    auto group = GroupOf({0.0f, -195.0f, 0.0f}, CTitleChara::Hopping);
    CTitleChara& c = *group->charas[0];
    // -5 becomes -5.3 and takes y from -195 to -200.3, under the floor. Had the new jump been
    // stepped in the same frame, y would be -190.2.
    c.lift = -5.0f;
    const float drift = c.drift;
    group->Update();
    EXPECT_EQ(c.state, CTitleChara::Jumping);
    EXPECT_EQ(c.lift, 10.4f);
    EXPECT_FLOAT_EQ(c.position.y, -200.3f);   // moved once, by the hop
    EXPECT_EQ(c.position.x, drift);
    group->Update();
    EXPECT_FLOAT_EQ(c.position.y, -200.3f + 10.1f);
    EXPECT_EQ(c.position.x, drift);           // jumping in place
}

TEST_F(TitleCharaTest, AJumpRestartsBelowTheFloorWithoutClamping)
{
    auto group = GroupOf({0.0f, -199.0f, 0.0f}, CTitleChara::Jumping);
    CTitleChara& c = *group->charas[0];
    // -3 becomes -3.3, so y goes from -199 to -202.3 and stays there; the next jump starts from
    // that height.
    c.lift = -3.0f;
    group->Update();
    EXPECT_FLOAT_EQ(c.position.y, -202.3f);
    EXPECT_EQ(c.lift, 10.4f);
}

TEST_F(TitleCharaTest, ConfirmSendsEveryCharacterFlyingFiveUnitsAFrameAtTheCamera)
{
    CTitleChara group;
    for (int frame = 0; frame < 300; ++frame) group.Update();
    ASSERT_GT(group.charas.size(), 2u);
    std::vector<Vec3> before;
    for (const auto& c : group.charas) before.push_back(c->position);

    Game.TitleDecided = true;
    group.Update();
    const Vec3 aim{0.0f, 20.0f, -500.0f};
    for (std::size_t i = 0; i < group.charas.size(); ++i) {
        const CTitleChara& c = *group.charas[i];
        EXPECT_EQ(c.state, CTitleChara::Flying);
        EXPECT_NEAR(Distance(before[i], c.position), 5.0f, 1e-3f);
        // Coming a full 5 nearer to the aim while moving 5 is possible only in a straight line
        // towards it.
        EXPECT_NEAR(Distance(before[i], aim) - Distance(c.position, aim), 5.0f, 1e-3f);
        // 6 degrees in radians.
        EXPECT_FLOAT_EQ(c.rotation.x, 0.10471976f);
    }
    EXPECT_FALSE(Game.TitleLeaving);
}

TEST_F(TitleCharaTest, NearTheCameraACharacterSinksSetsLeavingAndThenHovers)
{
    auto group = GroupOf({0.0f, 0.0f, -450.0f}, CTitleChara::Flying);
    CTitleChara& c = *group->charas[0];
    group->Update();
    EXPECT_TRUE(Game.TitleLeaving);
    EXPECT_EQ(c.position.y, -5.0f);
    EXPECT_EQ(c.position.z, -450.0f);
    EXPECT_EQ(c.rotation.x, 0.0f);

    const Vec3 camera{0.0f, 0.0f, -500.0f};
    for (int frame = 0; frame < 300; ++frame) {
        group->Update();
        // After the first step it is sqrt(50 * 50 + 5 * 5), about 50.2, away; the band shows that
        // it neither passes through the camera nor drifts off.
        ASSERT_GE(Distance(c.position, camera), 50.0f);
        ASSERT_LT(Distance(c.position, camera), 66.0f);
    }
    EXPECT_TRUE(Game.TitleLeaving);
    EXPECT_LT(c.position.y, 0.0f);   // it hovers below the camera
}

TEST_F(TitleCharaTest, ACharacterAlreadyAtItsAimStaysPut)
{
    // Small enough that the aim point, 20 above the camera, is not "near".
    auto group = GroupOf({0.0f, 20.0f, -500.0f}, CTitleChara::Flying);
    CTitleChara& c = *group->charas[0];
    c.size = 5.0f;
    group->Update();
    // The way to the aim has length zero here; a division by it would give NaN, which equals
    // nothing and fails these checks.
    EXPECT_EQ(c.position.x, 0.0f);
    EXPECT_EQ(c.position.y, 20.0f);
    EXPECT_EQ(c.position.z, -500.0f);
    EXPECT_FALSE(Game.TitleLeaving);
}

TEST_F(TitleCharaTest, DrawPlacesTheModelForEveryCharacterInListOrder)
{
    Game.Models[playerModel] = LoadModelFile(Fixture("chara.mqo"));
    ASSERT_NE(Game.Models[playerModel], -1);
    CTitleChara group;
    for (int frame = 0; frame < 300; ++frame) group.Update();
    group.Draw();
    const auto draws = backend->CurrentFrame().Calls(CallKind::ModelDraw);
    ASSERT_EQ(draws.size(), group.charas.size());
    for (std::size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].handle, Game.Models[playerModel]);
        EXPECT_EQ(draws[i].modelPosition.x, group.charas[i]->position.x);
        EXPECT_EQ(draws[i].modelPosition.y, group.charas[i]->position.y);
        EXPECT_EQ(draws[i].modelRotation.y, group.charas[i]->rotation.y);
        EXPECT_EQ(draws[i].modelScale.x, 1.0f);
        EXPECT_EQ(draws[i].modelScale.z, 1.0f);
    }
    EXPECT_EQ(backend->CurrentFrame().Calls(CallKind::ModelAnimTime).size(), group.charas.size());
}

// Calm effects fade a flying character out near the camera in the drawing
// alone: it flies as it does without them, with the same draws.
TEST_F(TitleCharaTest, CalmEffectsFadeAFlyingCharacterOutNearTheCamera)
{
    Game.Models[playerModel] = LoadModelFile(Fixture("chara.mqo"));
    ASSERT_NE(Game.Models[playerModel], -1);
    const Vec3 camera = Game.TitleCameraPosition;
    for (int frame = 0; frame < 120; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        std::vector<RecordedCall> draws[2];
        Vec3 positions[2];
        // calm also serves as the index: 0 holds the plain run, 1 the calm one.
        for (const bool calm : {false, true}) {
            Game.CalmEffects = calm;
            // The same character, 500 from the camera, flown `frame` frames.
            const auto group = GroupOf({0.0f, 0.0f, 0.0f}, CTitleChara::Flying);
            // The bound is inclusive, so frame 0 already has one update. At 5 units each, the
            // distance falls under 420 after about 16 updates and under 120 after about 76, so 120
            // frames cover all three branches below.
            for (int i = 0; i <= frame; ++i) group->Update();
            group->Draw();
            draws[calm] = backend->CurrentFrame().Calls(CallKind::ModelDraw);
            positions[calm] = group->charas[0]->position;
            // Ends the frame, so that the second run's calls do not include the first's draw.
            backend->PresentFrame();
        }
        ASSERT_EQ(draws[0].size(), 1u);
        ASSERT_EQ(draws[1].size(), 1u);
        EXPECT_EQ(positions[1].y, positions[0].y);
        EXPECT_EQ(positions[1].z, positions[0].z);
        EXPECT_EQ(draws[0][0].modelOpacity, 1.0f);
        const float distance = Distance(positions[0], camera);
        if (distance >= 420.0f) {
            EXPECT_EQ(draws[1][0].modelOpacity, 1.0f);
        } else if (distance <= 120.0f) {
            EXPECT_EQ(draws[1][0].modelOpacity, 0.0f);
        } else {
            EXPECT_LT(draws[1][0].modelOpacity, 1.0f);
        }
    }
}

}  // namespace
