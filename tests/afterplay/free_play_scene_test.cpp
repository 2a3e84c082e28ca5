// Free play, run through the real App: an attempt's creation (goal, player,
// camera, random picture then random track, music only if silent), the
// attempt cycle after a clear and after a failure, the seconds countdown, the
// time-up fade back to the title and what a second visit starts with.
#include "afterplay/FreePlayScene.h"
#include "core/AssetIndices.h"
#include "core/SceneNumbers.h"

#include "afterplay/AfterPlayFixture.h"
#include "play/CGoal.h"
#include "play/CPlayer.h"
#include "play/CRail.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

class FreePlayTest : public AfterPlayTest {
protected:
    // The scene object is replaced at each restart of an attempt, so the pointer is read anew on
    // every call. It is null once the title has been created after free play.
    FreePlayScene* Current() const { return Game.CurrentFreePlayScene; }

    int CurrentTrack() const { return Game.MusicTracks[Current()->musicIndex]; }

    // The digits the last frame drew, as (digit, x), left to right.
    std::vector<std::pair<int, int>> Digits() const
    {
        std::vector<std::pair<int, int>> digits;
        for (const RecordedCall& blit : Last(CallKind::BlitRotated)) {
            const auto at = std::find(Game.DigitImages.begin(), Game.DigitImages.end(), blit.handle);
            EXPECT_NE(at, Game.DigitImages.end());
            EXPECT_EQ(blit.y1, 100);
            EXPECT_EQ(blit.scale, 1.0);
            digits.emplace_back(static_cast<int>(at - Game.DigitImages.begin()), blit.x1);
        }
        std::sort(digits.begin(), digits.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        return digits;
    }

    // A seed under which the next attempt draws a track other than `avoid`;
    // the generator is left seeded with it. Returns the predicted indices.
    std::pair<int, int> SeedForOtherTrack(int avoid)
    {
        // Repeats the two draws of an attempt in its own order, picture then track; swapped, the
        // prediction would be wrong. Seeding again with the same number rewinds the generator, so
        // the scene gets exactly the returned pair as long as nothing else draws in between.
        for (std::uint64_t seed = 1;; ++seed) {
            PlatformSeedRandom(seed);
            const int background = RandomInclusive(8);
            const int music = RandomInclusive(3);
            if (music == avoid) continue;
            PlatformSeedRandom(seed);
            return {background, music};
        }
    }
};

TEST_F(FreePlayTest, CreateBuildsTheAttemptAndDrawsNothing)
{
    Game.CameraPosition = Vec3{5.0f, 6.0f, 7.0f};
    Game.CameraVertical = 1.0f;
    Game.FreePlayAlpha = 0;
    // The draws are made here once to learn their results and then undone by the same seed, which
    // leaves EnterScene to repeat them.
    PlatformSeedRandom(42);
    const int background = RandomInclusive(8);
    const int music = RandomInclusive(3);
    PlatformSeedRandom(42);
    EnterScene(createFreePlayScene);

    ASSERT_EQ(Game.SceneState, freePlayScene);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(backend->LastFrame().DrawCount(), 0);
    // The picture is drawn first, then the track.
    EXPECT_EQ(Current()->backgroundIndex, background);
    EXPECT_EQ(Current()->musicIndex, music);
    EXPECT_EQ(Game.FreePlayAlpha, 255);
    EXPECT_EQ(Game.CameraPosition.z, CameraStart.z);
    EXPECT_EQ(Game.CameraPosition.x, 0.0f);
    EXPECT_EQ(Game.CameraVertical, 0.0f);

    EXPECT_EQ(Current()->goal->position.x, 400.0f);
    EXPECT_EQ(Current()->goal->position.y, 0.0f);
    EXPECT_EQ(Current()->goal->state, GoalState::Waiting);
    EXPECT_EQ(Current()->player->position.x, PlayerStart.x);
    EXPECT_EQ(Current()->player->state, PlayerState::Drawing);
    EXPECT_EQ(Current()->player->rail->state, RailState::Idle);

    EXPECT_EQ(PlayingTracks(), std::vector<int>{music});
    EXPECT_EQ(Plays(CurrentTrack()), 1);
}

TEST_F(FreePlayTest, TrackAlreadyPlayingGoesOnAndEveryPictureAndTrackCanComeUp)
{
    std::set<int> backgrounds, tracks;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        PlatformSeedRandom(seed);
        RandomInclusive(8);
        const int music = RandomInclusive(3);
        // The track about to be drawn is started first, so the scene's constructor finds it
        // playing; an unchanged play count shows that it was not started again.
        SoundPlay(Game.MusicTracks[music], PlayMode::Loop, true);
        const int playsBefore = Plays(Game.MusicTracks[music]);
        PlatformSeedRandom(seed);
        // Built directly, without the App, so that 200 attempts need no frames. Release is
        // therefore called by hand; it also stops the track, so the next seed begins without it.
        FreePlayScene scene;
        EXPECT_EQ(Plays(Game.MusicTracks[music]), playsBefore) << "seed " << seed;
        backgrounds.insert(scene.backgroundIndex);
        tracks.insert(scene.musicIndex);
        scene.Release();
        EXPECT_FALSE(backend->SoundPlaying(Game.MusicTracks[music]));
    }
    // Both ends belong to the range: RandomInclusive(8) gives nine pictures, RandomInclusive(3)
    // four tracks.
    EXPECT_EQ(backgrounds, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(tracks, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(FreePlayTest, FrameSetsModelOpacityThenDrawsBackgroundGoalPlayerAndCountdown)
{
    EnterScene(createFreePlayScene);
    Frame();

    const auto& calls = backend->LastFrame().calls;
    std::vector<CallKind> order;
    for (const RecordedCall& call : calls) {
        // Runs of the same kind are folded into one entry, and `position` finds a kind's first
        // entry, so the comparisons below speak of where each kind begins.
        if (order.empty() || order.back() != call.kind) order.push_back(call.kind);
    }
    const auto position = [&](CallKind kind) {
        return std::find(order.begin(), order.end(), kind) - order.begin();
    };
    EXPECT_LT(position(CallKind::CameraPlace), position(CallKind::ModelOpacity));
    // The opposite of the cleared scene: the opacity is set before the models are drawn, so a
    // frame here shows it without a delay of one update.
    EXPECT_LT(position(CallKind::ModelOpacity), position(CallKind::BlitStretched));
    EXPECT_LT(position(CallKind::BlitStretched), position(CallKind::ModelDraw));
    EXPECT_LT(position(CallKind::ModelDraw), position(CallKind::BlitRotated));

    const auto opacities = Last(CallKind::ModelOpacity);
    ASSERT_EQ(opacities.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(opacities[i].handle, Game.Models[i]);

    const auto background = Last(CallKind::BlitStretched);
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0].handle, Game.Backgrounds[Current()->backgroundIndex]);
    EXPECT_EQ(background[0].activeBlendValue, 255);

    const auto models = Last(CallKind::ModelDraw);
    ASSERT_EQ(models.size(), 2u);   // the goal, then the piece (no rail yet)
    EXPECT_EQ(models[0].handle, Game.Models[goalModel]);
    EXPECT_EQ(models[0].modelPosition.x, 400.0f);
    EXPECT_EQ(models[1].handle, Game.Models[playerModel]);
    EXPECT_EQ(backend->LastFrame().calls.back().kind, CallKind::SetBlend);
}

// ---------------------------------------------------------------- attempts

struct AttemptCase {
    const char* name;
    bool reachGoal;     // a finished ride; otherwise the stick is let go mid-stroke
};

const AttemptCase attemptCases[] = {
    {"AfterAClear", true},
    {"AfterAFailure", false},
};

class FreePlayAttempt : public FreePlayTest, public ::testing::WithParamInterface<AttemptCase> {};

TEST_P(FreePlayAttempt, EndsWithTheGoalFadeAndRestartsOnTheNextFrame)
{
    const AttemptCase& c = GetParam();
    EnterScene(createFreePlayScene);
    // Kept from before the restart: the old index and track are needed to check that the music
    // changes, and `goal` belongs to the first attempt, so it is read only up to the restart
    // frame.
    const int oldIndex = Current()->musicIndex;
    const int oldTrack = CurrentTrack();
    const CGoal* goal = Current()->goal;

    // The stroke: straight right to the goal zone, then ride; or let go early.
    Hold({}, 1000);
    // 260 updates at full deflection take the rail to the goal zone, where Enter below sets off
    // the ride. 10 are enough for a stroke that fails when the stick is let go.
    Frames(c.reachGoal ? 260 : 10);
    if (c.reachGoal) {
        ASSERT_EQ(Current()->player->rail->state, RailState::Arrived);
        Hold({KeyEnter});
    } else {
        Release();
    }
    int update = 0;
    while (goal->state == GoalState::Waiting && update < 400) {
        Frame();
        ++update;
    }
    ASSERT_EQ(goal->state, c.reachGoal ? GoalState::Cleared : GoalState::Failed) << c.name;
    Release();

    // The fade starts on the update that ended the attempt and takes 85.
    for (int k = 1; k <= 85; ++k) {
        // No frame for k = 1, because the update that ended the loop above has already made the
        // first fade step: alpha 252.
        if (k > 1) Frame();
        if (k < 85) {
            EXPECT_EQ(Game.FreePlayAlpha, 255 - 3 * k) << c.name << " " << k;
            // A clear takes the music down by 2 per update, to -18 at k = 84; a failure leaves it
            // at 150.
            EXPECT_EQ(Game.MusicVolume, c.reachGoal ? 150 - 2 * k : 150) << c.name << " " << k;
            EXPECT_FALSE(Game.FreePlayAttemptOver) << c.name << " " << k;
        }
    }
    // Step 85 uses up the alpha. The flag raised here stays up until the next frame acts on it,
    // which is why the new attempt appears one frame later.
    EXPECT_TRUE(Game.FreePlayAttemptOver) << c.name;
    EXPECT_EQ(goal->state, GoalState::Waiting) << c.name;
    EXPECT_EQ(Game.MusicVolume, 150) << c.name;
    EXPECT_TRUE(backend->SoundPlaying(oldTrack)) << c.name << ": the goal leaves the music to free play";

    // The restart frame: nothing drawn, a new attempt, the clock still running.
    const auto [background, music] = SeedForOtherTrack(oldIndex);
    const std::int32_t timeBefore = Game.FreePlayTimeLeft;
    Frame();
    EXPECT_EQ(backend->LastFrame().DrawCount(), 0) << c.name;
    EXPECT_TRUE(Last(CallKind::CameraPlace).empty()) << c.name;
    EXPECT_FALSE(Game.FreePlayAttemptOver) << c.name;
    // The restart costs a frame of the clock like any other, so repeated attempts do not lengthen
    // the visit.
    EXPECT_EQ(Game.FreePlayTimeLeft, timeBefore - 1) << c.name;
    EXPECT_EQ(Game.FreePlayAlpha, 255) << c.name;
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->backgroundIndex, background) << c.name;
    EXPECT_EQ(Current()->musicIndex, music) << c.name;
    EXPECT_EQ(Current()->player->position.x, PlayerStart.x) << c.name;
    EXPECT_EQ(Current()->player->state, PlayerState::Drawing) << c.name;
    EXPECT_TRUE(Current()->player->rail->pieces.empty()) << c.name;
    EXPECT_EQ(Current()->goal->state, GoalState::Waiting) << c.name;
    EXPECT_EQ(PlayingTracks(), std::vector<int>{music}) << c.name << ": the old track is stopped";
    EXPECT_EQ(Plays(CurrentTrack()), 1) << c.name;

    // The new attempt at full strength with its own picture.
    Frame();
    const auto stretched = Last(CallKind::BlitStretched);
    ASSERT_EQ(stretched.size(), 1u);
    EXPECT_EQ(stretched[0].handle, Game.Backgrounds[background]) << c.name;
    EXPECT_EQ(stretched[0].activeBlendValue, 255) << c.name;
}

INSTANTIATE_TEST_SUITE_P(FreePlay, FreePlayAttempt, ::testing::ValuesIn(attemptCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- countdown

struct CountdownFrame {
    const char* name;
    int update;                                 // the update of free play, from 1
    std::vector<std::pair<int, int>> digits;    // (digit, x), left to right
    int alpha;                                  // blend of the digits
    int timeLeft;                               // after the update
};

TEST_F(FreePlayTest, CountdownShowsWholeSecondsAndCentresTheLastDigit)
{
    // Digits and blend show what the previous update left, while timeLeft is read after the
    // update. Update 3002 starts with 599 frames, and 599 / 60 gives 9; 598 remain afterwards. In
    // the same way update 3060 leaves 540 but still draws at 590, and 3061 is the first to draw at
    // 640. Update 3600 makes the first fade step to 252, which 3601 draws.
    const CountdownFrame expected[] = {
        {"FirstFrameShowsSixty", 1, {{6, 590}, {0, 690}}, 255, 3599},
        {"TenSecondsLeft", 3001, {{1, 590}, {0, 690}}, 255, 599},
        {"NineStillAtTheLeftPlace", 3002, {{9, 590}}, 255, 598},
        {"LastFrameBeforeTheMove", 3060, {{9, 590}}, 255, 540},
        {"FiveHundredFortyMovesToTheMiddle", 3061, {{9, 640}}, 255, 539},
        {"OneSecondLeft", 3541, {{1, 640}}, 255, 59},
        {"ZeroFromFiftyNineFramesLeft", 3542, {{0, 640}}, 255, 58},
        {"LastCountedFrame", 3600, {{0, 640}}, 255, 0},
        {"TimeUpFadeKeepsZero", 3601, {{0, 640}}, 252, 0},
        {"LastFadeFrameThenTheClockIsWoundUp", 3684, {{0, 640}}, 3, 3600},
    };
    EnterScene(createFreePlayScene);
    int update = 0;
    for (const CountdownFrame& e : expected) {
        // Runs on from the previous row, so the rows must stand in rising order of update.
        while (update < e.update) {
            Frame();
            ++update;
        }
        EXPECT_EQ(Digits(), e.digits) << e.name;
        for (const RecordedCall& blit : Last(CallKind::BlitRotated))
            EXPECT_EQ(blit.activeBlendValue, e.alpha) << e.name;
        EXPECT_EQ(Game.FreePlayTimeLeft, e.timeLeft) << e.name;
    }
}

// ---------------------------------------------------------------- leaving

TEST_F(FreePlayTest, TimeUpFadesToTheTitleAndTheNextVisitStartsAfresh)
{
    EnterScene(createFreePlayScene);
    const int track = CurrentTrack();
    Frames(3599);
    EXPECT_FALSE(Game.FreePlayTimeUp);
    Frame();                               // update 3600: the time runs out
    EXPECT_TRUE(Game.FreePlayTimeUp);
    EXPECT_EQ(Game.FreePlayAlpha, 252);
    EXPECT_EQ(Game.MusicVolume, 148);
    Frames(83);                            // up to update 3683
    EXPECT_EQ(Game.SceneState, freePlayScene);
    // 84 steps have run, the first on update 3600: 255 - 252 = 3 for the alpha and 150 - 168 = -18
    // for the volume, which is not held at 0.
    EXPECT_EQ(Game.FreePlayAlpha, 3);
    EXPECT_EQ(Game.MusicVolume, -18);
    EXPECT_EQ(Game.FreePlayNumberX, 640.0f);
    EXPECT_TRUE(backend->SoundPlaying(track));

    Frame();                               // update 3684: the fade is over
    EXPECT_EQ(Game.SceneState, createTitleScene);
    EXPECT_EQ(Game.FreePlayAlpha, 0);
    EXPECT_EQ(Game.MusicVolume, 150);
    // Clock, flag, digit place and volume live in the shared state and outlast the scene object,
    // so the end of the fade has to wind them back for the next visit. The alpha stays 0 until a
    // new attempt sets it to 255.
    EXPECT_EQ(Game.FreePlayTimeLeft, 3600);
    EXPECT_FALSE(Game.FreePlayTimeUp);
    EXPECT_EQ(Game.FreePlayNumberX, 590.0f);
    EXPECT_FALSE(backend->SoundPlaying(track));

    Frame();                               // the title is created, free play released
    EXPECT_EQ(Game.SceneState, titleScene);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(PlayingTracks(), std::vector<int>{1}) << "only the title music";

    EnterScene(createFreePlayScene);       // a second visit in the same run
    Frame();
    EXPECT_EQ(Digits(), (std::vector<std::pair<int, int>>{{6, 590}, {0, 690}}));
    EXPECT_EQ(Game.FreePlayTimeLeft, 3599);
}

TEST_F(FreePlayTest, AttemptFadeAndTimeUpFadeTogetherStopTheCurrentTrack)
{
    EnterScene(createFreePlayScene);
    // The stroke begins after update 3560 and is let go on 3566, so the failure fade has made 34
    // steps when 3599 ends: 255 - 3 * 34 = 153. From update 3600 the time-up fade takes another 3,
    // 6 in all.
    Frames(3560);
    Hold({}, 1000);
    Frames(5);
    Release();
    Frame();                               // update 3566: the stroke is let go
    ASSERT_EQ(Current()->goal->state, GoalState::Failed);
    const int track = CurrentTrack();
    Frames(33);                            // update 3599
    EXPECT_EQ(Game.FreePlayAlpha, 153);
    Frame();                               // update 3600: both fades now
    EXPECT_EQ(Game.FreePlayAlpha, 147);
    Frame();
    EXPECT_EQ(Game.FreePlayAlpha, 141);
    Frames(23);                            // update 3624
    EXPECT_EQ(Game.SceneState, freePlayScene);
    // 25 double steps bring 153 to 3 by update 3624, and one more ends both fades. The title has
    // to win over a restart of the attempt.
    Frame();                               // update 3625: both fades end together
    EXPECT_EQ(Game.SceneState, createTitleScene);
    EXPECT_FALSE(backend->SoundPlaying(track));
    Frame();
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(PlayingTracks(), std::vector<int>{1});
}

TEST_F(FreePlayTest, AVisitAfterBothFadesEndedTogetherStartsWithItsOwnFirstAttempt)
{
    EnterScene(createFreePlayScene);
    Frames(3560);
    Hold({}, 1000);
    Frames(5);
    Release();
    Frames(60);                            // up to update 3625: both fades end together
    ASSERT_EQ(Game.SceneState, createTitleScene);
    Frame();                               // the title

    EnterScene(createFreePlayScene);       // the next visit
    // An attempt-over flag surviving from the double ending would make this visit's first frame
    // replace the scene, so the object is remembered and compared after that frame.
    const FreePlayScene* first = Current();
    const int track = CurrentTrack();
    const int playsBefore = Plays(track);
    EXPECT_FALSE(Game.FreePlayAttemptOver);
    Frame();
    EXPECT_EQ(Current(), first) << "the visit's first attempt is not thrown away";
    EXPECT_EQ(Digits(), (std::vector<std::pair<int, int>>{{6, 590}, {0, 690}}));
    EXPECT_EQ(Plays(track), playsBefore) << "its music is not started again";
}

TEST_F(FreePlayTest, QuitFadesToTheClosingStateWhileTheClockRuns)
{
    EnterScene(createFreePlayScene);
    Hold({KeyEscape});
    Frame();                               // the request is taken after this update
    Release();
    // The fade begins on update 2, so 84 steps end on update 85 with 255 - 252 = 3, and the 85th
    // falls on update 86.
    Frames(84);                            // updates 2 to 85
    EXPECT_EQ(Game.SceneState, freePlayScene);
    EXPECT_EQ(Game.FreePlayAlpha, 3);
    Frame();                               // update 86
    EXPECT_EQ(Game.SceneState, closingScene);
    EXPECT_EQ(Game.FreePlayTimeLeft, 3600 - 86);
}

}  // namespace
