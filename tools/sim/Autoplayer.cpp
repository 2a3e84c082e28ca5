#include "tools/sim/Autoplayer.h"

#include "afterplay/FreePlayScene.h"
#include "GameVersion.h"
#include "core/GameState.h"
#include "core/ProgressFile.h"
#include "core/SceneNumbers.h"
#include "platform/TerminationWatch.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/replay/RecordHeader.h"
#include "platform/headless/QuotedToken.h"
#include "play/CGoal.h"
#include "play/CObstacle.h"
#include "play/CPlayer.h"
#include "play/CRail.h"
#include "play/PatternNames.h"
#include "play/PlayScene.h"
#include "play/StagePack.h"
#include "tools/sim/RunProgressFile.h"
#include "tools/sim/Simulation.h"
#include "tools/sim/TraceWriter.h"
#include "tools/sim/WholeFileWrite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// The search's budget for one attempt at a stage: how far ahead the obstacles
// are forecast (a first, short look, then a long one) and how many candidates
// a copy may play before the stage is given up.
constexpr std::int64_t shortForecast = 700;
constexpr std::int64_t longForecast = 7200;
constexpr int candidatesPerAttempt = 24;
// How far beyond each obstacle's reach the rail keeps; after a candidate
// failed, the next ones keep wider berths in turn.
constexpr float berths[] = {3.0f, 8.0f, 15.0f};
constexpr int attemptsPerStage = 3;
// A copy playing a candidate stops this long after the rail's end should have
// been reached.
constexpr std::int64_t verifySlack = 30;

std::string Point(Vec3 p)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

InputScript::Rule KeyRule(std::int64_t from, std::int64_t to, std::initializer_list<int> keys)
{
    InputScript::Rule rule;
    rule.from = from;
    rule.to = to;
    for (const int key : keys) rule.held.keys.set(static_cast<std::size_t>(key));
    return rule;
}

InputScript::Rule StickRule(std::int64_t from, std::int64_t to, int x, int y)
{
    InputScript::Rule rule;
    rule.from = from;
    rule.to = to;
    rule.held.stickX = x;
    rule.held.stickY = y;
    rule.setsStick = true;
    return rule;
}

// What touches the piece now: every obstacle within reach, by index and pattern.
std::string DescribeTouch(const PlayScene& scene)
{
    const CPlayer& player = *scene.player;
    std::string text;
    for (std::size_t i = 0; i < scene.field->obstacles.size(); ++i) {
        const CObstacle& obstacle = *scene.field->obstacles[i];
        const float dx = obstacle.position.x - player.position.x;
        const float dy = obstacle.position.y - player.position.y;
        const float dz = obstacle.position.z - player.position.z;
        const float reach = obstacle.size + player.size;
        if (reach * reach <= dx * dx + dy * dy + dz * dz) continue;
        if (!text.empty()) text += " and ";
        text += "obstacle " + std::to_string(i) + " (" + PatternName(obstacle.state) + ", size " +
                std::to_string(static_cast<int>(obstacle.size)) + ") at " + Point(obstacle.position);
    }
    if (text.empty()) text = "an obstacle";
    const bool waiting = player.position.x == PlayerStart.x && player.position.y == PlayerStart.y;
    return text + " touched the piece at " + Point(player.position) + (waiting ? " while it waited" : " during the ride");
}

}  // namespace

// ---------------------------------------------------------------- outcome

std::string Autoplayer::Outcome::Encode() const
{
    return std::to_string(static_cast<int>(kind)) + " " + std::to_string(frame) + " " + text;
}

Autoplayer::Outcome Autoplayer::Outcome::Decode(const std::string& report, const std::string& error)
{
    Outcome outcome;
    std::istringstream in(report);
    int kind = -1;
    if (!(in >> kind >> outcome.frame) || kind < 0 || kind > static_cast<int>(Kind::Unfinished)) {
        outcome.text = error.empty() ? "the copy of the game sent no report" : error;
        return outcome;
    }
    outcome.kind = static_cast<Kind>(kind);
    std::getline(in >> std::ws, outcome.text);
    return outcome;
}

// ---------------------------------------------------------------- run

Autoplayer::Autoplayer(const SimOptions& options, std::ostream& report, RunRecords* records)
    : options(options), report(report), records(records), stages(StagesPlayed())
{
}

int Autoplayer::AttemptsAt(int stage) const
{
    if (stage < 0 || static_cast<std::size_t>(stage) >= stages.size()) return 0;
    return stages[static_cast<std::size_t>(stage)].attempts;
}

std::size_t Autoplayer::StagesPlayed() const
{
    return options.pack ? options.pack->stages.size() : static_cast<std::size_t>(stageCount);
}

int Autoplayer::Run(std::ostream* trace)
{
    // A copy started anew runs the whole command line again: a prover's copy
    // starts at the pack's first stage, so its original's is in its task.
    const std::optional<std::string> resumeText = ForkedRun::Resume();
    if (resumeText && !TakeUpResume(*resumeText)) {
        failure = "the copy of the game could not read its task";
        return 2;
    }
    // The progress file the title reads: Continue then starts at the first
    // stage asked for, and every run starts from the same files.
    const int startStage = resumeText ? resume.firstStage : options.firstStage;
    if (!PutProgressFile(options.dir, options.progressFile, std::to_string(ProgressOfStage(startStage)), failure)) return 2;

    started = std::chrono::steady_clock::now();
    std::optional<TraceWriter> writer;
    int traceStatus = 0;   // 2: the trace could not be written at all, 1: it failed on the way
    const SimResult result = RunGame(options, script, [&](HeadlessBackend& running) {
        backend = &running;
        if (task == Task::Play) loadingFrames = running.StartedThreadFrames();
        if (task == Task::Play && trace) {
            const bool first = !writer;
            if (first) writer.emplace(*trace, running);
            writer->WriteFrame();
            if (first) trace->flush();
            if (!*trace) {
                traceStatus = first ? 2 : 1;
                Stop("cannot write the trace file " + QuotedToken(options.traceFile));
                return false;
            }
        }
        return AfterFrame(running);
    }, std::nullopt, records);
    backend = nullptr;
    // A copy whose game ended before its task did (its window closed, a
    // signal) ends here: what follows is its original's work, not its own.
    if (task != Task::Play) std::_Exit(3);
    // A signal ends the run as closing the window would: what was played is
    // reported and recorded.
    if (TerminationWatch::Requested()) {
        failure = "the run was interrupted after " + std::to_string(frames) + " frames";
    } else if (result.status != 0) {
        failure = result.error;
        return result.status;
    }
    if (traceStatus != 0) return traceStatus;

    // The run ended: by the game's own end, by a stage that could not be
    // cleared, or by the frame limit.
    if (failure.empty() && !gameEnded && !(options.endWhenCleared && stagesDone)) {
        failure = "the run stopped after " + std::to_string(frames) + " frames (--frames) before the game ended";
    } else if (failure.empty() && !options.endWhenCleared && options.lastStage + 1 == static_cast<int>(StagesPlayed()) &&
               freePlayClears == 0) {
        failure = "free play: no attempt was cleared";
    }
    ReportTotal(failure.empty());
    // The game ran: a record that cannot be written fails the run, not its arguments.
    std::string reason;
    if (!options.recordFile.empty() && !WriteRecord(reason)) {
        failure = "cannot write the record " + QuotedToken(options.recordFile) + ": " + reason;
        return 1;
    }
    return failure.empty() ? 0 : 1;
}

std::int64_t Autoplayer::Now() const
{
    return backend->FrameClock();
}

bool Autoplayer::AfterFrame(HeadlessBackend&)
{
    // A copy started anew plays its original's input up to the frame it was
    // made on, where it takes up its task; the next frame is its first.
    if (task == Task::Follow) {
        if (++frames < resume.frames) return true;
        if (resume.task == Task::Forecast) BeginForecast(resume.number);
        else BeginVerify(resume.rules, resume.number);
        return true;
    }
    if (task == Task::Forecast) {
        ForecastFrame();
        return true;
    }
    if (task == Task::Verify) {
        VerifyFrame();
        return true;
    }

    ++frames;
    gameEnded = Game.ExitNow;
    const int scene = Game.SceneState;
    if (scene != lastScene) {
        lastScene = scene;
        OnSceneEntered(scene);
    }
    if (scene == playScene) WatchPlay();
    if (scene == freePlayScene) WatchFreePlay();
    // A copy returns from here into its own run of the game.
    if (task != Task::Play) return true;
    if (options.endWhenCleared && stagesDone) return false;
    return failure.empty() && frames < options.frames;
}

void Autoplayer::Stop(const std::string& message)
{
    if (failure.empty()) failure = message;
}

// ---------------------------------------------------------------- menus

void Autoplayer::OnSceneEntered(int scene)
{
    const std::int64_t now = Now();
    if (scene == titleScene) {
        if (stagesDone) {
            // Back at the title after free play: quit, so the staff screen
            // shows and the progress file is written.
            Hold(now, now, {KeyEscape});
            quitPressed = true;
        } else if (options.firstStage > 0) {
            // Down highlights Continue; confirm on the next frame.
            Hold(now, now + 1, {KeyDown});
            Hold(now + 1, now + 1, {KeyEnter});
        } else {
            Hold(now, now, {KeyEnter});   // New Start is highlighted from the start
        }
    } else if (scene == introScene) {
        Hold(now, now, {KeyEnter});       // any input dismisses the rule picture
    } else if (scene == clearedScene) {
        Hold(now, now + 1, {KeyDown});    // Down highlights Free play
        Hold(now + 1, now + 1, {KeyEnter});
    } else if (scene == freePlayScene) {
        lastGoalState = GoalState::Waiting;
    }
}

void Autoplayer::Hold(std::int64_t from, std::int64_t to, std::initializer_list<int> keys)
{
    Commit({KeyRule(from, to, keys)});
}

void Autoplayer::Commit(const std::vector<InputScript::Rule>& rules)
{
    script.rules.insert(script.rules.end(), rules.begin(), rules.end());
    backend->SetInputScript(script);
}

// ---------------------------------------------------------------- play

void Autoplayer::WatchPlay()
{
    const PlayScene* scene = Game.CurrentPlayScene;
    if (!scene) return;
    if (Game.StageRebuild) {
        rebuildPending = true;
        return;
    }
    if (rebuildPending) {
        rebuildPending = false;
        OnStageBuilt();
        if (task != Task::Play) return;
    }
    if (attemptStage < 0 || !scene->goal || !scene->player) return;

    // The attempt's outcome as the run itself shows it.
    const int goalState = scene->goal->state;
    StageRecord& record = stages[attemptStage];
    if (goalState == GoalState::Cleared && lastGoalState != GoalState::Cleared && record.cleared < 0) {
        record.cleared = Now() - 1;
        ReportStage(attemptStage);
        if (attemptStage == options.lastStage) stagesDone = true;
    } else if (goalState == GoalState::Failed && lastGoalState != GoalState::Failed && record.cleared < 0) {
        record.lastFailure = scene->player->state == PlayerState::Crashed
                                 ? DescribeTouch(*scene) : "the stick was let go before the goal zone";
    }
    lastGoalState = goalState;
}

// The frame just run built a stage: the first attempt at it, or a retry.
void Autoplayer::OnStageBuilt()
{
    const int stage = Game.CurrentStage;
    const std::int64_t now = Now();
    lastGoalState = GoalState::Waiting;
    if (stage > options.lastStage || stagesDone) {
        // Past the last stage asked for: quit from play.
        attemptStage = -1;
        if (!quitPressed) {
            Hold(now, now, {KeyEscape});
            quitPressed = true;
        }
        return;
    }
    attemptStage = stage;
    StageRecord& record = stages[stage];
    if (record.firstBuild < 0) record.firstBuild = now - 1;
    ++record.attempts;
    if (record.attempts > attemptsPerStage) {
        Stop("stage " + std::to_string(stage) + " not cleared in " + std::to_string(attemptsPerStage) +
             " attempts: " + record.lastFailure);
        return;
    }
    PlanAttempt(stage);
}

// Forecasts the obstacles, then tries freeze frames from the earliest one a
// stroke can reach: plans a rail round the obstacles as they will stand then,
// and has a copy play it; the first candidate that clears goes into the script.
void Autoplayer::PlanAttempt(int stage)
{
    const PlayScene& scene = *Game.CurrentPlayScene;
    const StrokePlanner planner(GoalZone::OfGoal(scene.goal->position, scene.goal->extent), scene.player->rail->position);
    const std::int64_t now = Now();
    const std::optional<Stroke> straight = planner.Plan({});
    if (!straight) {
        Stop("stage " + std::to_string(stage) + ": no stroke reaches the goal zone even without obstacles");
        return;
    }
    StageRecord& record = stages[stage];
    std::string reason = "no stroke found";
    int candidates = 0;
    std::int64_t ride = now + straight->Frames() - 1;   // no stroke arrives sooner

    for (const std::int64_t horizon : {shortForecast, longForecast}) {
        std::optional<ObstacleForecast> seen;
        std::string error;
        if (!Forecast(horizon, seen, error)) return;
        if (!seen) {
            reason = error;
            break;
        }
        reason = "no stroke found round the obstacles within " + std::to_string(horizon) + " frames of the build";
        const std::string touched = "the waiting piece is touched on frame " + std::to_string(seen->startTouched) +
                                    ", before any stroke could be ridden";
        // A piece touched before the first stroke could arrive ends the forecast before any plan.
        if (seen->startTouched >= 0 && ride >= seen->startTouched) reason = touched;
        while (ride < seen->EndFrame()) {
            if (seen->startTouched >= 0 && ride >= seen->startTouched) {
                reason = touched;
                break;
            }
            ++plans;
            const float berth = berths[candidates % std::size(berths)];
            const std::optional<Stroke> stroke = planner.Plan(seen->At(ride), berth);
            if (!stroke) {
                ++ride;
                continue;
            }
            const std::int64_t arrival = now + stroke->Frames() - 1;
            if (arrival > ride) {   // the rail is not finished by then; look again later
                ride = arrival;
                continue;
            }
            const std::vector<InputScript::Rule> rules = StrokeRules(*stroke, now, ride);
            Outcome outcome;
            ++record.candidates;
            if (!Verify(rules, ride + stroke->Frames() + verifySlack, outcome)) return;
            if (outcome.kind == Outcome::Kind::Cleared) {
                Commit(rules);
                return;
            }
            reason = outcome.text;
            if (++candidates >= candidatesPerAttempt) {
                Stop("stage " + std::to_string(stage) + ": no candidate of " + std::to_string(candidates) +
                     " cleared; the last: " + reason);
                return;
            }
            ++ride;
        }
        if (seen->startTouched >= 0) break;
    }
    Stop("stage " + std::to_string(stage) + ": " + reason);
}

// The stroke from frame `first` on, then confirm on frame `ride`.
std::vector<InputScript::Rule> Autoplayer::StrokeRules(const Stroke& stroke, std::int64_t first, std::int64_t ride) const
{
    std::vector<InputScript::Rule> rules;
    std::int64_t at = first;
    for (const StickRun& run : stroke.runs) {
        rules.push_back(StickRule(at, at + run.frames - 1, run.stickX, run.stickY));
        at += run.frames;
    }
    rules.push_back(KeyRule(ride, ride, {KeyEnter}));
    return rules;
}

// ---------------------------------------------------------------- free play

void Autoplayer::WatchFreePlay()
{
    const FreePlayScene* scene = Game.CurrentFreePlayScene;
    if (!scene || !scene->goal || !scene->player) return;
    const std::int64_t now = Now();
    const int goalState = scene->goal->state;
    if (goalState == GoalState::Cleared && lastGoalState != GoalState::Cleared) {
        ++freePlayClears;
        report << "free play: attempt " << freePlayAttempts << " cleared on frame " << now - 1 << "\n";
    }
    lastGoalState = goalState;

    // One stroke straight to the goal (there are no obstacles), until one
    // attempt has been cleared; then wait for the minute to run out.
    if (freePlayClears > 0 || now < freePlayBusyUntil || Game.FreePlayAttemptOver || Game.FreePlayTimeUp) return;
    if (goalState != GoalState::Waiting || scene->player->state != PlayerState::Drawing ||
        scene->player->rail->state != RailState::Idle)
        return;
    const StrokePlanner planner(GoalZone::OfGoal(scene->goal->position, scene->goal->extent), scene->player->rail->position);
    const std::optional<Stroke> stroke = planner.Plan({});
    if (!stroke || Game.FreePlayTimeLeft < 2 * stroke->Frames() + 10) return;
    const std::int64_t arrival = now + stroke->Frames() - 1;
    Commit(StrokeRules(*stroke, now, arrival));
    ++freePlayAttempts;
    freePlayBusyUntil = arrival + stroke->Frames() + 100;
}

// ---------------------------------------------------------------- copies

bool Autoplayer::Forecast(std::int64_t frames, std::optional<ObstacleForecast>& seen, std::string& error)
{
    if (Interrupted()) return false;
    std::string bytes;
    ++copies;
    if (fork.Start([&] { return ResumeText(Task::Forecast, frames, {}); }, bytes, error) == ForkedRun::Side::Copy) {
        BeginForecast(frames);
        return false;
    }
    if (!error.empty()) return true;
    seen = ObstacleForecast::Decode(bytes);
    if (!seen) error = "the forecast could not be read";
    else searchFrames += static_cast<long long>(seen->frames.size());
    return true;
}

bool Autoplayer::Verify(const std::vector<InputScript::Rule>& rules, std::int64_t until, Outcome& outcome)
{
    if (Interrupted()) return false;
    std::string report;
    std::string error;
    const std::int64_t now = Now();
    ++copies;
    if (fork.Start([&] { return ResumeText(Task::Verify, until, rules); }, report, error) == ForkedRun::Side::Copy) {
        BeginVerify(rules, until);
        return false;
    }
    outcome = Outcome::Decode(report, error);
    searchFrames += std::max<std::int64_t>(0, (outcome.frame ? outcome.frame : until) - now + 1);
    return true;
}

// A termination request stops the search: no more copies, and the run ends
// after this frame.
bool Autoplayer::Interrupted()
{
    if (!TerminationWatch::Requested()) return false;
    Stop("interrupted");
    return true;
}

void Autoplayer::BeginForecast(std::int64_t frames)
{
    task = Task::Forecast;
    forecast = ObstacleForecast{};
    forecast.firstFrame = Now();
    forecastFrames = frames;
}

void Autoplayer::BeginVerify(const std::vector<InputScript::Rule>& rules, std::int64_t until)
{
    task = Task::Verify;
    deadline = until;
    Commit(rules);
}

// What a copy started anew needs to stand where this one does: the task, the
// frames run so far, the task's number (frames to forecast, or the deadline),
// the length of the input so far, the stage the run continued at; then that
// input, then the candidate's rules.
std::string Autoplayer::ResumeText(Task copyTask, std::int64_t number, const std::vector<InputScript::Rule>& rules) const
{
    const std::string input = script.ToText();
    InputScript candidate;
    candidate.rules = rules;
    return std::to_string(static_cast<int>(copyTask)) + " " + std::to_string(frames) + " " + std::to_string(number) +
           " " + std::to_string(input.size()) + " " + std::to_string(options.firstStage) + "\n" + input +
           candidate.ToText();
}

bool Autoplayer::TakeUpResume(const std::string& text)
{
    std::istringstream header(text.substr(0, text.find('\n')));
    int copyTask = 0;
    std::size_t inputSize = 0;
    if (!(header >> copyTask >> resume.frames >> resume.number >> inputSize >> resume.firstStage)) return false;
    if (resume.firstStage < 0 || static_cast<std::size_t>(resume.firstStage) >= StagesPlayed()) return false;
    const std::size_t inputStart = text.find('\n') + 1;
    if (inputSize > text.size() - inputStart) return false;
    std::string error;
    std::optional<InputScript> input = InputScript::Parse(text.substr(inputStart, inputSize), error);
    std::optional<InputScript> candidate = InputScript::Parse(text.substr(inputStart + inputSize), error);
    if (!input || !candidate || (copyTask != static_cast<int>(Task::Forecast) && copyTask != static_cast<int>(Task::Verify)))
        return false;
    resume.task = static_cast<Task>(copyTask);
    resume.rules = std::move(candidate->rules);
    script = std::move(*input);
    task = Task::Follow;
    return true;
}

// In the forecasting copy, after each frame: the obstacles as it left them.
void Autoplayer::ForecastFrame()
{
    const PlayScene* scene = Game.CurrentPlayScene;
    if (Game.SceneState != playScene || !scene || Game.StageRebuild || !scene->player) fork.Finish(forecast.Encode());
    forecast.frames.push_back(ObstacleForecast::Field(*scene->field, scene->player->size));
    if (scene->player->state == PlayerState::Crashed) {
        forecast.startTouched = Now() - 1;
        fork.Finish(forecast.Encode());
    }
    if (static_cast<std::int64_t>(forecast.frames.size()) >= forecastFrames) fork.Finish(forecast.Encode());
}

// In the copy playing a candidate, after each frame: has it ended?
void Autoplayer::VerifyFrame()
{
    const std::int64_t frame = Now() - 1;
    const PlayScene* scene = Game.CurrentPlayScene;
    Outcome outcome;
    outcome.frame = frame;
    if (Game.SceneState != playScene || !scene || !scene->goal || !scene->player) {
        outcome.text = "the play scene ended before the stage did";
        fork.Finish(outcome.Encode());
    }
    if (scene->goal->state == GoalState::Cleared) {
        outcome.kind = Outcome::Kind::Cleared;
        outcome.text = "cleared";
        fork.Finish(outcome.Encode());
    }
    if (scene->player->state == PlayerState::Crashed) {
        outcome.kind = Outcome::Kind::Crashed;
        outcome.text = DescribeTouch(*scene) + " on frame " + std::to_string(frame);
        fork.Finish(outcome.Encode());
    }
    if (scene->goal->state == GoalState::Failed) {
        outcome.kind = Outcome::Kind::Released;
        outcome.text = "the stick was let go before the goal zone on frame " + std::to_string(frame);
        fork.Finish(outcome.Encode());
    }
    if (frame >= deadline) {
        outcome.text = "the piece had not reached the goal by frame " + std::to_string(frame);
        fork.Finish(outcome.Encode());
    }
}

// ---------------------------------------------------------------- report

void Autoplayer::ReportStage(int stage)
{
    const StageRecord& record = stages[stage];
    char line[160];
    std::snprintf(line, sizeof line, "stage %2d: cleared, %d attempt%s, %lld frames from build to clear (%d candidate%s played)",
                  stage, record.attempts, record.attempts == 1 ? "" : "s",
                  static_cast<long long>(record.cleared - record.firstBuild), record.candidates,
                  record.candidates == 1 ? "" : "s");
    report << line;
    if (record.attempts > 1) report << "; the attempt before failed: " << record.lastFailure;
    report << "\n" << std::flush;
}

void Autoplayer::ReportTotal(bool complete)
{
    int cleared = 0;
    int attempts = 0;
    long long playFrames = 0;
    for (int stage = options.firstStage; stage <= options.lastStage; ++stage) {
        const StageRecord& record = stages[stage];
        attempts += record.attempts;
        if (record.cleared < 0) continue;
        ++cleared;
        playFrames += record.cleared - record.firstBuild;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char line[400];
    std::snprintf(line, sizeof line,
                  "total: %d of %d stages cleared, %d attempts, %lld frames from build to clear; free play: %d "
                  "attempt%s cleared; %s\n",
                  cleared, options.lastStage - options.firstStage + 1, attempts, playFrames, freePlayClears,
                  freePlayClears == 1 ? "" : "s", complete ? "the game ended at the staff screen" : "incomplete");
    report << line;
    std::snprintf(line, sizeof line,
                  "speed: %lld frames in %.2f s, %.0f frames/s; the search ran %lld more frames in %d copies and "
                  "%d plans (%.0f frames/s in all)\n",
                  frames, seconds, static_cast<double>(frames) / seconds, searchFrames, copies, plans,
                  static_cast<double>(frames + searchFrames) / seconds);
    report << line << std::flush;
}

bool Autoplayer::WriteRecord(std::string& reason) const
{
    return WriteWholeFile(options.recordFile, RecordText(), reason);
}

std::string Autoplayer::RecordText() const
{
    RecordHeader header;
    header.version = GameVersion;
    header.seed = options.seed;
    header.progressGiven = true;
    header.progress = std::to_string(ProgressOfStage(options.firstStage));
    header.loadingFrames = loadingFrames;
    std::ostringstream text;
    text << "# The input velorin-sim --autoplay "
         << (options.stagesFile.empty() ? "" : "--stages " + QuotedToken(options.stagesFile) + " ")
         << "--stages " << options.firstStage << "-" << options.lastStage
         << " --seed " << options.seed << " made.\n"
         << header.ToText() << script.ToText();
    return text.str();
}
