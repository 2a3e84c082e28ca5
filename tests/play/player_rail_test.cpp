// CPlayer and its rail head: steering, laying, the arrow keys and the
// keyboard rule, the stroke rule, the goal zone, the ride, the touch test,
// the crash flight and the reach test, in play (playScene) and free play (freePlayScene).
#include "afterplay/FreePlayScene.h"
#include "core/AssetIndices.h"
#include "core/SceneNumbers.h"
#include "play/CGoal.h"
#include "play/CObstacle.h"
#include "play/CPlayer.h"
#include "play/CRail.h"
#include "play/PlayScene.h"

#include "play/PlayFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Most cases update the player alone: Frame writes stick, keys and buttons into Game and calls the
// player's Update, which moves the rail head, starts or advances the ride and tests goal and
// obstacles. The scene's own update is left out, so obstacles stay where they are put, nothing
// fades and a Failed goal is not followed by a rebuild. Results are read from the player, its head
// and the goal. The calm effects case runs the whole scene instead, and the free play case updates
// the player of its own attempt.
class PlayerTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        LoadAssets();
        // The player tests for obstacles in this scene state and not in free play, so the touch
        // cases depend on it.
        Game.SceneState = playScene;
        Game.CurrentPlayScene = new PlayScene();
        // Called directly instead of through a build frame. Goal and player are null until then,
        // and the accessors below dereference them.
        Game.CurrentPlayScene->BuildStage();
        Game.CurrentPlayScene->field->Empty();   // obstacles only where a test puts them
    }

    // Looked up on every call instead of being kept, because a case may replace the scene and a
    // stored reference would then dangle.
    CPlayer& player() { return *Game.CurrentPlayScene->player; }
    CRail& head() { return *player().rail; }
    CGoal& goal() { return *Game.CurrentPlayScene->goal; }

    // One frame of the player with this input, as App::Tick would sample it.
    void Frame(int stickX, int stickY, std::initializer_list<int> keys = {}, bool confirm = false)
    {
        // All input is written anew each time: the head itself changes StickX and StickY during
        // its update, by nudges of 3 or a reset to 0, and these must not carry over into the next
        // frame.
        HoldKeys(keys);
        Game.StickX = stickX;
        Game.StickY = stickY;
        Game.PadBits = confirm ? PadConfirm : 0;
        player().Update();
    }

    // Lays a rail straight to the goal zone: the head arrives.
    void DrawToGoal()
    {
        // From the start at -400 with 3 units a frame the head arrives on frame 277 at x 431, the
        // first position beyond the zone's left edge at 429. The limit of 400 leaves room for
        // that.
        for (int i = 0; i < 400 && head().state != RailState::Arrived; ++i) Frame(1000, 0);
        ASSERT_EQ(head().state, RailState::Arrived);
    }

    void AddObstacle(float x, float y)
    {
        // Frame never moves the field, so the pattern has no effect there and the obstacle keeps
        // its default size of 40.
        Game.CurrentPlayScene->field->Append(new CObstacle(x, y, 0.0f, ObstaclePattern::Grow));
    }
};

// ---------------------------------------------------------------- construction

TEST_F(PlayerTest, StartsAtItsStartDrawingWithAnIdleHead)
{
    EXPECT_EQ(player().position.x, -400.0f);
    EXPECT_EQ(player().extent.x, 60.0f);
    // 140 degrees in radians; the turn of the ride is added to this angle.
    EXPECT_EQ(player().rotation.y, 2.4434609f);
    EXPECT_EQ(player().size, 30.0f);
    EXPECT_EQ(player().flightSpeed, 5.0f);
    EXPECT_EQ(player().state, PlayerState::Drawing);
    EXPECT_EQ(head().position.x, -400.0f);
    EXPECT_EQ(head().state, RailState::Idle);
    EXPECT_FALSE(head().keyboardUsed);
    EXPECT_TRUE(head().pieces.empty());
}

// ---------------------------------------------------------------- the head

TEST_F(PlayerTest, HeadMovesByTheStickAndLaysOnePiecePerFrameOfMovement)
{
    Frame(1000, 0);
    EXPECT_EQ(head().position.x, -397.0f);   // full deflection: 3 units
    ASSERT_EQ(head().pieces.size(), 1u);
    EXPECT_EQ(head().state, RailState::Laying);
    EXPECT_EQ(head().pieces[0]->state, RailState::Laid);
    EXPECT_EQ(head().pieces[0]->position.x, -397.0f);
    // The stick is divided by 333.33334, so 500 gives 1.5 units in x and -1000 gives 3 in y.
    Frame(500, -1000);   // stick up is negative: y grows
    EXPECT_FLOAT_EQ(head().position.x, -395.5f);
    EXPECT_FLOAT_EQ(head().position.y, 3.0f);
    Frame(1, 0);         // however small the move, one piece
    EXPECT_EQ(head().pieces.size(), 3u);
    EXPECT_EQ(player().position.x, -400.0f);   // the piece waits at its start
}

TEST_F(PlayerTest, HeadIsClampedBeforeItsMoveSoAPieceMayLieOneStepOutside)
{
    // The limits are 500 and -280, applied before the move. The first frame starts inside them and
    // lands on 502 and -282; the second is first pulled back to 500 and -280, then moves 3 to 503
    // and -283.
    head().position = Vec3{499.0f, -279.0f, 0.0f};
    Frame(1000, 1000);
    EXPECT_EQ(head().pieces.back()->position.x, 502.0f);
    EXPECT_EQ(head().pieces.back()->position.y, -282.0f);
    Frame(1000, 1000);
    EXPECT_EQ(head().pieces.back()->position.x, 503.0f);
    EXPECT_EQ(head().pieces.back()->position.y, -283.0f);
}

TEST_F(PlayerTest, IdleHeadNeverFailsTheStage)
{
    // The release rule starts with the first piece, so a player may wait as long as they like
    // before drawing.
    for (int i = 0; i < 300; ++i) Frame(0, 0);
    EXPECT_EQ(goal().state, GoalState::Waiting);
    EXPECT_EQ(head().state, RailState::Idle);
}

TEST_F(PlayerTest, ReleasingTheStickAfterTheFirstPieceFailsTheStage)
{
    Frame(0, 700);
    EXPECT_EQ(goal().state, GoalState::Waiting);
    // A frame without movement lays no piece, so the count stays at 1 while the goal fails.
    Frame(0, 0);
    EXPECT_EQ(goal().state, GoalState::Failed);
    EXPECT_EQ(head().pieces.size(), 1u);
}

struct KeyCase {
    const char* name;
    int key;
    int stickX, stickY;     // as the pad reading gives them with the key down
    int nudgedX, nudgedY;   // after the head's update
    bool countsAsArrow;
};

// Stick y is negative upwards, yet Up adds 3 to it and Down takes 3 away. The y nudges therefore
// shrink the deflection, -1000 to -997, while the x nudges enlarge it, 1000 to 1003. The number
// pad key gives the same stick reading as Right but no nudge, which separates the key test from
// the stick test.
const KeyCase keyCases[] = {
    {"RightAddsThreeToX", KeyRight, 1000, 0, 1003, 0, true},
    {"LeftTakesThreeFromX", KeyLeft, -1000, 0, -1003, 0, true},
    {"UpAddsThreeToY", KeyUp, 0, -1000, 0, -997, true},
    {"DownTakesThreeFromY", KeyDown, 0, 1000, 0, 997, true},
    {"NumPadSixIsNotAnArrow", KeyNum6, 1000, 0, 1000, 0, false},
};

class ArrowKeys : public PlayerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ArrowKeys, NudgeTheStickAfterTheMoveAndSetTheKeyboardRule)
{
    const KeyCase& c = GetParam();
    // The first frame sets keyboardUsed for an arrow key. The second frame, with a deflected stick
    // but no arrow down, is judged by that flag.
    Frame(c.stickX, c.stickY, {c.key});
    // The move read the values before the nudge.
    EXPECT_FLOAT_EQ(head().position.x, -400.0f + c.stickX / 333.33334f) << c.name;
    EXPECT_EQ(Game.StickX, c.nudgedX) << c.name;
    EXPECT_EQ(Game.StickY, c.nudgedY) << c.name;
    EXPECT_EQ(head().keyboardUsed, c.countsAsArrow) << c.name;

    // Then the pad's stick alone: after an arrow key this counts as a release.
    Frame(800, 0);
    EXPECT_EQ(head().pieces.size(), 2u) << c.name;   // the head still moves that frame
    EXPECT_EQ(goal().state, c.countsAsArrow ? GoalState::Failed : GoalState::Waiting) << c.name;
    // The release by the keyboard rule also zeroes the stick; without an arrow key the reading of
    // 800 stays as it was.
    EXPECT_EQ(Game.StickX, c.countsAsArrow ? 0 : 800) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rail, ArrowKeys, ::testing::ValuesIn(keyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the goal zone

struct ZoneCase {
    const char* name;
    float dx, dy;    // of the newest piece from the goal
    bool arrives;
};

// The zone reaches 21 to either side of the goal and 41 up and down, edges excluded. The offsets
// are whole or half numbers, which a float holds exactly, so a piece can be put right on an edge.
const ZoneCase zoneCases[] = {
    {"InsideArrives", -20.5f, 0.0f, true},
    {"OnTheLeftEdgeStaysOut", -21.0f, 0.0f, false},
    {"OnTheRightEdgeStaysOut", 21.0f, 0.0f, false},
    {"HighButInsideArrives", -15.0f, 40.5f, true},
    {"OnTheTopEdgeStaysOut", -15.0f, 41.0f, false},
    {"OnTheBottomEdgeStaysOut", -15.0f, -41.0f, false},
};

class GoalZone : public PlayerTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(GoalZone, IsTestedStrictlyAgainstTheNewestPiece)
{
    const ZoneCase& c = GetParam();
    // Starts one full step of 3 to the left, so that the frame's move lays the piece at the wanted
    // offset. For -20.5 the head goes from 426.5 to 429.5. Even the rightmost start, 468, is short
    // of the clamp at 500.
    head().position = Vec3{450.0f + c.dx - 3.0f, c.dy, 0.0f};
    Frame(1000, 0);
    ASSERT_EQ(head().pieces.back()->position.x, 450.0f + c.dx) << c.name;
    EXPECT_EQ(head().state, c.arrives ? RailState::Arrived : RailState::Laying) << c.name;
    // The first piece's own frame already runs the test.
    EXPECT_EQ(goal().state, GoalState::Waiting) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rail, GoalZone, ::testing::ValuesIn(zoneCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, ArrivedHeadStopsAndTheStickMayBeReleased)
{
    DrawToGoal();
    const std::size_t pieces = head().pieces.size();
    // Before arrival the first of these frames would lay a piece and the second would fail the
    // stage.
    Frame(1000, 1000);
    Frame(0, 0);
    EXPECT_EQ(head().pieces.size(), pieces);
    EXPECT_EQ(goal().state, GoalState::Waiting);
}

// ---------------------------------------------------------------- the ride

TEST_F(PlayerTest, ConfirmBeforeArrivalDoesNothing)
{
    Frame(1000, 0, {}, true);
    EXPECT_EQ(player().state, PlayerState::Drawing);
}

TEST_F(PlayerTest, ConfirmHeldAsTheHeadArrivesStartsTheRideThatFrame)
{
    // One step from here is 430, past the zone's edge at 429. The player updates the head before
    // it looks at the confirm button, so arrival and start fall in one frame.
    head().position = Vec3{427.0f, 0.0f, 0.0f};
    Frame(1000, 0, {}, true);
    EXPECT_EQ(head().state, RailState::Arrived);
    EXPECT_EQ(player().state, PlayerState::Riding);
    EXPECT_EQ(player().position.x, -400.0f);   // the first step comes next frame
}

TEST_F(PlayerTest, RideAdvancesOnePiecePerFrameAndClearsTheGoal)
{
    // Two steps up, to y 6, make the rail bend, so the ride has to follow y as well as x; 6 is
    // still well inside the zone's height of 41.
    Frame(0, -1000);
    Frame(0, -1000);
    DrawToGoal();
    Frame(0, 0, {}, true);
    ASSERT_EQ(player().state, PlayerState::Riding);
    // The list no longer grows once the head has arrived, so the reference and its size hold for
    // the whole loop.
    const std::vector<CRail*>& pieces = head().pieces;
    const float turn = player().rotation.y;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Frame(0, 0);
        ASSERT_EQ(player().position.x, pieces[i]->position.x) << "piece " << i;
        ASSERT_EQ(player().position.y, pieces[i]->position.y) << "piece " << i;
        ASSERT_EQ(pieces[i]->state, RailState::Passed);
        // The next piece must still be Laid, which shows that a frame passes one piece and not
        // several.
        if (i + 1 < pieces.size()) {
            ASSERT_EQ(pieces[i + 1]->state, RailState::Laid);
        }
    }
    EXPECT_NEAR(player().rotation.y, turn + pieces.size() * 0.05235988f, 1e-4);   // 3 degrees a frame
    // The goal is cleared before the rail ends: x 389 is exactly 61 away and stays out, the next
    // piece at 392 is 58 away and reaches it. The ride goes on to the last piece, and the sound
    // still plays once because the goal is no longer Waiting.
    EXPECT_EQ(goal().state, GoalState::Cleared);
    EXPECT_EQ(backend->Sound(Game.Effects[clearEffect])->plays, 1);
    // With every piece passed, the piece stays at the last.
    Frame(0, 0);
    EXPECT_EQ(player().position.x, pieces.back()->position.x);
    EXPECT_EQ(backend->Sound(Game.Effects[clearEffect])->plays, 1);
}

// ---------------------------------------------------------------- the reach test

struct ReachCase {
    const char* name;
    Vec3 offset;     // of the piece from the goal
    bool reaches;
};

// The distance must be below 61 on all three axes at once; exactly 61 on a single axis is enough
// to stay out.
const ReachCase reachCases[] = {
    {"InsideOnXReaches", {-60.5f, 0.0f, 0.0f}, true},
    {"AtSixtyOneOnXStaysOut", {-61.0f, 0.0f, 0.0f}, false},
    {"AtSixtyOneOnYStaysOut", {0.0f, 61.0f, 0.0f}, false},
    {"AtSixtyOneOnZStaysOut", {0.0f, 0.0f, -61.0f}, false},
    {"InsideOnAllAxesReaches", {60.0f, -60.0f, 60.0f}, true},
};

class Reach : public PlayerTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reach, ClearsAWaitingGoalWhenTheBoxesOverlapStrictly)
{
    const ReachCase& c = GetParam();
    // The piece is put there directly. The head stays idle, so the empty input of this frame
    // cannot fail the stage and hide the result.
    player().position = Vec3{450.0f + c.offset.x, c.offset.y, c.offset.z};
    Frame(0, 0);
    EXPECT_EQ(goal().state, c.reaches ? GoalState::Cleared : GoalState::Waiting) << c.name;
    EXPECT_EQ(backend->Sound(Game.Effects[clearEffect])->plays, c.reaches ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Player, Reach, ::testing::ValuesIn(reachCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, OnlyAWaitingGoalBecomesCleared)
{
    goal().state = GoalState::Failed;
    // On the goal's centre the boxes surely overlap, so only the goal's state can hold the clear
    // back.
    player().position = goal().position;
    Frame(0, 0);
    EXPECT_EQ(goal().state, GoalState::Failed);
    EXPECT_EQ(backend->Sound(Game.Effects[clearEffect])->plays, 0);
}

// ---------------------------------------------------------------- touch and crash

TEST_F(PlayerTest, TouchNeedsTheCentresStrictlyCloserThanTheSumOfSizes)
{
    // The player's size 30 and the obstacle's 40 add up to 70. At exactly that distance there is
    // no touch; at 69.9 there is.
    AddObstacle(-400.0f, 70.0f);   // exactly 70 away
    Frame(0, 0);
    EXPECT_EQ(player().state, PlayerState::Drawing);
    Game.CurrentPlayScene->field->At(0)->position.y = 69.9f;
    Frame(0, 0);
    EXPECT_EQ(player().state, PlayerState::Crashed);
    EXPECT_EQ(backend->Sound(Game.Effects[hitEffect])->plays, 1);
    Frame(0, 0);   // still touching, but Hit.wav still playing: not restarted
    EXPECT_EQ(backend->Sound(Game.Effects[hitEffect])->plays, 1);
}

TEST_F(PlayerTest, ObstaclesAreNotTestedOutsideThePlayScene)
{
    // Right on the player, so the scene state alone decides that there is no crash.
    AddObstacle(-400.0f, 0.0f);
    Game.SceneState = freePlayScene;
    Frame(0, 0);
    EXPECT_EQ(player().state, PlayerState::Drawing);
}

TEST_F(PlayerTest, CrashedPieceFliesAtTheCameraThenDropsAndFailsTheStage)
{
    AddObstacle(-400.0f, 0.0f);
    Frame(0, 0);
    ASSERT_EQ(player().state, PlayerState::Crashed);
    // The flight does not depend on the obstacle that caused it; from here on the piece moves by
    // the crash rule alone.
    Game.CurrentPlayScene->field->Empty();
    goal().state = GoalState::Cleared;   // the crash rule writes Failed over it

    const Vec3 camera = Game.CameraPosition;
    const auto distanceToCamera = [&] {
        const Vec3 p = player().position;
        return std::sqrt((p.x - camera.x) * (p.x - camera.x) + (p.y - camera.y) * (p.y - camera.y) +
                         (p.z - camera.z) * (p.z - camera.z));
    };
    // The first move came in the crash frame itself.
    int flightFrames = 1;
    // 60 is twice the player's size of 30, the reach at which the flight ends. The test's own
    // limit on frames stops a flight that never gets there.
    while (distanceToCamera() >= 60.0f && flightFrames < 1000) {
        const Vec3 before = player().position;
        const float turn = player().rotation.x;
        Frame(0, 0);
        ++flightFrames;
        const Vec3 p = player().position;
        // Measured over all three axes, the step is the flight speed of 5 wherever the camera
        // lies; the tolerance allows for float rounding.
        ASSERT_NEAR(std::hypot(std::hypot(p.x - before.x, p.y - before.y), p.z - before.z), 5.0, 1e-3);
        // 6 degrees a frame about x, apart from the turn about y that the ride adds.
        ASSERT_FLOAT_EQ(player().rotation.x, turn + 0.10471976f);
        ASSERT_EQ(goal().state, GoalState::Cleared);
    }
    ASSERT_LT(distanceToCamera(), 60.0f);
    const Vec3 inside = player().position;
    // Once inside the reach the piece no longer steers at the camera: it drops 5 a frame at the
    // same x, and the goal fails.
    Frame(0, 0);
    EXPECT_EQ(player().position.y, inside.y - 5.0f);
    EXPECT_EQ(player().position.x, inside.x);
    EXPECT_EQ(goal().state, GoalState::Failed);
}

// Calm effects change the crash flight's drawing alone: the flight, the
// stage's failure and the draws of every frame are those without them, while
// the piece fades out before it comes near the camera.
TEST_F(PlayerTest, CalmEffectsFadeTheCrashedPieceOutInTheDrawingAlone)
{
    struct Seen {
        Vec3 position, rotation;
        std::int32_t goalState = 0;
        std::int32_t alpha = 0;
        int draws = 0;
        // -1 is no opacity, so a frame in which the piece was not drawn at all differs from one in
        // which it was drawn fully faded.
        float opacity = -1.0f;   // the piece's as drawn
        float distance = 0.0f;   // from the camera
    };
    const auto flight = [&](bool calm) {
        // Both flights start from a newly built scene, so the calm flag is the one difference
        // between them. The old player and goal go with the old scene, which is why player() and
        // goal() are asked again in the loop.
        delete Game.CurrentPlayScene;
        Game.CurrentPlayScene = new PlayScene();
        Game.CurrentPlayScene->BuildStage();
        Game.CurrentPlayScene->field->Empty();
        Game.CalmEffects = calm;
        AddObstacle(-400.0f, 0.0f);
        std::vector<Seen> frames;
        // The piece starts about 640 units from its aim point and comes within 60 of the camera
        // after roughly 117 frames. 150 frames therefore include the failure and part of its fade,
        // but not the 85 frames of fade that lead to a rebuild.
        for (int frame = 0; frame < 150; ++frame) {
            // The scene's update is needed here, not Frame, because the draws and the fade are
            // compared too.
            Game.CurrentPlayScene->Update();
            if (frame == 0) Game.CurrentPlayScene->field->Empty();
            Seen seen{player().position, player().rotation, goal().state, Game.PlayAlpha,
                      backend->CurrentFrame().DrawCount()};
            for (const RecordedCall& call : backend->CurrentFrame().Calls(CallKind::ModelDraw))
                if (call.handle == Game.Models[playerModel]) seen.opacity = call.modelOpacity;
            const Vec3 c = Game.CameraPosition;
            const Vec3 p = player().position;
            seen.distance = std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) + (p.z - c.z) * (p.z - c.z));
            frames.push_back(seen);
            // Comes after the reading, since it would otherwise close the record that the lines
            // above look at.
            Present();
        }
        return frames;
    };
    const std::vector<Seen> plain = flight(false);
    const std::vector<Seen> calm = flight(true);
    // Guards the comparison: without a flight that starts unfailed, fails and is not yet rebuilt,
    // the loop would compare little of interest.
    ASSERT_EQ(plain.front().goalState, GoalState::Waiting);
    ASSERT_EQ(plain.back().goalState, GoalState::Failed);   // the flight reached the camera
    ASSERT_EQ(player().state, PlayerState::Crashed);   // no rebuild yet
    bool faded = false;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // Exact equality is right here, as both runs do the same arithmetic from the same start.
        EXPECT_EQ(calm[i].position.x, plain[i].position.x);
        EXPECT_EQ(calm[i].position.y, plain[i].position.y);
        EXPECT_EQ(calm[i].position.z, plain[i].position.z);
        EXPECT_EQ(calm[i].rotation.x, plain[i].rotation.x);
        EXPECT_EQ(calm[i].goalState, plain[i].goalState);
        EXPECT_EQ(calm[i].alpha, plain[i].alpha);
        EXPECT_EQ(calm[i].draws, plain[i].draws);
        EXPECT_LE(calm[i].opacity, plain[i].opacity);
        // Three ranges of distance: from 420 the piece looks the same in both runs, up to 120 it
        // is invisible in the calm one, and in between it may only be fainter or equal.
        if (calm[i].distance >= 420.0f) {
            EXPECT_EQ(calm[i].opacity, plain[i].opacity);
        }
        if (calm[i].distance <= 120.0f) {
            EXPECT_EQ(calm[i].opacity, 0.0f);
            // Without this the zero opacity could come from the failure fade alone. One near frame
            // in which the plain run still draws above 0.5 shows that calm effects did it.
            faded = faded || plain[i].opacity > 0.5f;
        }
    }
    EXPECT_TRUE(faded);   // near the camera the piece still shows without calm effects
}

TEST_F(PlayerTest, CrashFlightOnItsAimPointStaysPutInsteadOfGoingNaN)
{
    player().state = PlayerState::Crashed;
    player().size = 5.0f;   // a reach of 10 leaves the aim point, 20 above the camera, outside
    // The distance to the aim point is zero, and a direction made by dividing by it would be 0 /
    // 0. A NaN equals nothing, so the comparisons below would catch it.
    player().position = Vec3{Game.CameraPosition.x, Game.CameraPosition.y + 20.0f, Game.CameraPosition.z};
    Frame(0, 0);
    EXPECT_EQ(player().position.x, 0.0f);
    EXPECT_EQ(player().position.y, 20.0f);
    EXPECT_EQ(player().position.z, -500.0f);
}

// ---------------------------------------------------------------- free play

TEST_F(PlayerTest, InFreePlayTheHeadAndPieceUseTheAttemptsGoal)
{
    // The scene state decides which goal is used. Both scenes exist at this point, so a wrong
    // choice would show in the play scene's goal.
    Game.SceneState = freePlayScene;
    // The attempt builds its own goal at (400, 0, 0) and player; Game.Reset frees it.
    auto* attempt = new FreePlayScene();
    Game.CurrentFreePlayScene = attempt;
    CPlayer& piece = *attempt->player;

    // Set once for the whole loop: with no arrow key down the head leaves the stick as it is.
    Game.StickX = 1000;
    for (int i = 0; i < 400 && piece.rail->state != RailState::Arrived; ++i) piece.Update();
    EXPECT_EQ(piece.rail->state, RailState::Arrived);
    // The goal at 400 puts the zone's left edge at 379. With steps of 3 the first piece beyond it
    // lies close to 380.
    EXPECT_NEAR(piece.rail->pieces.back()->position.x, 380.0f, 1.5f);
    Game.StickX = 0;
    Game.PadBits = PadConfirm;
    piece.Update();
    Game.PadBits = 0;
    // One update more than there are pieces, enough to ride the whole rail at one piece a frame.
    for (std::size_t i = 0; i <= piece.rail->pieces.size(); ++i) piece.Update();
    EXPECT_EQ(attempt->goal->state, GoalState::Cleared);
    EXPECT_EQ(goal().state, GoalState::Waiting);   // the play scene's goal is not touched
}

TEST_F(PlayerTest, DrawsTheRailPiecesThenThePiece)
{
    Frame(1000, 0);
    Frame(1000, 0);
    player().Draw();
    if (!ModelsLoaded()) GTEST_SKIP() << "no model reader on this build yet";
    const auto draws = backend->CurrentFrame().Calls(CallKind::ModelDraw);
    // Two rail pieces and the player: the head has no draw of its own, and the player still stands
    // at its start.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].handle, Game.Models[railModel]);
    EXPECT_EQ(draws[0].modelPosition.x, -397.0f);
    EXPECT_EQ(draws[1].modelPosition.x, -394.0f);
    EXPECT_EQ(draws[2].handle, Game.Models[playerModel]);
    EXPECT_EQ(draws[2].modelPosition.x, -400.0f);
    EXPECT_EQ(draws[2].modelRotation.y, 2.4434609f);
}

}  // namespace
