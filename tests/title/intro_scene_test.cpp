// The rule screen: any key (Caps Lock excepted), pad input or click dismisses
// it, even one already held when it comes up; then 85 frames of fade and play.
#include "core/AssetIndices.h"
#include "core/SceneNumbers.h"
#include "title/IntroCamera.h"
#include "title/IntroScene.h"
#include "title/TitleTestFixture.h"

namespace {

// Sets the scene number to introScene after the base reset, so a test can see the moment the scene
// changes it.
class IntroSceneTest : public TitleTestBase {
protected:
    void SetUp() override
    {
        TitleTestBase::SetUp();
        Game.SceneState = introScene;   // as the switcher leaves it
    }

    // Wraps the scene's update in the same clear and present as a main-loop frame, without the
    // App.
    void Update(IntroScene& intro)
    {
        ClearDrawTarget();
        intro.Update();
        PresentFrame();
    }
};

struct InputCase {
    const char* name;
    InputState input;
    bool dismisses;
};

InputState PadButton(int index)
{
    InputState input;
    input.padButtons.set(static_cast<std::size_t>(index));
    return input;
}

InputState Stick(int y)
{
    InputState input;
    input.stickY = y;
    return input;
}

InputState Click()
{
    InputState input;
    input.mouseDown = true;
    return input;
}

InputState Key(int key)
{
    InputState input;
    input.keys.set(static_cast<std::size_t>(key));
    return input;
}

// The first two cases expect alpha to stay at 255. Each of the others sets a single input, so a
// failure names the kind that is not read.
const InputCase inputCases[] = {
    {"Nothing", {}, false},
    {"CapsLock", Key(KeyCapsLock), false},
    {"Enter", Key(KeyEnter), true},
    {"Space", Key(KeySpace), true},
    {"Esc", Key(KeyEscape), true},
    {"ArrowKey", Key(KeyLeft), true},
    {"PadButton", PadButton(2), true},
    {"PadStick", Stick(-1000), true},
    {"Click", Click(), true},
};

class IntroInputTest : public IntroSceneTest, public ::testing::WithParamInterface<InputCase> {};

// The input is already down when the picture comes up: its first frame counts.
TEST_P(IntroInputTest, InputDownOnTheFirstFrameDismisses)
{
    const InputCase& c = GetParam();
    Hold(c.input);
    IntroScene intro;
    Update(intro);
    EXPECT_EQ(intro.dismissed, c.dismisses) << c.name;
    // Dismissal and the first step of the fade share a frame: 255 - 3 is 252.
    EXPECT_EQ(intro.alpha, c.dismisses ? 252 : 255) << c.name;
    intro.Release();
}

// GoogleTest allows only letters, digits and underscores in these names, so the case names carry
// no spaces.
INSTANTIATE_TEST_SUITE_P(Inputs, IntroInputTest, ::testing::ValuesIn(inputCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IntroSceneTest, FadesOver85FramesThenStartsPlay)
{
    IntroScene intro;
    for (int frame = 0; frame < 50; ++frame) Update(intro);
    EXPECT_EQ(intro.alpha, 255);
    Hold(Click());
    for (int k = 1; k <= 85; ++k) {
        ASSERT_EQ(Game.SceneState, introScene);
        Update(intro);
        // Frame 1 gives 252, frame 84 gives 3 and frame 85 gives 0; the assertion before the
        // update shows that the scene number holds until that last one.
        ASSERT_EQ(intro.alpha, 255 - 3 * k);
        if (k == 1) Hold({});   // later input changes nothing
        if (k == 40) Hold(Key(KeyEnter));
    }
    EXPECT_EQ(Game.SceneState, createPlayScene);
    intro.Release();
}

TEST_F(IntroSceneTest, TheQuitRequestAloneDoesNotDismiss)
{
    Game.QuitRequested = true;
    IntroScene intro;
    // 100 frames outlast the 85 of a fade, so a dismissal in the first ones would also change the
    // scene number.
    for (int frame = 0; frame < 100; ++frame) Update(intro);
    EXPECT_FALSE(intro.dismissed);
    EXPECT_EQ(Game.SceneState, introScene);
    intro.Release();
}

TEST_F(IntroSceneTest, DrawsTheRulePictureFullScreenWithItsCamera)
{
    Game.Images[rulePicture] = LoadImageFile(Fixture("picture.png"));
    // Start values the scene has to replace: a camera left alone would fail the checks for z -500
    // and twist 0.
    Game.IntroCameraPosition = {5, 5, 5};
    Game.IntroCameraTwist = 1.0f;
    IntroScene intro;
    Hold(Key(KeySpace));
    ClearDrawTarget();
    intro.Update();
    // Read before PresentFrame, while the calls still belong to the current frame. The checks
    // begin at index 1, after the clear.
    const auto& calls = backend->CurrentFrame().calls;
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[1].kind, CallKind::CameraClip);
    EXPECT_FLOAT_EQ(calls[1].value, 0.1f);
    EXPECT_EQ(calls[1].value2, 10000.0f);
    EXPECT_EQ(calls[2].kind, CallKind::CameraPlace);
    EXPECT_EQ(calls[2].vector.z, -500.0f);
    EXPECT_EQ(calls[2].vector.y, 0.0f);
    EXPECT_EQ(calls[2].twist, 0.0f);
    EXPECT_EQ(calls[3].blendMode, BlendMode::Alpha);
    // Space was down on this first frame, so the picture is already drawn one step into the fade.
    EXPECT_EQ(calls[3].blendValue, 252);
    EXPECT_EQ(calls[4].kind, CallKind::BlitStretched);
    EXPECT_EQ(calls[4].handle, Game.Images[rulePicture]);
    EXPECT_EQ(calls[4].x1, 0);
    EXPECT_EQ(calls[4].y1, 0);
    EXPECT_EQ(calls[4].x2, 1280);
    EXPECT_EQ(calls[4].y2, 720);
    EXPECT_TRUE(calls[4].transparent);
    EXPECT_EQ(calls[5].blendMode, BlendMode::None);
    PresentFrame();
    intro.Release();
}

}  // namespace
