// Input records in the real window: a short game played with synthesized keys
// under --record replays the same in the simulator, also when the player plays
// it with keys of their own and frames shown outside the game between its
// frames; a record cut by SIGKILL
// mid-game is a valid script up to its last write; --replay of an autoplay
// record plays through to the all-stages-cleared scene.
#include "app/desktop/GameLauncher.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "platform/PlayerInput.h"
#include "platform/PlayerScreen.h"
#include "platform/headless/InputScript.h"
#include "platform/replay/InputRecorder.h"
#include "platform/replay/InputReplayer.h"
#include "platform/replay/RecordHeader.h"
#include "play/CGoal.h"
#include "play/PlayScene.h"
#include "support/ChildProcess.h"
#include "support/SimulatorRun.h"
#include "support/TestWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <span>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The loading screen's length in the simulator: the frames of the schedules
// below are the simulator's, and the window's run shifts them by its own.
constexpr std::int64_t simulatorLoading = 146;

struct KeyHold {
    SDL_Scancode key;
    std::int64_t from;   // simulator frames, inclusive
    std::int64_t to;
};

// Title, rule picture, a stroke that clears stage 0 on seed 1, a stroke on
// stage 1 let go half way, Esc. The window takes no fresh presses while its
// focus settles after it opens, so the first key comes 100 frames after the
// loading screen (the stage's obstacles depend on that moment through the
// random generator: the stroke was found for it in the simulator).
const KeyHold shortGame[] = {
    {SDL_SCANCODE_RETURN, 248, 249},
    {SDL_SCANCODE_RETURN, 477, 478},
    {SDL_SCANCODE_RIGHT, 564, 860},
    {SDL_SCANCODE_DOWN, 564, 623},
    {SDL_SCANCODE_UP, 801, 860},
    {SDL_SCANCODE_RETURN, 870, 871},
    {SDL_SCANCODE_RIGHT, 1300, 1340},
    {SDL_SCANCODE_ESCAPE, 1500, 1502},
};

// The same game with W bound as Up and held where Up was.
constexpr int keyW = 0x11;
const KeyHold shortGameWithW[] = {
    {SDL_SCANCODE_RETURN, 248, 249},
    {SDL_SCANCODE_RETURN, 477, 478},
    {SDL_SCANCODE_RIGHT, 564, 860},
    {SDL_SCANCODE_DOWN, 564, 623},
    {SDL_SCANCODE_W, 801, 860},
    {SDL_SCANCODE_RETURN, 870, 871},
    {SDL_SCANCODE_RIGHT, 1300, 1340},
    {SDL_SCANCODE_ESCAPE, 1500, 1502},
};

void PushKey(SDL_Scancode code, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&event);
}

void PushWindowEvent(SDL_Window* window, SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    event.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&event);
}

InputRecorder& Recorder()
{
    return *dynamic_cast<InputRecorder*>(PlatformCurrentBackend());
}

// Presses and releases the schedule's keys so that each is down on its frames:
// an event pushed now is read by the next frame's PumpMessages.
void DriveKeys(std::span<const KeyHold> schedule)
{
    const InputRecorder& recorder = Recorder();
    const std::int64_t next = recorder.FrameClock() - recorder.LoadingFrames() + simulatorLoading;
    for (const KeyHold& hold : schedule) {
        if (hold.from == next) PushKey(hold.key, true);
        if (hold.to + 1 == next) PushKey(hold.key, false);
    }
}

int GoalState()
{
    const PlayScene* play = Game.CurrentPlayScene;
    return play && play->goal ? play->goal->state : -1;
}

// A stage's end: the frame (as the simulator's trace counts it), the stage, cleared or failed.
struct StageEnd {
    long frame;
    long stage;
    long goal;
    bool operator==(const StageEnd&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StageEnd& end)
{
    return out << "{frame " << end.frame << ", stage " << end.stage << ", goal " << end.goal << "}";
}

std::vector<StageEnd> StageEndsInTrace(const std::string& path)
{
    std::vector<StageEnd> ends;
    std::istringstream lines(ReadFileText(path));
    long lastGoal = -1;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t goalAt = line.find("\"goal\":{");
        const long goal = goalAt == std::string::npos ? -1 : NumberAfter(line, "state", goalAt);
        if (goal != lastGoal && (goal == GoalState::Cleared || goal == GoalState::Failed))
            ends.push_back({NumberAfter(line, "frame"), NumberAfter(line, "stage"), goal});
        lastGoal = goal;
    }
    return ends;
}

class InputRecordWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Game.Reset();
    }
    void TearDown() override { Game.Reset(); }
};

// A settings screen's frames in the middle of the stroke: each pumps the
// window's messages and shows a frame of its own, and none counts.
void FramesAside()
{
    const std::int64_t clock = Recorder().FrameClock();
    for (int frame = 0; frame < 30; ++frame) {
        PumpMessages();
        ClearDrawTarget();
        PlatformPresentAsideFrame();
    }
    EXPECT_EQ(Recorder().FrameClock(), clock) << "frames aside moved the frame clock";
}

// The window losing the focus in the middle of the stroke (its held key let
// go, as SDL does), then, half a second later, in front again: the pause ends
// with a fresh press of the direction the stroke was going.
void FocusLostAndRegained(SDL_Scancode stroke)
{
    const std::int64_t clock = Recorder().FrameClock();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    std::thread player([window, stroke] {
        const auto wait = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        wait(500);
        PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
        wait(300);
        PushKey(stroke, true);
    });
    PushKey(stroke, false);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    const auto start = std::chrono::steady_clock::now();
    PumpMessages();
    const auto paused = std::chrono::steady_clock::now() - start;
    player.join();
    EXPECT_GE(paused, std::chrono::milliseconds(700)) << "the pause did not hold";
    EXPECT_EQ(Recorder().FrameClock(), clock) << "the pause moved the frame clock";
}

enum class Interruption { None, FramesAside, FocusPause };

// Plays the schedule in the window under --record with the player's bindings
// (and frames aside, or a focus pause, on one frame of the stroke, when
// asked), then replays the record in the simulator: the stages end as they
// did, on the same frames.
void PlayRecordAndReplay(std::span<const KeyHold> schedule, const InputBindings& bindings,
                         Interruption interruption = Interruption::None)
{
    ScopedWorkDir dir(GameDataFolder());
    GameOptions options;
    options.seed = 1;
    options.recordFile = "game.rec";
    std::vector<StageEnd> played;
    int lastGoal = -1;
    bool bound = false;
    std::string error;
    const int status = LaunchGame(options, [&] {
        if (!bound) PlatformSetInputBindings(bindings);
        bound = true;
        const int goal = GoalState();
        if (goal != lastGoal && (goal == GoalState::Cleared || goal == GoalState::Failed))
            played.push_back({static_cast<long>(Recorder().FrameClock()), Game.CurrentStage, goal});
        lastGoal = goal;
        const InputRecorder& recorder = Recorder();
        if (recorder.FrameClock() - recorder.LoadingFrames() + simulatorLoading == 700) {
            if (interruption == Interruption::FramesAside) FramesAside();
            if (interruption == Interruption::FocusPause) FocusLostAndRegained(SDL_SCANCODE_RIGHT);
        }
        DriveKeys(schedule);
        return Recorder().FrameClock() < 20000;
    }, error);
    ASSERT_EQ(status, 0) << error;
    ASSERT_TRUE(Game.ExitNow) << "the game did not end by its staff screen";
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].stage, 0);
    EXPECT_EQ(played[0].goal, GoalState::Cleared);
    EXPECT_EQ(played[1].stage, 1);
    EXPECT_EQ(played[1].goal, GoalState::Failed);
    const std::string progress = ReadFileText(ProgressFileName);
    EXPECT_EQ(progress, "256");

    const SimulatorRun replay = RunSimulatorProgram("--replay game.rec --trace trace.jsonl");
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.err, "");
    EXPECT_EQ(StageEndsInTrace("trace.jsonl"), played);
    EXPECT_EQ(ReadFileText(ProgressFileName), progress);
}

TEST_F(InputRecordWindow, AGameRecordedInTheWindowReplaysTheSameInTheSimulator)
{
    PlayRecordAndReplay(shortGame, {});
}

// A pause while the window is not in front, in the middle of the stroke, is
// no part of the game: the stroke goes on after it, and the record replays to
// the same stage ends as a game played straight through.
TEST_F(InputRecordWindow, AFocusPauseMidStrokeKeepsTheStrokeAndLeavesTheRecordAsWithout)
{
    PlayRecordAndReplay(shortGame, {}, Interruption::FocusPause);
}

// The record holds the game's keys, so the simulator replays it with its own.
TEST_F(InputRecordWindow, AGamePlayedWithKeysOfThePlayersOwnAndFramesAsideReplaysTheSame)
{
    InputBindings bindings;
    bindings.keys[KeyUp] = {keyW};
    PlayRecordAndReplay(shortGameWithW, bindings, Interruption::FramesAside);
}

// On the title, Down and Up by turns, for ever: what a cut record must hold.
// The window takes no fresh presses while its focus settles after it opens,
// so the pattern starts a second after the loading screen.
constexpr std::int64_t patternStart = 60;

bool PatternHolds(std::int64_t afterLoading, SDL_Scancode key)
{
    if (afterLoading < patternStart) return false;
    const std::int64_t phase = afterLoading % 40;
    return key == SDL_SCANCODE_DOWN ? phase >= 5 && phase < 15 : phase >= 25 && phase < 30;
}

TEST_F(InputRecordWindow, ARecordKilledMidGameIsAValidScriptUpToItsLastWrite)
{
    ScopedWorkDir dir(GameDataFolder());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        GameOptions options;
        options.recordFile = "game.rec";
        std::string error;
        bool wasDown[2] = {false, false};
        LaunchGame(options, [&] {
            const InputRecorder& recorder = Recorder();
            if (recorder.LoadingFrames() == 0) return true;
            const std::int64_t next = recorder.FrameClock() - recorder.LoadingFrames();
            int i = 0;
            for (const SDL_Scancode key : {SDL_SCANCODE_DOWN, SDL_SCANCODE_UP}) {
                const bool down = PatternHolds(next, key);
                if (down != wasDown[i]) PushKey(key, down);
                wasDown[i++] = down;
            }
            return true;
        }, error);
        _exit(0);
    }
    // Let it play on the title for a few seconds of frames, then kill it.
    RecordHeader header;
    std::string error;
    for (int wait = 0; wait < 600; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Read while it writes: the last line may be half there.
        const std::string text = ReadFileText("game.rec");
        const auto script = InputScript::Parse(text.substr(0, text.rfind('\n') + 1), error);
        if (RecordHeader::Parse(text, header, error) && header.loadingFrames && script && script->rules.size() >= 12)
            break;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string text = ReadFileText("game.rec");
    ASSERT_TRUE(RecordHeader::Parse(text, header, error)) << error;
    ASSERT_TRUE(header.loadingFrames) << text;
    EXPECT_TRUE(header.seed);
    EXPECT_TRUE(header.progressGiven);
    const auto script = InputScript::Parse(text, error);
    ASSERT_TRUE(script) << error;
    ASSERT_GE(script->rules.size(), 12u) << text;
    // The title was created on the frame after the loading frame; the pattern runs from then on.
    const std::int64_t titleFrame = *header.loadingFrames + 1;
    const std::int64_t last = script->rules.back().to;
    for (std::int64_t frame = titleFrame + 1; frame <= last; ++frame) {
        const InputState held = script->At(frame);
        const std::int64_t afterLoading = frame - *header.loadingFrames;
        ASSERT_EQ(held.keys[KeyDown] != 0, PatternHolds(afterLoading, SDL_SCANCODE_DOWN)) << frame;
        ASSERT_EQ(held.keys[KeyUp] != 0, PatternHolds(afterLoading, SDL_SCANCODE_UP)) << frame;
    }
}

TEST_F(InputRecordWindow, AnAutoplayRecordPlaysBackToTheAllStagesClearedScene)
{
    ScopedWorkDir dir(GameDataFolder());
    const SimulatorRun autoplay = RunSimulatorProgram("--autoplay --stages 29 --seed 5 --record auto.rec");
    ASSERT_EQ(autoplay.status, 0) << autoplay.err;
    // The player's own progress is neither read nor overwritten by a replay.
    WriteFileText(ProgressFileName, "1280");

    GameOptions options;
    options.replayFile = "auto.rec";
    bool cleared = false;
    std::int64_t frames = 0;
    std::string error;
    const int status = LaunchGame(options, [&] {
        cleared = cleared || Game.SceneState == clearedScene;
        return !cleared && ++frames < 5000;
    }, error);
    ASSERT_EQ(status, 0) << error;
    EXPECT_TRUE(cleared) << "stood in scene " << Game.SceneState << " at stage " << Game.CurrentStage;
    EXPECT_EQ(ReadFileText(ProgressFileName), "1280");
}

// The record starts from the progress file the game reads, whole, however
// long a save the reader accepts may be (here white space before the number).
TEST_F(InputRecordWindow, ARecordCarriesTheWholeProgressFile)
{
    ScopedWorkDir dir(GameDataFolder());
    const std::string save = std::string(100000, ' ') + "2560";
    WriteFileText(ProgressFileName, save);
    GameOptions options;
    options.recordFile = "game.rec";
    std::string error;
    ASSERT_EQ(LaunchGame(options, [] { return false; }, error), 0) << error;
    RecordHeader header;
    ASSERT_TRUE(RecordHeader::Parse(ReadFileText("game.rec"), header, error)) << error;
    ASSERT_TRUE(header.progress);
    EXPECT_EQ(*header.progress, save);
    EXPECT_TRUE(InputScript::Parse(ReadFileText("game.rec"), error)) << error;
}

// A disk that fills while a recorded game goes on (a file size limit stands in
// for it): the game plays on and saves as usual, and the run ends with status
// 1 and one line about the record.
TEST_F(InputRecordWindow, ARecordThatCannotBeFinishedEndsTheRunWithStatusOne)
{
    ScopedWorkDir dir(GameDataFolder());
    const ChildOutcome outcome = RunInChild([] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1200, 1200};   // the header and a few lines
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
        GameOptions options;
        options.recordFile = "game.rec";
        std::string error;
        bool wasDown = false;
        const int status = LaunchGame(options, [&] {
            const InputRecorder& recorder = Recorder();
            if (recorder.LoadingFrames() == 0) return true;
            const std::int64_t next = recorder.FrameClock() - recorder.LoadingFrames();
            // Down and up on the title, a new line every few frames; then Esc.
            const bool down = next > patternStart && next < 700 && next % 8 < 4;
            if (down != wasDown) PushKey(SDL_SCANCODE_DOWN, down);
            wasDown = down;
            if (next == 720) PushKey(SDL_SCANCODE_ESCAPE, true);
            if (next == 724) PushKey(SDL_SCANCODE_ESCAPE, false);
            return next < 3000;
        }, error);
        return std::to_string(status) + " " + std::to_string(Game.ExitNow) + " " + error;
    });
    EXPECT_EQ(outcome.report, "1 1 cannot write the record 'game.rec': File too large (the game itself was saved as usual)");
    EXPECT_EQ(ReadFileText(ProgressFileName), "0");
    std::string error;
    EXPECT_TRUE(InputScript::Parse(ReadFileText("game.rec"), error)) << error;
}

}  // namespace
