// The autoplayer's stroke planner: the pieces it predicts are the pieces the
// game's rail head lays for the same stick values, and its strokes keep clear
// of the obstacles they are planned round, or it finds none.
#include "core/SceneNumbers.h"
#include "support/TestWorld.h"
#include "play/CGoal.h"
#include "play/CObstacle.h"
#include "play/CPlayer.h"
#include "play/CRail.h"
#include "play/PlayScene.h"
#include "tools/sim/StrokePlanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

const Vec3 playGoal{450.0f, 0.0f, 0.0f};
const Vec3 goalExtent{50.0f, 70.0f, 1.0f};

GoalZone PlayZone()
{
    return GoalZone::OfGoal(playGoal, goalExtent);
}

// The fewest frames any stroke needs: 3 units a frame from the start until
// past the zone's near edge (x 429).
std::int64_t FewestFrames()
{
    std::int64_t frames = 1;
    while (PlayerStart.x + 3.0f * static_cast<float>(frames) <= 429.0f) ++frames;
    return frames;
}

// Obstacle layouts, as the piece sees them (reach = obstacle size + 30).
struct LayoutCase {
    const char* name;
    std::vector<Disc> discs;
    bool wayThrough;
    bool noLonger;     // a way round that costs no more than a straight stroke (but rounding at its turns)
};

const LayoutCase layouts[] = {
    {"Empty", {}, true, true},
    {"BigGrowAtTheOrigin", {{0, 0, 181}}, true, true},
    {"RingWithAGapAbove",
     {{-240, 0, 70}, {-120, -208, 70}, {120, -208, 70}, {240, 0, 70}, {120, 208, 70}, {0, 0, 70}},
     true, false},
    {"SwingsAndSmallGrow", {{0, 250, 70}, {0, -250, 70}, {100, 0, 70}, {-100, 0, 70}, {0, 0, 50}}, true, false},
    {"DiscsBesideTheStartAndTheGoal", {{-400, 100, 70}, {-400, -100, 70}, {450, 110, 70}, {350, -110, 70}}, true, false},
    {"WallAcrossTheField", {{0, -280, 70}, {0, -160, 70}, {0, -40, 70}, {0, 80, 70}, {0, 200, 70}, {0, 300, 70}},
     false, false},
    {"GoalSurrounded", {{450, 90, 70}, {450, -90, 70}, {360, 0, 70}, {540, 0, 70}}, false, false},
};

void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlannerLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PlannerLayouts, StrokeStaysClearOrNoneIsFound)
{
    const LayoutCase& c = GetParam();
    const StrokePlanner planner(PlayZone());
    const std::optional<Stroke> stroke = planner.Plan(c.discs);
    ASSERT_EQ(stroke.has_value(), c.wayThrough) << c.name;
    if (!stroke) return;

    // Every piece is ridden over while the obstacles stand still: none may be touched.
    EXPECT_GE(StrokePlanner::Clearance(stroke->pieces, c.discs), 1.0f) << c.name;
    // The stroke ends on the frame the newest piece enters the goal zone, and not before.
    ASSERT_FALSE(stroke->pieces.empty()) << c.name;
    EXPECT_TRUE(PlayZone().Holds(stroke->pieces.back())) << c.name;
    for (std::size_t i = 0; i + 1 < stroke->pieces.size(); ++i)
        ASSERT_FALSE(PlayZone().Holds(stroke->pieces[i])) << c.name << " piece " << i;
    // The runs hold the stick on every frame, never at rest, within full deflection.
    std::int64_t frames = 0;
    for (const StickRun& run : stroke->runs) {
        EXPECT_TRUE(run.stickX != 0 || run.stickY != 0) << c.name;
        EXPECT_LE(std::abs(run.stickX), 1000) << c.name;
        EXPECT_LE(std::abs(run.stickY), 1000) << c.name;
        frames += run.frames;
    }
    EXPECT_EQ(frames, stroke->Frames()) << c.name;
    // A frame moves the head up to 3 units on each axis, so a detour that
    // climbs no faster than it advances costs nothing.
    EXPECT_GE(stroke->Frames(), FewestFrames()) << c.name;
    if (c.noLonger) {
        EXPECT_LE(stroke->Frames(), FewestFrames() + static_cast<std::int64_t>(stroke->runs.size()) - 1) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Planner, PlannerLayouts, ::testing::ValuesIn(layouts),
                         [](const auto& info) { return std::string(info.param.name); });

// The planner's pieces, fed as stick values to the game's own rail head, are
// laid bit for bit where it said, and the head arrives on the stroke's last frame.
class PlannerAgainstTheGame : public HeadlessTest {};

TEST_F(PlannerAgainstTheGame, TheHeadLaysThePredictedPiecesAndArrivesOnTheLastFrame)
{
    Game.SceneState = playScene;
    Game.CurrentPlayScene = new PlayScene();
    Game.CurrentPlayScene->BuildStage();
    CGoal& goal = *Game.CurrentPlayScene->goal;
    CRail& head = *Game.CurrentPlayScene->player->rail;

    // Round obstacles, so the stroke turns several times at odd stick values.
    const StrokePlanner planner(GoalZone::OfGoal(goal.position, goal.extent), head.position);
    const std::optional<Stroke> stroke = planner.Plan({{-200, -40, 90}, {0, 120, 110}, {230, -60, 100}});
    ASSERT_TRUE(stroke.has_value());
    ASSERT_GE(stroke->runs.size(), 3u);

    std::size_t frame = 0;
    for (const StickRun& run : stroke->runs) {
        for (std::int64_t i = 0; i < run.frames; ++i, ++frame) {
            ASSERT_NE(head.state, RailState::Arrived) << "frame " << frame;
            Game.StickX = run.stickX;
            Game.StickY = run.stickY;
            head.Update();
            ASSERT_EQ(head.pieces.size(), frame + 1);
            const Vec3 laid = head.pieces.back()->position;
            const Vec3 predicted = stroke->pieces[frame];
            ASSERT_EQ(laid.x, predicted.x) << "frame " << frame;
            ASSERT_EQ(laid.y, predicted.y) << "frame " << frame;
            ASSERT_EQ(laid.z, predicted.z) << "frame " << frame;
        }
    }
    EXPECT_EQ(head.state, RailState::Arrived);
    EXPECT_EQ(goal.state, GoalState::Waiting);
}

}  // namespace
