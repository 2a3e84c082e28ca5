// The time-attack list without drawing: the keys move the selection and keep
// it in sight, the action stays on what the row offers, and a click or tap
// lands on the row, the action, the scroll arrows or Back it is over.
#include "app/TimeAttackMenu.h"

#include <gtest/gtest.h>

namespace {

// The whole game's row, then 30 stages: the first three reached, stage 2 with a best.
TimeAttackMenu ThirtyStages()
{
    // Each pair says whether the stage is reached and whether it has a best. With the whole game
    // in row 0, stage n stands in row n, although the loop counts from 0: its stage 1 is row 2.
    std::vector<TimeAttackRow> rows{{false, false}};
    for (int stage = 0; stage < 30; ++stage) rows.push_back({stage < 3, stage == 1});
    return TimeAttackMenu(rows);
}

TimeAttackMenuInput Keys(bool up, bool down, bool left, bool right, bool confirm)
{
    TimeAttackMenuInput input;
    input.up = up;
    input.down = down;
    input.left = left;
    input.right = right;
    input.confirm = confirm;
    return input;
}

TimeAttackMenuInput Tap(int x, int y)
{
    TimeAttackMenuInput input;
    input.pointer = true;
    input.pointerX = x;
    input.pointerY = y;
    return input;
}

int RowMiddle(const TimeAttackMenu& menu, std::size_t row)
{
    // RowTop gives -1 for a row out of sight, so the row must be visible for this to be a point on
    // it.
    return menu.RowTop(row) + TimeAttackMenu::rowHeight / 2;
}

}  // namespace

TEST(TimeAttackMenu, KeysChooseTheRowAndTheActionItOffers)
{
    TimeAttackMenu menu = ThirtyStages();
    // The selection starts on stage 1, not on the whole game's row above it.
    EXPECT_EQ(menu.Selected(), 1u);
    EXPECT_EQ(menu.Step(Keys(false, false, false, false, true)).kind, TimeAttackChoice::Kind::Play);

    menu.Step(Keys(false, true, false, false, false));   // stage 2: play or watch
    menu.Step(Keys(false, false, false, true, false));
    EXPECT_EQ(menu.Action(), TimeAttackAction::Watch);
    const TimeAttackChoice watch = menu.Step(Keys(false, false, false, false, true));
    EXPECT_EQ(watch.kind, TimeAttackChoice::Kind::Watch);
    EXPECT_EQ(watch.row, 2u);

    // Watch was chosen on the row before, but this row does not offer it, so the move itself puts
    // the action back to Play.
    menu.Step(Keys(false, true, false, false, false));   // stage 3: no best, so play again
    EXPECT_EQ(menu.Action(), TimeAttackAction::Play);
    menu.Step(Keys(false, true, false, false, false));   // stage 4: not reached, nothing to do
    EXPECT_EQ(menu.Step(Keys(false, false, false, false, true)).kind, TimeAttackChoice::Kind::None);

    TimeAttackMenuInput back;
    back.back = true;
    EXPECT_EQ(menu.Step(back).kind, TimeAttackChoice::Kind::Leave);
}

TEST(TimeAttackMenu, TheSelectionStaysInSightAndTheArrowsScrollAPage)
{
    TimeAttackMenu menu = ThirtyStages();
    EXPECT_FALSE(menu.MoreAbove());
    EXPECT_TRUE(menu.MoreBelow());
    // 29 steps from row 1 end on row 30, the last of the 31 rows.
    for (int i = 0; i < 29; ++i) menu.Step(Keys(false, true, false, false, false));
    EXPECT_EQ(menu.Selected(), 30u);
    EXPECT_GE(menu.RowTop(30), TimeAttackMenu::listTop);
    EXPECT_EQ(menu.RowTop(1), -1);
    EXPECT_FALSE(menu.MoreBelow());

    const int listBottom = TimeAttackMenu::listTop + static_cast<int>(TimeAttackMenu::visibleStages) * TimeAttackMenu::rowHeight;
    menu.Step(Tap(TimeAttackMenu::arrowX + 5, TimeAttackMenu::listTop + 5));   // a page up
    // The list stood at its end, with 31 - visibleStages as its first row, so a page is 12 rows.
    EXPECT_EQ(menu.FirstVisible(), 19u - TimeAttackMenu::visibleStages);
    // The selection was on row 30, which the page up scrolled away, so scrolling has to bring the
    // selection along.
    EXPECT_NE(menu.RowTop(menu.Selected()), -1);
    // One page down returns to the end; the further taps must leave the list there.
    for (int i = 0; i < 3; ++i) menu.Step(Tap(TimeAttackMenu::arrowX + 5, listBottom - 5));
    EXPECT_EQ(menu.FirstVisible(), 31u - TimeAttackMenu::visibleStages);
    for (int i = 0; i < 4; ++i) menu.Step(Tap(TimeAttackMenu::arrowX + 5, TimeAttackMenu::listTop + 5));
    // The scrolled part begins at row 1, so the whole game's row never counts as the first visible
    // one.
    EXPECT_EQ(menu.FirstVisible(), 1u);
}

TEST(TimeAttackMenu, ATapLandsOnWhatItIsOver)
{
    struct Case {
        const char* what;
        int x;
        std::size_t row;
        TimeAttackChoice::Kind kind;
        std::size_t selected;
    };
    const Case cases[] = {
        {"play on stage 1", TimeAttackMenu::playX + 5, 1, TimeAttackChoice::Kind::Play, 1},
        {"watch on stage 2", TimeAttackMenu::watchX + 5, 2, TimeAttackChoice::Kind::Watch, 2},
        {"watch on stage 1, which has no best", TimeAttackMenu::watchX + 5, 1, TimeAttackChoice::Kind::None, 1},
        {"play on stage 5, not reached", TimeAttackMenu::playX + 5, 5, TimeAttackChoice::Kind::None, 5},
        {"the name of stage 3", 100, 3, TimeAttackChoice::Kind::None, 3},
    };
    for (const Case& c : cases) {
        // A new menu each time, so that neither the selection nor the scrolling carries over from
        // the case before.
        TimeAttackMenu menu = ThirtyStages();
        const TimeAttackChoice choice = menu.Step(Tap(c.x, RowMiddle(menu, c.row)));
        EXPECT_EQ(choice.kind, c.kind) << c.what;
        // The tapped row is selected even when the tap chooses nothing, as on a stage not yet
        // reached.
        EXPECT_EQ(menu.Selected(), c.selected) << c.what;
    }
    TimeAttackMenu menu = ThirtyStages();
    EXPECT_EQ(menu.Step(Tap(TimeAttackMenu::backX + 10, TimeAttackMenu::backY + 10)).kind, TimeAttackChoice::Kind::Leave);
}
