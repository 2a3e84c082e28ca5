/*
 * Counts play events, keeps best times with the records that made them, and decides which bests
 * still count. Events go through Note, which writes the store on a clear or a loss; a start alone
 * waits for the next write or for Finish. Standings are held beside the records rather than in
 * them, so a best read from the store begins unchecked until CheckBests replays it. BestOf hides
 * one that fails, which lets OfferStageBest replace it with any time.
 */
#include "app/PlayerRecords.h"

#include "app/BestCheck.h"
#include "app/PlayerKeys.h"
#include "app/RecordsWords.h"
#include "app/TimeAttackScreen.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "platform/PlayerInput.h"
#include "play/StagePack.h"
#include "play/StagesInPlay.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int problemNoticeFrames = 600;   // a problem with the store, 10 seconds
constexpr int textSize = 20;
constexpr Colour buttonColour{255, 255, 255};
constexpr Colour problemColour{255, 170, 150};
constexpr Colour edgeColour{0, 0, 0};

// The title's corner button, above the settings' one.
constexpr int buttonLeft = 1010;
constexpr int buttonTop = 624;
constexpr int buttonBottom = 660;
constexpr int buttonTextX = 1040;
constexpr int buttonTextY = 642;

bool Holds(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

const StagePack& StagesInPlay()
{
    // Built on the first call, whether or not a pack is loaded, and kept until the program ends,
    // so the returned reference stays valid.
    static const StagePack builtIn = StagePack::BuiltIn();
    return Game.Pack ? *Game.Pack : builtIn;
}

}  // namespace

std::string StageHashInPlay(std::int32_t stage)
{
    return StagesInPlay().StageHash(stage);
}

std::string StagesHashInPlay()
{
    return StagesInPlay().ContentHash();
}

PlayerRecords::PlayerRecords(RecordsStore& store) : store(store) {}

void PlayerRecords::Load()
{
    records = store.Read();
    // Replaces the hash that was read, so the next write names the stages played now.
    records.stagesHash = StagesHashInPlay();
    // Both lists share the stage's index with records.stages; SetStanding lengthens them together
    // when a later stage comes up.
    standings.assign(records.stages.size(), Standing::Unchecked);
    reasons.assign(records.stages.size(), "");
    TakeProblems();
}

void PlayerRecords::TakeProblems()
{
    for (const std::string& line : store.TakeProblems()) {
        std::fprintf(stderr, "velorin: %s\n", line.c_str());
        // Every line reaches standard error, but each overwrites the one before, so the screen
        // shows the last.
        problem = line;
        problemFrames = problemNoticeFrames;
    }
}

void PlayerRecords::Keep()
{
    unkept = false;
    store.Write(records);
    TakeProblems();
}

// ---------------------------------------------------------------- counting

void PlayerRecords::Note(const PlayEvents& events)
{
    if (events.started) {
        ++records.Stage(static_cast<std::size_t>(*events.started)).started;
        unkept = true;
    }
    if (events.cleared) ++records.Stage(static_cast<std::size_t>(*events.cleared)).cleared;
    if (events.lost) ++records.Stage(static_cast<std::size_t>(*events.lost)).lost;
    if (events.cleared || events.lost) Keep();
}

void PlayerRecords::AfterGameFrame()
{
    const PlayEvents events = watch.AfterFrame();
    Note(events);
    // The counter goes up only at the end of this method, so both ends of a run are read on the
    // same scale: play made on frame 100 and the final clear on frame 3700 give a time of 3600.
    // Another New Start moves the beginning forward.
    if (events.newStartMade) newStartFrame = frame;
    if (events.allCleared && newStartFrame) {
        const std::int64_t time = frame - *newStartFrame;
        newStartFrame.reset();
        // An unchecked best still has to be beaten, and an equal time does not replace it; one
        // that does not hold loses to any time.
        const bool better = !records.game || gameStanding == Standing::DoesNotHold || time < records.game->frames;
        if (better && runRecord) {
            // With no record to be had, the old best stays: a time is never stored without the run
            // that made it.
            if (std::optional<std::string> record = runRecord()) {
                records.game = KeptBest{time, "", std::move(*record)};
                gameStanding = Standing::Holds;
                Keep();
            }
        }
    }
    ++frame;
}

void PlayerRecords::Finish()
{
    if (unkept) Keep();
}

// ---------------------------------------------------------------- bests

PlayerRecords::Standing PlayerRecords::StandingOf(std::int32_t stage) const
{
    const auto index = static_cast<std::size_t>(stage);
    return index < standings.size() ? standings[index] : Standing::Unchecked;
}

const std::string& PlayerRecords::ReasonOf(std::int32_t stage) const
{
    static const std::string none;
    const auto index = static_cast<std::size_t>(stage);
    return index < reasons.size() ? reasons[index] : none;
}

void PlayerRecords::SetStanding(std::int32_t stage, Standing standing, const std::string& reason)
{
    const auto index = static_cast<std::size_t>(stage);
    if (standings.size() <= index) {
        standings.resize(index + 1, Standing::Unchecked);
        reasons.resize(index + 1);
    }
    standings[index] = standing;
    reasons[index] = reason;
}

std::optional<std::int64_t> PlayerRecords::BestOf(std::int32_t stage) const
{
    const auto index = static_cast<std::size_t>(stage);
    if (index >= records.stages.size() || !records.stages[index].best) return std::nullopt;
    // An unchecked best passes here and counts until a replay shows otherwise.
    if (StandingOf(stage) == Standing::DoesNotHold) return std::nullopt;
    return records.stages[index].best->frames;
}

bool PlayerRecords::OfferStageBest(std::int32_t stage, std::int64_t frames, const std::string& record)
{
    const std::optional<std::int64_t> best = BestOf(stage);
    // A tie keeps the older record: against a best of 1500 frames, 1500 is refused and 1499 is
    // taken.
    if (best && *best <= frames) return false;
    records.Stage(static_cast<std::size_t>(stage)).best = KeptBest{frames, StageHashInPlay(stage), record};
    // Marked as holding at once, so CheckBests does not replay it in this run.
    SetStanding(stage, Standing::Holds, "");
    Keep();
    return true;
}

void PlayerRecords::CheckBests()
{
    for (std::size_t i = 0; i < records.stages.size(); ++i) {
        const auto stage = static_cast<std::int32_t>(i);
        // Stages already judged are skipped, so calling this again replays only what is still
        // unchecked.
        if (!records.stages[i].best || StandingOf(stage) != Standing::Unchecked) continue;
        // Tested before the hash is asked for, since the records may list more stages than the
        // pack in play has.
        if (stage >= StageCountInPlay()) {
            SetStanding(stage, Standing::DoesNotHold, "there is no such stage");
            continue;
        }
        const BestVerdict verdict = CheckStageBest(stage, *records.stages[i].best, StageHashInPlay(stage));
        SetStanding(stage, verdict.holds ? Standing::Holds : Standing::DoesNotHold, verdict.reason);
    }
}

// Looks at the given stage and all later ones, so a start counted on stage 7 also opens stages 0
// to 6 even if they were never started themselves.
bool PlayerRecords::Reached(std::int32_t stage) const
{
    if (stage < 0 || stage >= StageCountInPlay()) return false;
    if (Game.Pack || stage <= Game.StartStage) return true;
    // A stage once played stays open to time attack, whatever a New Start saved since.
    for (std::size_t i = static_cast<std::size_t>(stage); i < records.stages.size(); ++i)
        if (records.stages[i].started > 0) return true;
    return false;
}

// ---------------------------------------------------------------- the title's way in

PlayerRecords::Turn PlayerRecords::BeforeFrame(PlayerSettings* settings)
{
    if (Game.SceneState != titleScene) return Turn::GameFrame;
    const PlayerPresses presses = PlatformPlayerPresses();
    // The bottom edge is left out because the settings button begins on that very row, 660, so one
    // click cannot belong to both. There is no right limit: the area runs to the window's edge.
    const bool button = presses.pointer && presses.pointerX >= buttonLeft && presses.pointerY >= buttonTop &&
                        presses.pointerY < buttonBottom;
    if (!button && !Holds(presses.keys, timeAttackKey) && !Holds(presses.padButtons, timeAttackPadButton))
        return Turn::GameFrame;
    return TimeAttackScreen::Run(*this, settings) ? Turn::ScreenShown : Turn::WindowClosed;
}

void PlayerRecords::DrawOver()
{
    SetTextSize(textSize);
    if (Game.SceneState == titleScene)
        DrawTextLine(buttonTextX, buttonTextY, RecordsText(RecordsWord::Button, Game.TextLanguage), buttonColour, edgeColour);
    if (problemFrames > 0) {
        --problemFrames;
        // Drawn at 44, below the settings' own problem line at 16, so both can be read at once.
        DrawTextLine(16, 44, problem, problemColour, edgeColour);
    }
}
