/*
 * Runs the time-attack screen as a set of nested frame loops: the list, an attempt at a stage, its
 * result, and the replay of a kept best. Each loop pumps messages, reads input, draws and
 * presents, and hands an End back to its caller; Closed is passed all the way up, while Back
 * returns to the list. The records object is shared by them all: attempts offer their times and
 * input to it, replays set the standing of a best in it, and the list draws from it. Held input is
 * forgotten at each passage between loops, so one press does not act twice.
 */
#include "app/TimeAttackScreen.h"

#include "app/BestCheck.h"
#include "app/GameAside.h"
#include "app/PlayEvents.h"
#include "app/PlayerRecords.h"
#include "app/PlayerSettings.h"
#include "app/RecordsWords.h"
#include "core/GameState.h"
#include "platform/PlayerInput.h"
#include "platform/PlayerScreen.h"
#include "platform/headless/InputScript.h"
#include "platform/replay/InputRecorder.h"
#include "platform/replay/RecordHeader.h"
#include "platform/replay/ScriptedInput.h"
#include "play/StagesInPlay.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int backdropAlpha = 60;
constexpr Colour titleColour{255, 255, 255};
constexpr Colour labelColour{210, 210, 210};
constexpr Colour valueColour{255, 255, 255};
constexpr Colour dimColour{130, 130, 130};
constexpr Colour selectedColour{255, 220, 90};
constexpr Colour noteColour{160, 230, 255};
constexpr Colour problemColour{255, 170, 150};
constexpr Colour helpColour{170, 170, 170};
constexpr Colour edgeColour{0, 0, 0};

// The list's columns.
constexpr int stageX = 64;
constexpr int startedX = 330;
constexpr int clearedX = 470;
constexpr int lostX = 610;
constexpr int bestX = 740;

// The result's two buttons, for a click or a tap.
constexpr int againX = 380;
// Labels and tap areas share these numbers. The first button covers 380 to 639, so a gap of 60 is
// left before the second.
constexpr int listX = 700;
constexpr int resultButtonsY = 500;
constexpr int resultButtonWidth = 260;
constexpr int resultButtonHeight = 50;

Language Words()
{
    // Read from the game on each call; StageAttempt carries the language over when it resets the
    // other values.
    return Game.TextLanguage;
}

bool Inside(const PlayerPresses& presses, int x, int y, int width, int height)
{
    // Left and top edges count as inside, right and bottom ones do not: x 380 with width 260 takes
    // 380 to 639. Without a click or tap in these presses the answer is false.
    return presses.pointer && presses.pointerX >= x && presses.pointerX < x + width && presses.pointerY >= y &&
           presses.pointerY < y + height;
}

}  // namespace

TimeAttackScreen::TimeAttackScreen(PlayerRecords& records, PlayerSettings* settings)
    : records(records), settings(settings)
{
}

bool TimeAttackScreen::Run(PlayerRecords& records, PlayerSettings* settings)
{
    // Spans the whole visit, since the attempts started below reset the game's values. Declared
    // before the screen, it is also destroyed after it.
    const GameAside aside;
    TimeAttackScreen screen(records, settings);
    // The press that opened the screen must not count as a choice in the list.
    PlatformForgetHeldInput();
    const bool open = screen.List();
    // Reached on both ways out, so the records are also kept when the window is closed from within
    // an attempt.
    records.Keep();
    // The keys that left the screen do not reach the game.
    PlatformForgetHeldInput();
    return open;
}

// To be called once a frame before input is read. False means the screen has to end at once, and
// callers pass that up as Closed or false. The mute key is handled here so that the list, the
// attempts and the result need no code of their own for it; settings may be null.
bool TimeAttackScreen::Pump()
{
    if (PumpAsideMessages()) return false;
    if (settings) settings->MuteOnKey(PlatformPlayerPresses());
    return true;
}

TimeAttackMenu TimeAttackScreen::MakeMenu(std::size_t selected) const
{
    std::vector<TimeAttackRow> rows;
    rows.push_back({false, false});   // the whole game's best is checked by the simulator, not watched here
    // Row 0 is taken by the whole game, so stage 0 is row 1 and a row's stage is its number less
    // one. Reached decides whether a stage can be played, a kept best whether it can be watched.
    for (std::int32_t stage = 0; stage < StageCountInPlay(); ++stage)
        rows.push_back({records.Reached(stage), records.BestOf(stage).has_value()});
    return TimeAttackMenu(std::move(rows), selected);
}

TimeAttackMenuInput TimeAttackScreen::ReadMenuInput()
{
    // Keys and pad come from the press reader, clicks and taps from the platform's own presses;
    // the menu gets both as one frame of input and settles which counts.
    const MenuPresses presses = pressReader.Read();
    const PlayerPresses pointer = PlatformPlayerPresses();
    TimeAttackMenuInput input;
    input.up = presses.up;
    input.down = presses.down;
    input.left = presses.left;
    input.right = presses.right;
    input.confirm = presses.confirm;
    input.back = presses.back;
    input.pointer = pointer.pointer;
    input.pointerX = pointer.pointerX;
    input.pointerY = pointer.pointerY;
    return input;
}

// ---------------------------------------------------------------- the list

bool TimeAttackScreen::List()
{
    // One frame says the bests are being checked, then they are.
    if (!Pump()) return false;
    ClearDrawTarget();
    DrawBackdrop();
    SetTextSize(28);
    DrawTextLine(64, 340, RecordsText(RecordsWord::Checking, Words()), noteColour, edgeColour);
    // Has to be presented before the check starts, as this loop draws nothing until CheckBests
    // returns.
    PlatformPresentAsideFrame();
    records.CheckBests();

    std::size_t selected = 1;
    for (;;) {
        // Made anew after a stage was played or watched, because a first best makes its row
        // watchable. The row is carried over in selected; the action starts at play again.
        TimeAttackMenu menu = MakeMenu(selected);
        for (;;) {
            if (!Pump()) return false;
            const TimeAttackChoice choice = menu.Step(ReadMenuInput());
            if (choice.kind == TimeAttackChoice::Kind::Leave) return true;
            if (choice.kind == TimeAttackChoice::Kind::Play || choice.kind == TimeAttackChoice::Kind::Watch) {
                selected = choice.row;
                // Row 5 is stage 4. Row 0 would give -1, but it offers neither action, so the menu
                // does not return it for one.
                const auto stage = static_cast<std::int32_t>(choice.row) - 1;
                // Cleared before the call, since WatchBest leaves its own message here for the
                // list to show.
                note.clear();
                const End end = choice.kind == TimeAttackChoice::Kind::Play ? PlayStage(stage) : WatchBest(stage);
                if (end == End::Closed) return false;
                // The key or tap that ended the attempt would otherwise be read by the rebuilt
                // list.
                PlatformForgetHeldInput();
                break;
            }
            ClearDrawTarget();
            DrawList(menu);
            PlatformPresentAsideFrame();
        }
    }
}

void TimeAttackScreen::DrawBackdrop() const
{
    // Without a background there is no front element to take; the list is then drawn on the
    // cleared target.
    if (Game.Backgrounds.empty()) return;
    SetBlend(BlendMode::Alpha, backdropAlpha);
    BlitStretched(0, 0, 1280, 720, Game.Backgrounds.front(), false);
    // Puts the blend back, so that the texts drawn next do not take on the faint one of the
    // picture.
    SetBlend(BlendMode::None, 0);
}

// Draws from the menu's state and the records without changing either. The text size stays as last
// set, so the order of the blocks matters: a line moved past a SetTextSize changes its size.
void TimeAttackScreen::DrawList(const TimeAttackMenu& menu) const
{
    const Language language = Words();
    DrawBackdrop();
    SetTextSize(40);
    DrawTextLine(64, 36, RecordsText(RecordsWord::Title, language), titleColour, edgeColour);
    SetTextSize(28);
    DrawTextLine(TimeAttackMenu::backX + 40, TimeAttackMenu::backY + 12, RecordsText(RecordsWord::Back, language), valueColour,
                 edgeColour);

    SetTextSize(24);
    const Records& kept = records.Current();
    // The whole game's best, at the top.
    {
        const int y = TimeAttackMenu::gameRowTop + 6;
        DrawTextLine(stageX, y, RecordsText(RecordsWord::GameRow, language), labelColour, edgeColour);
        std::string best = RecordsText(RecordsWord::NoBest, language);
        // A whole game's replay is the simulator's to check: one kept by an
        // earlier run shows as not checked yet.
        if (kept.game)
            best = TimeText(kept.game->frames) + (records.GameStanding() == PlayerRecords::Standing::Holds
                                                      ? ""
                                                      : "  (" + RecordsText(RecordsWord::Unchecked, language) + ")");
        DrawTextLine(bestX, y, best, valueColour, edgeColour);
    }
    const int headerY = TimeAttackMenu::listTop - 34;
    DrawTextLine(stageX, headerY, RecordsText(RecordsWord::Stage, language), helpColour, edgeColour);
    DrawTextLine(startedX, headerY, RecordsText(RecordsWord::Started, language), helpColour, edgeColour);
    DrawTextLine(clearedX, headerY, RecordsText(RecordsWord::Cleared, language), helpColour, edgeColour);
    DrawTextLine(lostX, headerY, RecordsText(RecordsWord::Lost, language), helpColour, edgeColour);
    DrawTextLine(bestX, headerY, RecordsText(RecordsWord::Best, language), helpColour, edgeColour);

    // Goes through all the stages and lets RowTop leave out those scrolled away: with the first
    // visible row at 5, rows 5 to 16 are drawn.
    for (std::size_t row = 1; row < menu.Rows(); ++row) {
        const int top = menu.RowTop(row);
        if (top < 0) continue;
        const auto stage = static_cast<std::int32_t>(row) - 1;
        const bool selected = row == menu.Selected();
        const int y = top + 5;
        // The kept stages may be fewer than the stages in play; one beyond them shows a default
        // tally instead of reading past the end.
        const StageTally tally = static_cast<std::size_t>(stage) < kept.stages.size() ? kept.stages[static_cast<std::size_t>(stage)] : StageTally{};
        const TimeAttackRow& offer = menu.Row(row);
        DrawTextLine(stageX - 28 + 4, y, selected ? ">" : " ", selectedColour, edgeColour);
        // Being selected outranks being playable, so a stage not yet reached is still marked when
        // the cursor is on it.
        DrawTextLine(stageX, y, StageName(stage, language), selected ? selectedColour : offer.canPlay ? labelColour : dimColour,
                     edgeColour);
        DrawTextLine(startedX, y, std::to_string(tally.started), valueColour, edgeColour);
        DrawTextLine(clearedX, y, std::to_string(tally.cleared), valueColour, edgeColour);
        DrawTextLine(lostX, y, std::to_string(tally.lost), valueColour, edgeColour);
        std::string best = RecordsText(RecordsWord::NoBest, language);
        Colour bestColour = valueColour;
        if (tally.best) {
            // A best found not to hold gives way to words in the problem colour. Any other
            // standing shows the time, including one not checked yet.
            if (records.StandingOf(stage) == PlayerRecords::Standing::DoesNotHold) {
                best = RecordsText(RecordsWord::DoesNotHold, language);
                bestColour = problemColour;
            } else {
                best = TimeText(tally.best->frames);
            }
        }
        DrawTextLine(bestX, y, best, bestColour, edgeColour);
        // The highlight needs both the row and the action to match, so at most one action in the
        // whole list is lit.
        const bool playChosen = selected && menu.Action() == TimeAttackAction::Play;
        const bool watchChosen = selected && menu.Action() == TimeAttackAction::Watch;
        DrawTextLine(TimeAttackMenu::playX, y,
                     offer.canPlay ? RecordsText(RecordsWord::Play, language) : RecordsText(RecordsWord::NotReached, language),
                     playChosen ? selectedColour : offer.canPlay ? valueColour : dimColour, edgeColour);
        // Nothing is drawn in this column without a best, matching the menu, which ignores a tap
        // there.
        if (offer.canWatch)
            DrawTextLine(TimeAttackMenu::watchX, y, RecordsText(RecordsWord::Watch, language),
                         watchChosen ? selectedColour : valueColour, edgeColour);
    }
    const int arrowTextX = TimeAttackMenu::arrowX + 18;
    // The arrows show under the same conditions as the menu acts on them. The lower one stands on
    // the last visible row, at 196 + 11 * 34 + 5 = 575, inside the two-row area that takes the
    // tap.
    if (menu.MoreAbove()) DrawTextLine(arrowTextX, TimeAttackMenu::listTop + 5, "▲", valueColour, edgeColour);
    if (menu.MoreBelow())
        DrawTextLine(arrowTextX,
                     TimeAttackMenu::listTop + static_cast<int>(TimeAttackMenu::visibleStages - 1) * TimeAttackMenu::rowHeight + 5,
                     "▼", valueColour, edgeColour);
    DrawNote();
    SetTextSize(20);
    DrawTextLine(64, 672, RecordsText(RecordsWord::Help, language), helpColour, edgeColour);
    if (settings) settings->DrawNotices();
}

void TimeAttackScreen::DrawNote() const
{
    // The list's rows end at 196 + 12 * 34 = 604, so both lines fit below it. They have heights of
    // their own and can show together.
    SetTextSize(22);
    if (!note.empty()) DrawTextLine(64, 610, note, noteColour, edgeColour);
    if (!records.Problem().empty()) DrawTextLine(64, 638, records.Problem(), problemColour, edgeColour);
}

// ---------------------------------------------------------------- playing a stage

bool TimeAttackScreen::BackTapped() const
{
    // The same rectangle the menu tests for Back, 1080 to 1259 across and 24 to 79 down, so the
    // button stays in one place in the list and during an attempt.
    return Inside(PlatformPlayerPresses(), TimeAttackMenu::backX, TimeAttackMenu::backY, TimeAttackMenu::backWidth,
                  TimeAttackMenu::backHeight);
}

// Drawn over the stage both when playing and when watching. The attempt's time stops at the clear
// or the loss, so the fade shows the final figure.
void TimeAttackScreen::DrawTimer(const StageAttempt& attempt, const std::string& caption) const
{
    const Language language = Words();
    SetTextSize(28);
    DrawTextLine(TimeAttackMenu::backX + 40, TimeAttackMenu::backY + 12, RecordsText(RecordsWord::Back, language), valueColour,
                 edgeColour);
    SetTextSize(40);
    DrawTextLine(40, 24, RecordsText(RecordsWord::Time, language) + "  " + TimeText(attempt.Time()), titleColour, edgeColour);
    SetTextSize(30);
    if (const std::optional<std::int64_t> best = records.BestOf(attempt.Stage()))
        DrawTextLine(40, 80, BestLine(*best, language), labelColour, edgeColour);
    DrawTextLine(40, 120, caption, labelColour, edgeColour);
    if (settings) settings->DrawNotices();
}

// One pass of the outer loop is one attempt. A loss starts the next pass directly, a clear goes
// through the result, which may ask for another, and an attempt that ends with neither goes back
// to the list.
TimeAttackScreen::End TimeAttackScreen::PlayStage(std::int32_t stage)
{
    const Language language = Words();
    for (;;) {
        // What chose the stage (or ended the last attempt) is not read by the attempt.
        PlatformForgetHeldInput();
        // The attempt, its recorded input and the watch are made together in each pass, so a
        // record starts at frame 0 and holds nothing of the attempt before it.
        StageAttempt attempt(stage);
        InputScript input;
        PlayWatch watch;
        std::optional<ScriptedFront> scripted;
        if (records.TestAttemptScript()) scripted.emplace(*records.TestAttemptScript(), false);
        bool newBest = false;
        StageAttempt::Outcome outcome = StageAttempt::Outcome::Running;
        while (outcome != StageAttempt::Outcome::Over) {
            if (!Pump()) return End::Closed;
            if (BackTapped()) return End::Back;
            // The script has to stand on this frame before the devices are read below and the
            // frame is played.
            if (scripted) scripted->Input().SetFrame(attempt.Frame());
            // Noted before the frame is played and under its own number. After Judge, Frame()
            // would already be one further and the replay would give each input a frame late.
            input.Append(attempt.Frame(), InputRecorder::ReadDevices(*PlatformCurrentBackend()));
            // Cleared before the frame is played, with the timer drawn after it, so the timer lies
            // over whatever the scene has drawn.
            ClearDrawTarget();
            attempt.PlayFrame();
            records.Note(watch.AfterFrame());
            outcome = attempt.Judge();
            // Judge reports the clear on one frame alone, so the best is offered once. The text
            // offered ends with that frame's input; what is pressed during the fade is appended
            // later and is not part of it.
            if (outcome == StageAttempt::Outcome::Cleared) {
                newBest = records.OfferStageBest(stage, attempt.Time(), AttemptRecordText(stage, input.ToText()));
                records.Tell("time attack: stage " + std::to_string(stage + 1) + " cleared in " +
                             std::to_string(attempt.Time()) + " frames" + (newBest ? ", a new best" : ""));
            }
            // Judge has already moved on to the next frame, hence the 1 taken off to name the
            // frame of the loss.
            if (outcome == StageAttempt::Outcome::Lost)
                records.Tell("time attack: stage " + std::to_string(stage + 1) + " lost on frame " + std::to_string(attempt.Frame() - 1));
            std::string caption = StageName(stage, language);
            // WasCleared stays true after the clearing frame, so this caption remains through the
            // fade.
            if (attempt.WasCleared()) caption = ClearedLine(attempt.Time(), language) + (newBest ? "   " + RecordsText(RecordsWord::NewBest, language) : "");
            DrawTimer(attempt, caption);
            PlatformPresentAsideFrame();
        }
        if (attempt.WasLost()) continue;            // again, at once
        if (!attempt.WasCleared()) return End::Back;  // Esc
        const End end = ShowResult(stage, attempt.Time(), newBest);
        // A request for the list and a closed window both leave here; the caller tells them apart.
        if (end != End::Again) return end;
    }
}

TimeAttackScreen::End TimeAttackScreen::ShowResult(std::int32_t stage, std::int64_t time, bool newBest)
{
    const Language language = Words();
    // A key still held from the attempt must not pick a button before the result has been seen.
    PlatformForgetHeldInput();
    for (;;) {
        if (!Pump()) return End::Closed;
        const MenuPresses presses = pressReader.Read();
        const PlayerPresses pointer = PlatformPlayerPresses();
        // Tested before the way back, so if both come in one frame the stage is played again.
        if (presses.confirm || Inside(pointer, againX, resultButtonsY, resultButtonWidth, resultButtonHeight)) return End::Again;
        if (presses.back || Inside(pointer, listX, resultButtonsY, resultButtonWidth, resultButtonHeight)) return End::Back;
        ClearDrawTarget();
        DrawBackdrop();
        SetTextSize(40);
        DrawTextLine(380, 200, StageName(stage, language), titleColour, edgeColour);
        DrawTextLine(380, 270, ClearedLine(time, language), titleColour, edgeColour);
        SetTextSize(28);
        // A new best is the time already drawn above, so words take the place of the line that
        // would repeat it.
        if (newBest) {
            DrawTextLine(380, 340, RecordsText(RecordsWord::NewBest, language), selectedColour, edgeColour);
        } else if (const std::optional<std::int64_t> best = records.BestOf(stage)) {
            DrawTextLine(380, 340, BestLine(*best, language), labelColour, edgeColour);
        }
        SetTextSize(24);
        DrawTextLine(againX + 16, resultButtonsY + 12, language == Language::English ? "Again (Confirm)" : "もう一度 (決定)",
                     valueColour, edgeColour);
        DrawTextLine(listX + 16, resultButtonsY + 12, language == Language::English ? "The list (Esc)" : "一覧へ (Esc)",
                     valueColour, edgeColour);
        if (settings) settings->DrawNotices();
        PlatformPresentAsideFrame();
    }
}

// ---------------------------------------------------------------- watching a best

TimeAttackScreen::End TimeAttackScreen::WatchBest(std::int32_t stage)
{
    const Language language = Words();
    const Records& kept = records.Current();
    // The index is checked before the element is read, and a stage without a best returns quietly
    // with no note.
    if (static_cast<std::size_t>(stage) >= kept.stages.size() || !kept.stages[static_cast<std::size_t>(stage)].best)
        return End::Back;
    // A copy, so the time compared at the end is the one the replay began with, whatever happens
    // to the records meanwhile.
    const KeptBest best = *kept.stages[static_cast<std::size_t>(stage)].best;
    std::string error;
    const std::optional<InputScript> script = InputScript::Parse(best.record, error);
    // A record that cannot be parsed leaves a note for the list but does not change the best's
    // standing.
    if (!script) {
        note = RecordsText(RecordsWord::NoRecord, language);
        return End::Back;
    }
    // Bounds a replay that neither clears nor loses. With its last input on frame 600 it may run
    // to frame 3600, and in no case past frame 36000.
    const std::int64_t stopAt = std::min(StageAttempt::maxFrames, script->LastFrame() + StageAttempt::framesAfterInput);

    PlatformForgetHeldInput();
    ScriptedFront watched(*script, false);
    StageAttempt attempt(stage);
    const std::string caption = RecordsText(RecordsWord::Watching, language) + " " + StageName(stage, language) + "  " +
                                TimeText(best.frames) + "   (" + RecordsText(RecordsWord::WatchEnds, language) + ")";
    std::optional<std::int64_t> clearedIn;
    bool lost = false;
    StageAttempt::Outcome outcome = StageAttempt::Outcome::Running;
    // The frame numbered stopAt is still played; the loop ends when the next one would lie beyond
    // it.
    while (outcome != StageAttempt::Outcome::Over && attempt.Frame() <= stopAt) {
        // Calls the message pump directly instead of Pump, so MuteOnKey is not run during a
        // replay.
        if (PumpAsideMessages()) return End::Closed;
        // Leaving early returns before the verdict below, so a replay cut short says nothing about
        // the best.
        if (watched.Input().DevicesAskToEnd() || BackTapped()) return End::Back;
        // Set before PlayFrame, which samples the input: the record's input for a frame has to be
        // in place when that frame runs.
        watched.Input().SetFrame(attempt.Frame());
        ClearDrawTarget();
        attempt.PlayFrame();
        outcome = attempt.Judge();
        if (outcome == StageAttempt::Outcome::Cleared) clearedIn = attempt.Time();
        if (outcome == StageAttempt::Outcome::Lost) lost = true;
        DrawTimer(attempt, caption);
        PlatformPresentAsideFrame();
    }
    // The time must match exactly. For a best of 500 frames, a replay that clears in 499 fails
    // just as one that takes 501 or does not clear.
    const bool holds = clearedIn && *clearedIn == best.frames && !lost;
    records.Tell("watch: stage " + std::to_string(stage + 1) + (holds ? " holds" : " does not hold"));
    if (holds) {
        // The standing is what the list reads when it is drawn again: after a failure it shows
        // words in place of the time.
        records.SetStanding(stage, PlayerRecords::Standing::Holds, "");
        note = RecordsText(RecordsWord::Holds, language);
    } else {
        records.SetStanding(stage, PlayerRecords::Standing::DoesNotHold, "its replay does not clear the stage in its time");
        note = RecordsText(RecordsWord::NoRecord, language);
    }
    return End::Back;
}
