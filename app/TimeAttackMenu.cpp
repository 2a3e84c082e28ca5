/*
 * Works out which row and action are chosen from a frame's input and hands back a choice for the
 * caller to carry out. Step is the entry; keys and taps both move the selection through Select,
 * which scrolls the list and refits the action.
 */
#include "app/TimeAttackMenu.h"

#include <algorithm>

TimeAttackMenu::TimeAttackMenu(std::vector<TimeAttackRow> list, std::size_t chosen) : rows(std::move(list))
{
    // One blank row keeps the size from being zero, so the subtraction below cannot wrap and
    // selected has a row to index.
    if (rows.empty()) rows.push_back({});
    Select(std::min(chosen, rows.size() - 1));
}

int TimeAttackMenu::RowTop(std::size_t row) const
{
    if (row == 0) return gameRowTop;
    // With first at 1, row 12 stands at 196 + 11 * 34 = 570 and row 13 is out of sight.
    if (row < first || row >= first + visibleStages) return -1;
    return listTop + static_cast<int>(row - first) * rowHeight;
}

void TimeAttackMenu::Select(std::size_t row)
{
    selected = row;
    // Row 0 stands apart from the list, so choosing it does not scroll.
    if (row >= 1 && row < first) first = row;
    // With first at 1, row 13 gives 13 - 12 + 1 = 2, so rows 2 to 13 show.
    if (row >= first + visibleStages) first = row - visibleStages + 1;
    FitAction();
}

// The action stays on what the row offers: play where it can be played, else watch.
void TimeAttackMenu::FitAction()
{
    const TimeAttackRow& row = rows[selected];
    if (action == TimeAttackAction::Play && !row.canPlay && row.canWatch) action = TimeAttackAction::Watch;
    if (action == TimeAttackAction::Watch && !row.canWatch && row.canPlay) action = TimeAttackAction::Play;
}

TimeAttackChoice TimeAttackMenu::Do(std::size_t row, TimeAttackAction what) const
{
    const bool can = what == TimeAttackAction::Play ? rows[row].canPlay : rows[row].canWatch;
    if (!can) return {};
    return {what == TimeAttackAction::Play ? TimeAttackChoice::Kind::Play : TimeAttackChoice::Kind::Watch, row};
}

TimeAttackChoice TimeAttackMenu::Step(const TimeAttackMenuInput& input)
{
    // Leaving outranks a tap, and a tap outranks the keys of the same frame.
    if (input.back) return {TimeAttackChoice::Kind::Leave, selected};
    if (input.pointer) return Point(input.pointerX, input.pointerY);
    if (input.up && selected > 0) Select(selected - 1);
    if (input.down && selected + 1 < rows.size()) Select(selected + 1);
    if (input.left && rows[selected].canPlay) action = TimeAttackAction::Play;
    if (input.right && rows[selected].canWatch) action = TimeAttackAction::Watch;
    if (input.confirm) return Do(selected, action);
    return {};
}

TimeAttackChoice TimeAttackMenu::Point(int x, int y)
{
    if (x >= backX && x < backX + backWidth && y >= backY && y < backY + backHeight)
        return {TimeAttackChoice::Kind::Leave, selected};
    // The scroll arrows: a page up or down.
    if (x >= arrowX && x < arrowX + arrowWidth && rows.size() > 1) {
        const int listBottom = listTop + static_cast<int>(visibleStages) * rowHeight;
        if (y >= listTop && y < listTop + rowHeight * 2 && MoreAbove()) {
            // From 20 a page up goes to 8; from 12 or less it stops at 1, before the unsigned
            // subtraction could pass zero.
            first = first > visibleStages ? first - visibleStages : 1;
            Select(std::clamp(selected, first, first + visibleStages - 1));
        } else if (y >= listBottom - rowHeight * 2 && y < listBottom && MoreBelow()) {
            // MoreBelow guarantees more rows than fit. With 31 rows, a page down from 13 stops at
            // 31 - 12 = 19, the last full page.
            first = std::min(first + visibleStages, rows.size() - visibleStages);
            Select(std::clamp(selected, first, std::min(first + visibleStages, rows.size()) - 1));
        }
        return {};
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const int top = RowTop(row);
        if (top < 0 || y < top || y >= top + rowHeight) continue;
        // The row is chosen before the action is tried, so a tap on an action it lacks still
        // selects it.
        Select(row);
        if (x >= playX && x < playX + actionWidth) return Do(row, TimeAttackAction::Play);
        if (x >= watchX && x < watchX + actionWidth) return Do(row, TimeAttackAction::Watch);
        return {};
    }
    return {};
}
