// The automatic player of velorin-sim --autoplay. It plays the game from
// launch to the staff screen through the input a player has, writing its
// input script frame range by frame range as the run goes: past the loading
// screen, New Start (or Continue, from the progress file it writes before the
// run), the rule picture, the stages asked for, then, after the thirtieth,
// Free play with at least one cleared attempt, the minute to its end, and Esc
// at the title. It reads the game's state to see where the run stands and to
// plan, but never writes it: every move is input.
//
// For each attempt at a stage it forks a copy of the game that waits and
// records the obstacles' movement, plans a rail round the obstacles as they
// will stand when the ride starts, and has a second copy play the candidate
// (stroke, wait, confirm) to its end; only a stroke that cleared in the copy
// is added to the script. A copy's run is exactly the run the whole script
// would give from the start, so the recorded script replays the same.
// Main thread only; the copies are separate processes.
#pragma once

#include "platform/headless/InputScript.h"
#include "tools/sim/ForkedRun.h"
#include "tools/sim/ObstacleForecast.h"
#include "tools/sim/SimOptions.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class HeadlessBackend;
class RunRecords;

class Autoplayer {
public:
    // records, when given, keeps the player's records of the run itself (its
    // copies keep none).
    Autoplayer(const SimOptions& options, std::ostream& report, RunRecords* records = nullptr);

    // Plays the whole run, writing the trace when one is given, the stage lines
    // and the total to the report and the script to options.recordFile.
    // Returns the exit status: 0 all went through, 1 a stage (or free play)
    // could not be cleared, the run ended early or the record could not be
    // written, 2 the progress file, the folder or the trace could not be set up.
    int Run(std::ostream* trace);

    // Why Run did not return 0: a one-line message.
    const std::string& Failure() const { return failure; }

    // The input made so far (the whole script once Run has returned).
    const InputScript& Script() const { return script; }
    // The input made as a record: its header (the seed, the progress file it
    // started from, the loading screen's length) and the script.
    std::string RecordText() const;
    // Frames of the run itself, and frames the copies ran for the search.
    long long Frames() const { return frames; }
    long long SearchFrames() const { return searchFrames; }
    // The attempts made at a stage (0-based) so far.
    int AttemptsAt(int stage) const;

private:
    // What this process does: the run itself, or one of its copies.
    // Follow: a copy started anew on its way to the frame of its task (Windows).
    enum class Task { Play, Forecast, Verify, Follow };

    // How a candidate ended in its copy.
    struct Outcome {
        enum class Kind { Cleared, Crashed, Released, Unfinished };
        Kind kind = Kind::Unfinished;
        std::int64_t frame = 0;
        std::string text;           // what happened, for the report

        std::string Encode() const;
        static Outcome Decode(const std::string& report, const std::string& error);
    };

    struct StageRecord {
        int attempts = 0;
        int candidates = 0;             // candidates played in copies
        std::int64_t firstBuild = -1;   // the frame that first built the stage
        std::int64_t cleared = -1;      // the frame the goal was reached
        std::string lastFailure;        // why the last attempt or candidate failed
    };

    bool AfterFrame(HeadlessBackend& backend);
    std::size_t StagesPlayed() const;   // the thirty, or the pack's
    std::int64_t Now() const;           // the frame clock of the frame about to run

    // ---- the run
    void OnSceneEntered(int scene);
    void WatchPlay();
    void OnStageBuilt();
    void PlanAttempt(int stage);
    void WatchFreePlay();
    void Stop(const std::string& message);

    // ---- input
    void Hold(std::int64_t from, std::int64_t to, std::initializer_list<int> keys);
    std::vector<InputScript::Rule> StrokeRules(const Stroke& stroke, std::int64_t first, std::int64_t ride) const;
    void Commit(const std::vector<InputScript::Rule>& rules);

    // ---- copies; both return false in the copy, which must unwind to AfterFrame,
    // and in the original once a termination request has come (Interrupted)
    bool Forecast(std::int64_t frames, std::optional<ObstacleForecast>& forecast, std::string& error);
    bool Verify(const std::vector<InputScript::Rule>& rules, std::int64_t deadline, Outcome& outcome);
    bool Interrupted();
    void BeginForecast(std::int64_t frames);
    void BeginVerify(const std::vector<InputScript::Rule>& rules, std::int64_t until);
    void ForecastFrame();
    void VerifyFrame();
    std::string ResumeText(Task copyTask, std::int64_t number, const std::vector<InputScript::Rule>& rules) const;
    bool TakeUpResume(const std::string& text);

    // ---- report
    void ReportStage(int stage);
    void ReportTotal(bool complete);
    bool WriteRecord(std::string& reason) const;

    const SimOptions& options;
    std::ostream& report;
    RunRecords* records = nullptr;
    HeadlessBackend* backend = nullptr;
    InputScript script;
    Task task = Task::Play;
    ForkedRun fork;
    // A copy started anew: the task it takes up after `frames` frames, with its number and rules,
    // and the stage its original's run continued at (a proof's stage).
    struct {
        Task task = Task::Play;
        long long frames = 0;
        std::int64_t number = 0;
        std::vector<InputScript::Rule> rules;
        int firstStage = 0;
    } resume;

    // The run as the autoplayer has seen it.
    long long frames = 0;
    std::int64_t loadingFrames = 0;       // frames the loading screen took
    int lastScene = -1;
    bool rebuildPending = false;
    bool stagesDone = false;              // the last stage asked for is cleared
    bool quitPressed = false;
    bool gameEnded = false;               // the game set ExitNow itself
    int attemptStage = -1;                // the stage of the attempt in play
    int lastGoalState = 0;
    std::vector<StageRecord> stages;
    int freePlayClears = 0;
    int freePlayAttempts = 0;
    std::int64_t freePlayBusyUntil = 0;
    std::string failure;                  // set when the run must stop with status 1

    // The search, for the report.
    long long searchFrames = 0;
    int copies = 0;
    int plans = 0;
    std::chrono::steady_clock::time_point started;

    // A copy's task.
    ObstacleForecast forecast;
    std::int64_t forecastFrames = 0;
    std::int64_t deadline = 0;
};
