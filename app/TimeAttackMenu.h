// The time-attack and records screen's list and what the player's input does
// to it, one frame at a time, without drawing. Row 0 is the whole game (its
// best can be watched); then one row a stage, in order (played when reached,
// its best watched when there is one). Up and down choose the row (the list
// scrolls to keep it in sight), left and right the action (play or watch),
// confirm does it; a click or tap on an action does it at once, one on a row
// chooses it, and the arrows beside the list scroll it a page. The quit keys,
// or a click or tap on Back at the top, leave.
#pragma once

#include <cstddef>
#include <vector>

struct TimeAttackRow {
    bool canPlay = false;
    bool canWatch = false;
};

struct TimeAttackMenuInput {
    bool up = false;          // pressed this frame, or held long enough to repeat
    bool down = false;
    bool left = false;
    bool right = false;
    bool confirm = false;
    bool back = false;
    bool pointer = false;     // a click or a tap, at pointerX, pointerY on the 1280 x 720 screen
    int pointerX = 0;
    int pointerY = 0;
};

enum class TimeAttackAction { Play, Watch };

struct TimeAttackChoice {
    enum class Kind { None, Play, Watch, Leave };
    Kind kind = Kind::None;
    std::size_t row = 0;
};

class TimeAttackMenu {
public:
    // Where things stand on the screen.
    static constexpr int listTop = 196;         // the first stage row's top
    static constexpr int rowHeight = 34;
    static constexpr std::size_t visibleStages = 12;
    static constexpr int gameRowTop = 112;
    static constexpr int playX = 940;           // the actions' left edges, and their width
    static constexpr int watchX = 1070;
    static constexpr int actionWidth = 120;
    static constexpr int arrowX = 1210;         // the scroll arrows, beside the list
    static constexpr int arrowWidth = 60;
    static constexpr int backX = 1080;          // the way back to the title, for a click or a tap
    static constexpr int backY = 24;
    static constexpr int backWidth = 180;
    static constexpr int backHeight = 56;

    explicit TimeAttackMenu(std::vector<TimeAttackRow> rows, std::size_t selected = 1);

    TimeAttackChoice Step(const TimeAttackMenuInput& input);

    std::size_t Selected() const { return selected; }
    TimeAttackAction Action() const { return action; }
    std::size_t FirstVisible() const { return first; }   // the first stage row in sight (1-based row)
    std::size_t Rows() const { return rows.size(); }
    const TimeAttackRow& Row(std::size_t row) const { return rows[row]; }
    // The top of a row on the screen; -1 when it is out of sight.
    int RowTop(std::size_t row) const;
    bool MoreAbove() const { return first > 1; }
    bool MoreBelow() const { return first + visibleStages < rows.size(); }

private:
    void Select(std::size_t row);
    void FitAction();
    TimeAttackChoice Do(std::size_t row, TimeAttackAction what) const;
    TimeAttackChoice Point(int x, int y);

    std::vector<TimeAttackRow> rows;
    std::size_t selected = 1;
    std::size_t first = 1;
    TimeAttackAction action = TimeAttackAction::Play;
};
