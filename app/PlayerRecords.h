// The player's records while the game runs: read from their store at start,
// counted from every frame of play (the game's own and time attack's), kept
// in the store as stages are cleared and lost and when the run ends. A stage's
// best is a time-attack time, kept with the record of the attempt that made
// it; the whole game's best is kept with the record of the run, from its
// start, when the run's record can be had (runRecord). On the title, F3, the
// pad's X, or a click or tap on the corner button opens the time-attack and
// records screen. Nothing here changes the game's own frames. Main thread only.
#pragma once

#include "app/PlayEvents.h"
#include "app/Records.h"
#include "app/RecordsStore.h"
#include "platform/headless/InputScript.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class PlayerSettings;

class PlayerRecords {
public:
    // What is known of a kept best in this run.
    enum class Standing { Unchecked, Holds, DoesNotHold };

    explicit PlayerRecords(RecordsStore& store);

    // Reads the store, once the stages played are known.
    void Load();
    // The run's record so far (header and script), when the program keeps one.
    void SetRunRecord(std::function<std::optional<std::string>()> source) { runRecord = std::move(source); }

    // After each of the game's own frames has been presented.
    void AfterGameFrame();
    // The run is over: what was counted is kept.
    void Finish();

    enum class Turn { GameFrame, ScreenShown, WindowClosed };
    // Before a game frame, after its messages were pumped: on the title, the
    // way to the time-attack screen (which then runs whole, in its own frames).
    Turn BeforeFrame(PlayerSettings* settings);
    // After the game frame is drawn: the title's time-attack button.
    void DrawOver();

    // ---- for the time-attack screen
    const Records& Current() const { return records; }
    void Note(const PlayEvents& events);
    // A time-attack clear: kept when it beats the stage's best (or there is
    // none that holds). True when it is the new best.
    bool OfferStageBest(std::int32_t stage, std::int64_t frames, const std::string& record);
    Standing StandingOf(std::int32_t stage) const;
    const std::string& ReasonOf(std::int32_t stage) const;
    Standing GameStanding() const { return gameStanding; }
    // Replays every best not checked yet (quietly) and notes whether it holds.
    void CheckBests();
    void SetStanding(std::int32_t stage, Standing standing, const std::string& reason);
    // The best that counts: one whose record holds (or is not checked yet).
    std::optional<std::int64_t> BestOf(std::int32_t stage) const;
    // Whether time attack may play a stage: one reached so far, or any of a pack.
    bool Reached(std::int32_t stage) const;
    void Keep();
    const std::string& Problem() const { return problem; }

    // ---- for tests that drive the screen (the page's test hook): the input
    // of every time-attack attempt, by its frames, instead of the devices'; and
    // a line for each attempt's end and each watch's verdict.
    void SetTestAttemptScript(std::optional<InputScript> script) { testAttempt = std::move(script); }
    const std::optional<InputScript>& TestAttemptScript() const { return testAttempt; }
    void SetTeller(std::function<void(const std::string&)> teller) { tell = std::move(teller); }
    void Tell(const std::string& line) const
    {
        if (tell) tell(line);
    }

private:
    void TakeProblems();

    RecordsStore& store;
    Records records;
    std::vector<Standing> standings;
    std::vector<std::string> reasons;
    Standing gameStanding = Standing::Unchecked;
    std::function<std::optional<std::string>()> runRecord;
    PlayWatch watch;
    std::int64_t frame = 0;                  // the game's frames seen
    std::optional<std::int64_t> newStartFrame;
    bool unkept = false;                     // counted since the store last kept them
    std::string problem;
    int problemFrames = 0;
    std::optional<InputScript> testAttempt;
    std::function<void(const std::string&)> tell;
};

// StagePack::StageHash of a stage of the stages played.
std::string StageHashInPlay(std::int32_t stage);
// StagePack::ContentHash of the stages played.
std::string StagesHashInPlay();
