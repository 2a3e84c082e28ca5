// The New Start and Continue captions: Up and Down read as levels (keys or
// stick), Continue only with a progress file, and their fading once the menu
// is confirmed or quit is requested.
#include "title/CContinued.h"
#include "title/CNewStart.h"
#include "title/TitleTestFixture.h"

namespace {

// Each row gives the held input and which caption starts highlighted, and the parameterised test
// builds both captions to match, updates them and checks which one ends up lit. The captions take
// progress, stick and menu flags from Game and the keys from Hold, so these are set before the
// first update. A second test sets the confirm flag, then the quit flag, and follows both alphas
// down.
struct MenuCase {
    const char* name;
    bool progressFound;
    bool continueFirst;   // Continue is highlighted before the frame
    bool up;
    bool down;
    int stickY;
    bool continueAfter;
};

// With Up and Down both held, Continue wins if there is progress, and New Start stays lit if there
// is none. A stick value of -1 already counts as up.
const MenuCase menuCases[] = {
    {"NothingHeld", true, false, false, false, 0, false},
    {"NothingHeldKeepsContinue", true, true, false, false, 0, true},
    {"DownWithProgress", true, false, false, true, 0, true},
    {"DownWithoutProgress", false, false, false, true, 0, false},
    {"StickDownWithProgress", true, false, false, false, 300, true},
    {"StickDownWithoutProgress", false, false, false, false, 1000, false},
    {"UpFromContinue", true, true, true, false, 0, false},
    {"StickUpFromContinue", true, true, false, false, -1, false},
    {"UpAndDownWithProgress", true, false, true, true, 0, true},
    {"UpAndDownWithoutProgress", false, false, true, true, 0, false},
};

class MenuTest : public TitleTestBase, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuTest, HighlightFollowsKeyAndStickLevels)
{
    const MenuCase& c = GetParam();
    Game.ProgressFileFound = c.progressFound;
    Game.StickY = c.stickY;
    InputState input;
    input.keys.set(KeyUp, c.up);
    input.keys.set(KeyDown, c.down);
    Hold(input);
    // The lit caption has state 1 and alpha 255, the other state 0 and alpha 50, so the two must
    // start as opposites.
    CNewStart newStart({0, -100, 0}, c.continueFirst ? 0 : 1, c.continueFirst ? 50 : 255);
    CContinued continued({0, -200, 0}, c.continueFirst ? 1 : 0, c.continueFirst ? 255 : 50);

    // The input stays held throughout, so the highlight must be right after repeated updates too.
    for (int frame = 0; frame < 3; ++frame) {
        continued.Update();
        newStart.Update();
    }
    EXPECT_EQ(newStart.state, c.continueAfter ? 0 : 1) << c.name;
    EXPECT_EQ(newStart.alpha, c.continueAfter ? 50 : 255) << c.name;
    EXPECT_EQ(continued.state, c.continueAfter ? 1 : 0) << c.name;
    EXPECT_EQ(continued.alpha, c.continueAfter ? 255 : 50) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Captions, MenuTest, ::testing::ValuesIn(menuCases),
                         [](const auto& info) { return std::string(info.param.name); });

using CaptionTest = TitleTestBase;

TEST_F(CaptionTest, AfterConfirmTheCaptionsIgnoreInputAndFade)
{
    Game.ProgressFileFound = true;
    Game.TitleDecided = true;
    Hold(Keys({KeyDown}));
    CNewStart newStart({0, -100, 0}, 1, 255);
    CContinued continued({0, -200, 0}, 0, 50);
    for (int frame = 0; frame < 10; ++frame) {
        continued.Update();
        newStart.Update();
    }
    // Each caption loses 2 a frame: 255 - 20 = 235 and 50 - 20 = 30. Down is held and progress
    // exists, yet the states stay put.
    EXPECT_EQ(newStart.state, 1);
    EXPECT_EQ(newStart.alpha, 235);
    EXPECT_EQ(continued.state, 0);
    EXPECT_EQ(continued.alpha, 30);

    // With quit requested too they lose 5 a frame, below 0 if need be.
    Game.QuitRequested = true;
    for (int frame = 0; frame < 10; ++frame) {
        continued.Update();
        newStart.Update();
    }
    // From 235 and 30, ten frames at 5 take off 50 each.
    EXPECT_EQ(newStart.alpha, 185);
    EXPECT_EQ(continued.alpha, -20);
}

}  // namespace
