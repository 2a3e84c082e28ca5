// The all-stages-cleared scene, run through the real App: the choice between
// Back to title and Free play (confirm on the first pressed frame, the fade,
// the title winning by default), the quit fade, what a frame draws and in
// which order, and the characters' jumps.
#include "afterplay/ClearScene.h"
#include "core/AssetIndices.h"
#include "core/SceneNumbers.h"

#include "afterplay/AfterPlayFixture.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Input held during a step, as flags.
enum Held : unsigned { None = 0, Up = 1, Down = 2, Enter = 4, Esc = 8 };

struct Step {
    int frames;
    unsigned held;
    int stickY = 0;
};

// One route through the scene: the steps are fed update by update, then all input is let go and
// the fade is left to run out. Updates are counted from 1, the first one after the scene's
// creation.
struct ChoiceCase {
    const char* name;
    bool enterHeldFromPlay;          // confirm already down when the scene is created
    std::vector<Step> steps;         // input per update of the scene; nothing afterwards
    // The confirm fade takes 3 off 255 per update, 85 updates in all, and its first step falls on
    // the update that sees the press. A press on update n therefore leaves on n + 84: on update 7
    // (five down, one empty, one confirm) that gives 91.
    int leavesOnUpdate;              // the update of the scene that writes the next scene
    std::int32_t nextScene;
};

// The two quit rows follow another count. Esc reaches the scene one update late, so its 85 steps
// end on update 86. Together with confirm, update 1 takes 3 for the confirm fade and the later
// ones 6 for both: 252 / 6 = 42, and 1 + 42 = 43. In ConfirmHeldFromPlayNeedsNewPress the 100 held
// updates count for nothing and the new press on update 102 leaves on 186.
const ChoiceCase choiceCases[] = {
    {"ConfirmAtOnceReturnsToTitle", false, {{1, Enter}}, 85, createTitleScene},
    {"DownChoosesFreePlay", false, {{5, Down}, {1, None}, {1, Enter}}, 91, createFreePlayScene},
    {"DownThenUpReturnsToTitle", false, {{5, Down}, {5, Up}, {1, Enter}}, 95, createTitleScene},
    {"UpAndDownTogetherChooseFreePlay", false, {{3, Up | Down}, {1, Up | Down | Enter}}, 88, createFreePlayScene},
    {"StickDownChoosesFreePlay", false, {{3, None, 300}, {1, Enter}}, 88, createFreePlayScene},
    {"StickUpAfterDownReturnsToTitle", false, {{3, Down}, {3, None, -1}, {1, Enter}}, 91, createTitleScene},
    {"DownAfterConfirmChangesNothing", false, {{1, Enter}, {60, Down}}, 85, createTitleScene},
    {"UpAfterConfirmKeepsFreePlay", false, {{2, Down}, {1, Down | Enter}, {60, Up}}, 87, createFreePlayScene},
    {"ConfirmHeldFromPlayNeedsNewPress", true, {{100, Enter}, {1, None}, {1, Enter}}, 186, createTitleScene},
    {"SecondPressDuringFadeChangesNothing", false, {{1, Enter}, {1, None}, {1, Enter}}, 85, createTitleScene},
    {"QuitFadesToClosing", false, {{1, Esc}}, 86, closingScene},
    {"QuitOnTopOfConfirmFadeIsTwiceAsFast", false, {{1, Esc | Enter}}, 43, closingScene},
};

class ClearSceneTest : public AfterPlayTest {
protected:
    // Builds a whole new input state and replaces the previous one, so a key missing from `held`
    // is released by this call.
    void HoldFlags(unsigned held, int stickY)
    {
        InputState input;
        if (held & Up) input.keys.set(KeyUp);
        if (held & Down) input.keys.set(KeyDown);
        if (held & Enter) input.keys.set(KeyEnter);
        if (held & Esc) input.keys.set(KeyEscape);
        input.stickY = stickY;
        backend->SetInput(input);
    }

    int ClearTrack() const { return Game.MusicTracks[clearTrack]; }

    // The billboards of the two captions in the last frame: TitleBack first.
    std::vector<RecordedCall> Captions() const { return Last(CallKind::BlitBillboard); }
};

class ClearChoice : public ClearSceneTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ClearChoice, LeavesForTheChosenSceneOnTheExpectedFrame)
{
    const ChoiceCase& c = GetParam();
    // The key has to go down before the scene exists: pressed afterwards, it would count as a
    // fresh confirm and the scene would leave after 85 updates.
    if (c.enterHeldFromPlay) HoldFlags(Enter, 0);
    EnterScene(createClearedScene);
    ASSERT_EQ(Game.SceneState, clearedScene);

    int update = 0;
    for (const Step& step : c.steps) {
        HoldFlags(step.held, step.stickY);
        // The state is tested before each frame, so the count stops at the update that wrote the
        // next scene even if the step has frames left.
        for (int i = 0; i < step.frames && Game.SceneState == clearedScene; ++i) {
            Frame();
            ++update;
        }
    }
    Release();
    // The limit turns a scene that does not leave into a failed comparison instead of an endless
    // loop.
    while (Game.SceneState == clearedScene && update < 1000) {
        Frame();
        ++update;
    }

    EXPECT_EQ(update, c.leavesOnUpdate) << c.name;
    EXPECT_EQ(Game.SceneState, c.nextScene) << c.name;
    if (c.nextScene != closingScene) {
        // The confirm fade ends with the music stopped and the volume back.
        EXPECT_EQ(Game.MusicVolume, 150) << c.name;
        EXPECT_FALSE(backend->SoundPlaying(ClearTrack())) << c.name;
        // One sound per accepted confirm: neither the second press during the fade nor 100 updates
        // of a key held over from play may add another.
        EXPECT_EQ(Plays(Game.Effects[keyPushEffect]), 1) << c.name;   // KeyPush, once

        // The switcher releases the scene and creates the chosen one.
        Frame();
        EXPECT_EQ(Game.SceneState, c.nextScene == createTitleScene ? titleScene : freePlayScene) << c.name;
        EXPECT_EQ(Game.CurrentFreePlayScene != nullptr, c.nextScene == createFreePlayScene) << c.name;
        // A second frame is needed for the picture check, because the frame that creates a scene
        // draws nothing.
        Frame();
        for (const RecordedCall& blit : Last(CallKind::BlitStretched))
            EXPECT_NE(blit.handle, Game.Images[clearPicture]) << c.name << ": the cleared picture is gone";
    }
}

INSTANTIATE_TEST_SUITE_P(Clear, ClearChoice, ::testing::ValuesIn(choiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClearSceneTest, CreateResetsCameraStartsMusicAndDrawsNothing)
{
    Game.CameraPosition = Vec3{1.0f, 2.0f, 3.0f};
    Game.CameraTwist = 0.5f;
    EnterScene(createClearedScene);

    EXPECT_EQ(backend->LastFrame().DrawCount(), 0);
    EXPECT_EQ(Game.CameraPosition.z, CameraStart.z);
    EXPECT_EQ(Game.CameraPosition.x, 0.0f);
    EXPECT_EQ(Game.CameraTwist, 0.0f);
    EXPECT_TRUE(backend->SoundPlaying(ClearTrack()));
    EXPECT_EQ(Plays(ClearTrack()), 1);
    EXPECT_EQ(PlayingTracks(), std::vector<int>{2});
}

TEST_F(ClearSceneTest, FrameDrawsPictureCharactersCaptionsThenSetsModelOpacity)
{
    EnterScene(createClearedScene);
    Frame();

    const auto& calls = backend->LastFrame().calls;
    // Positions in the recorded call list, with -1 for not found. The first camera, picture and
    // opacity calls are kept, but the last model and billboard ones, so a last billboard before
    // the first opacity means that all model and caption draws come before any opacity change.
    int picture = -1, lastModelDraw = -1, firstOpacity = -1, lastBillboard = -1, place = -1;
    for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
        const RecordedCall& call = calls[i];
        if (call.kind == CallKind::BlitStretched && call.handle == Game.Images[clearPicture] && picture < 0) picture = i;
        if (call.kind == CallKind::ModelDraw) lastModelDraw = i;
        if (call.kind == CallKind::BlitBillboard) lastBillboard = i;
        if (call.kind == CallKind::ModelOpacity && firstOpacity < 0) firstOpacity = i;
        if (call.kind == CallKind::CameraPlace && place < 0) place = i;
    }
    ASSERT_GE(picture, 0);
    EXPECT_LT(place, picture);
    EXPECT_LT(picture, lastModelDraw);
    EXPECT_LT(lastModelDraw, lastBillboard);
    EXPECT_LT(lastBillboard, firstOpacity) << "the opacity comes after the models are drawn";

    const RecordedCall& back = calls[picture];
    EXPECT_EQ(back.activeBlend, BlendMode::Alpha);
    EXPECT_EQ(back.activeBlendValue, 255);
    EXPECT_EQ(back.x2, 1280);
    EXPECT_EQ(back.y2, 720);

    const auto models = Last(CallKind::ModelDraw);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].handle, Game.Models[playerModel]);
    EXPECT_EQ(models[0].modelPosition.x, -400.0f);
    EXPECT_EQ(models[1].modelPosition.x, 400.0f);
    EXPECT_EQ(models[0].modelPosition.z, 100.0f);
    EXPECT_EQ(models[0].modelScale.x, 3.0f);
    EXPECT_EQ(models[0].modelScale.y, 3.0f);
    EXPECT_EQ(models[0].modelScale.z, 3.0f);

    const auto captions = Captions();
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0].handle, Game.Images[titleBackPicture]);   // TitleBack, highlighted
    EXPECT_EQ(captions[0].vector.y, -50.0f);
    EXPECT_EQ(captions[0].activeBlendValue, 255);
    EXPECT_EQ(captions[1].handle, Game.Images[freePlayPicture]);    // FreePlay, dimmed
    EXPECT_EQ(captions[1].vector.y, -150.0f);
    EXPECT_EQ(captions[1].activeBlendValue, 50);
    for (const RecordedCall& caption : captions) {
        EXPECT_EQ(caption.width, 600.0f);
        EXPECT_EQ(caption.anchorX, 0.5f);
        EXPECT_EQ(caption.anchorY, 0.5f);
        EXPECT_EQ(caption.vector.x, 0.0f);
    }

    const auto opacities = Last(CallKind::ModelOpacity);
    ASSERT_EQ(opacities.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(opacities[i].handle, Game.Models[i]);
        EXPECT_EQ(opacities[i].value, 1.0f);
    }
}


// Calm effects draw the jumping characters at half their size, in the
// drawing alone: the same draws, where they would be.
TEST_F(ClearSceneTest, CalmEffectsDrawTheCharactersAtHalfSize)
{
    Game.CalmEffects = true;
    EnterScene(createClearedScene);
    Frame();
    const auto models = Last(CallKind::ModelDraw);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].modelPosition.x, -400.0f);
    EXPECT_EQ(models[1].modelPosition.x, 400.0f);
    EXPECT_EQ(models[0].modelPosition.z, 100.0f);
    EXPECT_EQ(models[0].modelScale.x, 1.5f);
    EXPECT_EQ(models[1].modelScale.y, 1.5f);
    EXPECT_EQ(models[1].modelScale.z, 1.5f);
}
TEST_F(ClearSceneTest, ConfirmFadeLowersPictureCaptionsMusicAndModelsTogether)
{
    EnterScene(createClearedScene);
    Hold({KeyDown});
    Frame();                     // update 1: Free play highlighted
    Hold({KeyEnter});
    // Fade update 84 is the last one that stays in the scene: 255 - 3 * 84 = 3. The 85th step
    // brings the picture to 0 and is run after the loop.
    for (int k = 1; k <= 84; ++k) {
        Frame();                 // fade update k
        if (k == 1) Release();
        const auto stretched = Last(CallKind::BlitStretched);
        ASSERT_FALSE(stretched.empty());
        EXPECT_EQ(stretched[0].activeBlendValue, std::max(0, 255 - 3 * k)) << k;
        const auto captions = Captions();
        ASSERT_EQ(captions.size(), 2u);
        // The dimmed caption starts from 50 and loses the same 3, so it is gone long before the
        // picture: 50 - 3 * 17 = -1, drawn as 0 from update 17 on.
        EXPECT_EQ(captions[0].activeBlendValue, std::max(0, 50 - 3 * k)) << k;
        EXPECT_EQ(captions[1].activeBlendValue, std::max(0, 255 - 3 * k)) << k;
        // No lower limit here, unlike the blend values: after 84 updates the volume stands at 150
        // - 168 = -18. The leaving update puts it back to 150.
        EXPECT_EQ(Game.MusicVolume, 150 - 2 * k) << k;
        // The models are drawn with the opacity the previous update left.
        const auto models = Last(CallKind::ModelDraw);
        ASSERT_EQ(models.size(), 2u);
        // The k - 1 is that delay: 1.0 on fade update 1, 0.98 on update 2, and 0 from update 51
        // on.
        EXPECT_NEAR(models[0].modelOpacity, std::max(0.0f, 1.0f - 0.02f * (k - 1)), 1e-5f) << k;
        EXPECT_EQ(Game.SceneState, clearedScene) << k;
    }
    EXPECT_TRUE(backend->SoundPlaying(Game.MusicTracks[clearTrack]));
    Frame();
    EXPECT_EQ(Game.SceneState, createFreePlayScene);
    EXPECT_EQ(Game.MusicVolume, 150);
    EXPECT_FALSE(backend->SoundPlaying(Game.MusicTracks[clearTrack]));
}

TEST_F(ClearSceneTest, CharactersJumpAfreshWhenTheyReachTheFloor)
{
    EnterScene(createClearedScene);
    // Draws are recorded first and examined afterwards, because the strength of a jump can be read
    // only from the position one frame later.
    std::vector<std::vector<RecordedCall>> frames;
    for (int i = 0; i < 600; ++i) {
        Frame();
        frames.push_back(Last(CallKind::ModelDraw));
        ASSERT_EQ(frames.back().size(), 2u);
    }

    std::set<int> lifts;
    for (int side = 0; side < 2; ++side) {
        // Start: (x, -300, 100) at rest; every update spins 2 degrees the other
        // way from the title's and pulls the lift down by 0.5.
        float y = -300.0f, lift = 0.0f, turn = 0.0f;
        for (std::size_t f = 0; f < frames.size(); ++f) {
            const RecordedCall& draw = frames[f][side];
            turn -= 0.034906585f;
            lift -= 0.5f;
            const float moved = draw.modelPosition.y - y;
            EXPECT_NEAR(moved, lift, 1e-3f) << "side " << side << " update " << f + 1;
            y = draw.modelPosition.y;
            EXPECT_NEAR(draw.modelRotation.y, turn, 1e-4f);
            EXPECT_EQ(draw.modelPosition.x, side == 0 ? -400.0f : 400.0f);
            // At or below -230 a new lift is taken, and this can happen on consecutive updates:
            // from -300.5 after update 1, a lift of 12 gives a move of 11.5 to -289, which is
            // still below the floor and brings another lift.
            if (y <= -230.0f) {
                // The next update moves by the new lift minus 0.5: read it back.
                if (f + 1 < frames.size()) {
                    // A new lift of 12 is seen as a move of 11.5, and adding 0.5 back gives 12.
                    // The top of the loop then takes the 0.5 off again for the next update.
                    lift = frames[f + 1][side].modelPosition.y - y + 0.5f;
                    const float whole = std::round(lift);
                    EXPECT_NEAR(lift, whole, 1e-3f);
                    EXPECT_GE(whole, 10.0f);
                    EXPECT_LE(whole, 20.0f);
                    lifts.insert(static_cast<int>(whole));
                }
            }
        }
    }
    // Whole lifts from 10 to 20 allow 11 values; five different ones over both characters are
    // enough to rule out a fixed strength.
    EXPECT_GE(lifts.size(), 5u) << "jumps are of random strength";
}

}  // namespace
