// The recorder and the replayer around a backend, on the headless one: what
// the recorder reads from the devices, and a game recorded and replayed with a
// loading screen of another length, which must go the same way frame for frame
// after the loading; the player's volumes, which a record never holds.
#include "core/GameState.h"
#include "app/BestCheck.h"
#include "app/PlayerKeys.h"
#include "app/PlayerRecords.h"
#include "app/TimeAttackMenu.h"
#include "app/PlayerSettings.h"
#include "app/ProgramEntry.h"
#include "app/SettingsMenu.h"
#include "core/SceneNumbers.h"
#include "play/CGoal.h"
#include "play/CPlayer.h"
#include "play/CRail.h"
#include "play/PlayScene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/replay/InputRecorder.h"
#include "platform/replay/InputReplayer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// ---------------------------------------------------------------- reading the devices

struct DevicesCase {
    const char* name;
    InputState held;       // what the devices hold
    InputState expected;   // what the record says
};

InputState With(std::initializer_list<int> keys, int stickX = 0, int stickY = 0, bool pad3 = false,
                bool mouse = false)
{
    InputState state;
    for (const int key : keys) state.keys.set(key);
    state.stickX = stickX;
    state.stickY = stickY;
    state.padButtons.set(2, pad3);
    state.mouseDown = mouse;
    return state;
}

InputState PadButton(int index)
{
    InputState state;
    state.padButtons.set(index);
    return state;
}

const DevicesCase devicesCases[] = {
    {"Nothing", {}, {}},
    {"ArrowsAndEnter", With({KeyLeft, KeyUp, KeyEnter}), With({KeyLeft, KeyUp, KeyEnter})},
    {"NumberPadAndQuitKeys", With({KeyNum2, KeyNum6, KeyEscape, KeyBackspace}),
     With({KeyNum2, KeyNum6, KeyEscape, KeyBackspace})},
    {"PadStickAndConfirm", With({}, 640, -320, true), With({}, 640, -320, true)},
    {"MouseButton", With({}, 0, 0, false, true), With({}, 0, 0, false, true)},
    {"AKeyWithoutToken", With({0x1E}), With({KeySpace})},
    {"APadButtonWithoutToken", PadButton(0), With({KeySpace})},
    {"TokenKeyAndOtherKey", With({KeyC, 0x1E}), With({KeyC})},
    {"PadStartConfirmsAsButtonThree", PadButton(7), With({}, 0, 0, true)},
    {"PadBackQuitsAsEsc", PadButton(6), With({KeyEscape})},
};

class RecorderReadsDevices : public ::testing::TestWithParam<DevicesCase> {};

TEST_P(RecorderReadsDevices, AsAScriptWouldHoldThem)
{
    const DevicesCase& c = GetParam();
    HeadlessBackend devices;
    devices.SetInput(c.held);
    EXPECT_EQ(InputRecorder::ReadDevices(devices), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Records, RecorderReadsDevices, ::testing::ValuesIn(devicesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- frames outside the game

// Devices that forget what is held, as the window does for ForgetHeldInput.
class ForgettingDevices : public HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    void ForgetHeldInput() override { SetInput({}); }
};

InputState Holding(int key)
{
    InputState state;
    state.keys.set(key);
    return state;
}

// The settings screen between two game frames: it pumps and shows frames of
// its own, which the record neither counts nor holds; the game's next frame
// holds the input of the last pump before it, or nothing once the held input
// is forgotten.
TEST(InputRecordReplay, FramesOutsideTheGameLeaveTheRecordToTheGamesFrames)
{
    ScopedWorkDir dir;
    std::string error;
    auto* devices = new ForgettingDevices(1);
    InputRecorder recorder{std::unique_ptr<PlatformBackend>(devices)};
    ASSERT_TRUE(recorder.Open("game.rec", RecordHeader{}, error)) << error;
    recorder.Init();
    const auto asideFrames = [&](std::initializer_list<int> keys) {
        for (const int key : keys) {
            devices->SetInput(Holding(key));
            recorder.PumpMessages();
            recorder.PresentAsideFrame();
        }
    };
    recorder.PumpMessages();
    recorder.PresentFrame();                      // frame 0: nothing
    asideFrames({KeyUp, KeyDown, KeyEnter});
    EXPECT_EQ(recorder.FrameClock(), 1);
    EXPECT_EQ(devices->FrameClock(), 1);
    recorder.PresentFrame();                      // frame 1: the last pump's Enter
    asideFrames({KeyLeft, KeyEnter});
    recorder.ForgetHeldInput();
    recorder.PresentFrame();                      // frame 2: Enter forgotten
    recorder.PumpMessages();
    recorder.PresentFrame();                      // frame 3: nothing
    recorder.End();

    const auto record = InputScript::Parse(ReadFileText("game.rec"), error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->At(0), InputState{});
    EXPECT_EQ(record->At(1), Holding(KeyEnter));
    EXPECT_EQ(record->At(2), InputState{});
    EXPECT_EQ(record->At(3), InputState{});
    for (const InputScript::Rule& rule : record->rules)
        EXPECT_FALSE(rule.held.keys[KeyUp] || rule.held.keys[KeyDown] || rule.held.keys[KeyLeft])
            << "frame " << rule.from;
}

// ---------------------------------------------------------------- a game recorded and replayed

// What one frame of the game came to.
using FrameOutcome = std::tuple<int, int, int, int, int, bool, int, std::size_t>;

FrameOutcome Outcome()
{
    const PlayScene* play = Game.CurrentPlayScene;
    return {Game.SceneState, Game.CurrentStage, Game.StickX, Game.StickY, Game.ConfirmHeldFrames,
            Game.QuitRequested, play && play->goal ? play->goal->state : -1,
            play && play->player && play->player->rail ? play->player->rail->pieces.size() : 0};
}

struct GameRun {
    std::map<std::int64_t, FrameOutcome> frames;   // by frames since the loading screen ended
    std::string progress;                          // the progress file at the end
};

// Runs the game on backend (which wraps inner) until it ends, noting each frame.
GameRun Play(std::unique_ptr<PlatformBackend> backend, HeadlessBackend& inner)
{
    Game.Reset();
    PlatformUseBackend(std::move(backend));
    GameRun run;
    RunProgram([&] {
        run.frames[inner.FrameClock() - inner.StartedThreadFrames()] = Outcome();
        return inner.FrameClock() < 5000;
    });
    PlatformUseBackend(nullptr);
    Game.Reset();
    run.progress = std::filesystem::exists(ProgressFileName) ? ReadFileText(ProgressFileName) : "none";
    std::filesystem::remove(ProgressFileName);
    return run;
}

// Title, rule picture, a stroke that clears stage 0 and one that fails stage 1
// (on seed 1 with the usual loading screen of 146 frames), then Esc.
constexpr const char* playerInput =
    "148 Enter\n377 Enter\n464-650 Stick:998,481\n651-740 Stick:997,-927\n740 Enter\n"
    "1091-1130 Stick:1000,-600\n1131-1133 Left Right\n1300-1310 Esc\n";

// The player's input on a headless backend (devices), under a recorder
// writing game.rec for seed 1; null, with the failure added, when the record
// cannot be opened.
std::unique_ptr<InputRecorder> RecordingPlayerInput(HeadlessBackend*& devices)
{
    std::string error;
    devices = new HeadlessBackend(1);
    devices->SetInputScript(*InputScript::Parse(playerInput, error));
    auto recorder = std::make_unique<InputRecorder>(std::unique_ptr<PlatformBackend>(devices));
    RecordHeader header;
    header.seed = 1;
    if (recorder->Open("game.rec", header, error)) return recorder;
    ADD_FAILURE() << error;
    return nullptr;
}

TEST(InputRecordReplay, AGameRecordedReplaysTheSameWithALoadingScreenOfAnotherLength)
{
    ScopedWorkDir dir(GameDataFolder());
    std::string error;

    HeadlessBackend* recordedDevices = nullptr;
    auto recorder = RecordingPlayerInput(recordedDevices);
    ASSERT_TRUE(recorder);
    const GameRun recorded = Play(std::move(recorder), *recordedDevices);

    const std::string text = ReadFileText("game.rec");
    RecordHeader read;
    ASSERT_TRUE(RecordHeader::Parse(text, read, error)) << error;
    EXPECT_EQ(read.loadingFrames, 146);
    const auto record = InputScript::Parse(text, error);
    ASSERT_TRUE(record) << error;

    auto* replayDevices = new HeadlessBackend(1);
    replayDevices->loadFrames = 2;   // a faster machine: a shorter loading screen
    const GameRun replayed = Play(
        std::make_unique<InputReplayer>(std::unique_ptr<PlatformBackend>(replayDevices), *record, read.loadingFrames),
        *replayDevices);

    // The stages went as the player played them.
    EXPECT_EQ(recorded.progress, "256");
    int clears = 0, failures = 0;
    for (const auto& [frame, outcome] : recorded.frames) {
        const int goal = std::get<6>(outcome);
        const auto before = recorded.frames.find(frame - 1);
        if (before == recorded.frames.end() || std::get<6>(before->second) == goal) continue;
        clears += goal == GoalState::Cleared;
        failures += goal == GoalState::Failed;
    }
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(failures, 1);
    // And the replay went the same way, frame for frame after the loading screen.
    EXPECT_EQ(replayed.progress, recorded.progress);
    ASSERT_EQ(replayed.frames.size(), recorded.frames.size());
    for (const auto& [frame, outcome] : recorded.frames) {
        const auto same = replayed.frames.find(frame);
        ASSERT_NE(same, replayed.frames.end()) << frame;
        ASSERT_EQ(same->second, outcome) << "frame " << frame << " after the loading screen";
    }
}

// The player's volumes are not game input: a game recorded while the player
// changes them writes the same record, and asks the same volumes of every
// sound frame for frame, as one recorded without; only what is heard changes.
TEST(InputRecordReplay, ThePlayersVolumesAreNotRecordedAndLeaveTheGamesVolumesAlone)
{
    ScopedWorkDir dir(GameDataFolder());
    struct Run {
        std::string record;
        std::vector<std::vector<int>> gameVolumes;   // by frame: MusicVolume, then each sound's volume
        int mutedButAsked = 0;                       // frames whose music the game asked but nobody heard
        std::optional<PlayerVolumes> lastVolumes;
    };
    const auto record = [](bool playerChanges) {
        HeadlessBackend* devices = nullptr;
        auto recorder = RecordingPlayerInput(devices);
        EXPECT_TRUE(recorder);
        Game.Reset();
        PlatformUseBackend(std::move(recorder));
        Run run;
        RunProgram([&] {
            const std::int64_t frame = devices->FrameClock();
            if (playerChanges && frame == 100) PlatformSetPlayerVolumes(PlayerVolumes{50, 20, false});
            if (playerChanges && frame == 200) PlatformSetPlayerVolumes(PlayerVolumes{50, 20, true});
            if (playerChanges && frame == 900) PlatformSetPlayerVolumes(PlayerVolumes{30, 0, false});
            std::vector<int> volumes{Game.MusicVolume};
            for (const int sound : Game.MusicTracks) volumes.push_back(devices->Sound(sound)->volume);
            for (const int sound : Game.Effects) volumes.push_back(devices->Sound(sound)->volume);
            run.gameVolumes.push_back(volumes);
            for (const int sound : Game.MusicTracks)
                if (devices->SoundPlaying(sound) && devices->Sound(sound)->volume > 0 && devices->HeardLevel(sound) == 0)
                    ++run.mutedButAsked;
            run.lastVolumes = devices->CurrentPlayerVolumes();
            return frame < 5000;
        });
        PlatformUseBackend(nullptr);
        Game.Reset();
        std::filesystem::remove(ProgressFileName);
        run.record = ReadFileText("game.rec");
        return run;
    };
    const Run plain = record(false);
    const Run changed = record(true);

    EXPECT_EQ(changed.record, plain.record);
    EXPECT_EQ(changed.gameVolumes, plain.gameVolumes);
    EXPECT_GT(plain.gameVolumes.size(), 1000u);
    // The changes reached the backend under the recorder.
    EXPECT_EQ(plain.mutedButAsked, 0);
    EXPECT_GT(changed.mutedButAsked, 500) << "muted from frame 200 to 900";
    EXPECT_EQ(changed.lastVolumes, (PlayerVolumes{30, 0, false}));
}

// Settings kept in memory, for a run that must not touch the player's file.
class MemorySettings : public SettingsStore {
public:
    bool Read(Settings& settings) override
    {
        settings = kept;
        return true;
    }
    bool Write(const Settings& settings) override
    {
        kept = settings;
        ++writes;
        return true;
    }

    Settings kept;
    int writes = 0;
};

// A visit to the settings screen from the title is no part of the game: the
// record of a game with one (the music turned down twice and muted, by click
// and key) is the record of the same game without it, byte for byte, and
// every game frame comes out the same; the changes reached the mixer and the
// store.
TEST(InputRecordReplay, ASettingsVisitLeavesTheRecordAndEveryGameFrameAsTheyWere)
{
    ScopedWorkDir dir(GameDataFolder());
    struct Run {
        std::string record;
        std::map<std::int64_t, FrameOutcome> frames;
        std::optional<PlayerVolumes> volumes;
    };
    const auto play = [](PlayerSettings* player) {
        HeadlessBackend* devices = nullptr;
        auto recorder = RecordingPlayerInput(devices);
        EXPECT_TRUE(recorder);
        Game.Reset();
        PlatformUseBackend(std::move(recorder));
        Run run;
        bool queued = false;
        RunProgram([&] {
            const std::int64_t frame = devices->FrameClock();
            run.frames[frame] = Outcome();
            if (player && !queued && Game.SceneState == titleScene) {
                queued = true;
                const SettingsMenu menu(Settings{}, false);
                const SettingsBox music = menu.BoxOf(0);
                const SettingsBox back = menu.BoxOf(menu.Rows().size() - 1);
                PlayerPresses open, turnDown, mute, leave;
                open.keys = {settingsKey};
                turnDown.pointer = true;
                turnDown.pointerX = music.valueX + 4;
                turnDown.pointerY = music.y + 4;
                mute.keys = {muteKey};
                leave.pointer = true;
                leave.pointerX = back.x + 4;
                leave.pointerY = back.y + 4;
                devices->QueuePlayerPresses({open, turnDown, turnDown, {}, mute, leave});
            }
            run.volumes = devices->CurrentPlayerVolumes();
            return frame < 5000;
        }, player);
        PlatformUseBackend(nullptr);
        Game.Reset();
        std::filesystem::remove(ProgressFileName);
        run.record = ReadFileText("game.rec");
        return run;
    };
    const Run plain = play(nullptr);
    MemorySettings store;
    PlayerSettings player(store, Language::English);
    player.Load();
    const Run visited = play(&player);

    EXPECT_EQ(visited.record, plain.record);
    EXPECT_EQ(visited.frames, plain.frames);
    EXPECT_EQ(store.kept.musicVolume, 80);
    EXPECT_TRUE(store.kept.mute);
    EXPECT_EQ(visited.volumes, (PlayerVolumes{80, 100, true}));
}

class MemoryRecords : public RecordsStore {
public:
    Records Read() override { return kept; }
    bool Write(const Records& records) override
    {
        kept = records;
        return true;
    }
    Records kept;
};

// Time attack from the title is no part of the game either: a visit that
// plays stage 1 to a clear (by a script of its own), shows the result and
// goes back leaves the game's record byte for byte and every game frame as a
// run without it has them; the clear is kept as the stage's best with a
// record that replays to the same time.
TEST(InputRecordReplay, ATimeAttackVisitLeavesTheRecordAndEveryGameFrameAsTheyWere)
{
    ScopedWorkDir dir(GameDataFolder());
    struct Run {
        std::string record;
        std::map<std::int64_t, FrameOutcome> frames;
    };
    const auto play = [](PlayerSettings* player, PlayerRecords* records) {
        HeadlessBackend* devices = nullptr;
        auto recorder = RecordingPlayerInput(devices);
        EXPECT_TRUE(recorder);
        Game.Reset();
        PlatformUseBackend(std::move(recorder));
        Run run;
        bool queued = false;
        RunProgram([&] {
            const std::int64_t frame = devices->FrameClock();
            run.frames[frame] = Outcome();
            if (records && !queued && Game.SceneState == titleScene) {
                queued = true;
                PlayerPresses open, playStage, toList, back;
                open.keys = {timeAttackKey};
                playStage.pointer = toList.pointer = back.pointer = true;
                playStage.pointerX = TimeAttackMenu::playX + 10;
                playStage.pointerY = TimeAttackMenu::listTop + 10;
                toList.pointerX = 720;
                toList.pointerY = 520;
                back.pointerX = TimeAttackMenu::backX + 20;
                back.pointerY = TimeAttackMenu::backY + 20;
                std::vector<PlayerPresses> presses{open, {}, playStage};
                presses.resize(presses.size() + 1200);   // the attempt: the stroke, the ride and the fade
                presses.push_back(toList);
                presses.push_back(back);
                devices->QueuePlayerPresses(presses);
            }
            return frame < 5000;
        }, player, records);
        PlatformUseBackend(nullptr);
        Game.Reset();
        std::filesystem::remove(ProgressFileName);
        run.record = ReadFileText("game.rec");
        return run;
    };
    const Run plain = play(nullptr, nullptr);
    MemorySettings settingsStore;
    PlayerSettings player(settingsStore, Language::English);
    player.Load();
    MemoryRecords recordsStore;
    PlayerRecords records(recordsStore);
    records.Load();
    std::string error;
    records.SetTestAttemptScript(InputScript::Parse(
        "7-89 Stick:0,-1000\n90-303 Stick:1000,0\n304-375 Stick:1000,1000\n379-381 Enter\n", error));
    std::vector<std::string> told;
    records.SetTeller([&](const std::string& line) { told.push_back(line); });
    const Run visited = play(&player, &records);

    EXPECT_EQ(visited.record, plain.record);
    EXPECT_EQ(visited.frames, plain.frames);
    ASSERT_FALSE(recordsStore.kept.stages.empty());
    const StageTally& first = recordsStore.kept.stages[0];
    ASSERT_TRUE(first.best);
    EXPECT_EQ(told, (std::vector<std::string>{"time attack: stage 1 cleared in " + std::to_string(first.best->frames) +
                                               " frames, a new best"}));
    // The attempt and the game's own stage 1 both count.
    EXPECT_EQ(first.cleared, 2);
    EXPECT_GE(first.started, 2);

    Game.Reset();
    auto* checker = new HeadlessBackend(1);
    PlatformUseBackend(std::unique_ptr<PlatformBackend>(checker));
    Game.SceneState = titleScene;
    const BestVerdict verdict = CheckStageBest(0, *first.best, StageHashInPlay(0));
    EXPECT_TRUE(verdict.holds) << verdict.reason;
    PlatformUseBackend(nullptr);
    Game.Reset();
}

TEST(InputRecordReplay, TheCloseBoxIsRecordedAndEndsTheReplayOnTheSameFrame)
{
    ScopedWorkDir dir(GameDataFolder());
    std::string error;
    auto* recordedDevices = new HeadlessBackend(4);
    recordedDevices->SetInputScript(*InputScript::Parse("150-160 Down\n400 Close\n", error));
    auto recorder = std::make_unique<InputRecorder>(std::unique_ptr<PlatformBackend>(recordedDevices));
    ASSERT_TRUE(recorder->Open("game.rec", RecordHeader{}, error)) << error;
    const GameRun recorded = Play(std::move(recorder), *recordedDevices);

    const std::string text = ReadFileText("game.rec");
    EXPECT_NE(text.find("\n400 Close\n"), std::string::npos) << text;
    RecordHeader read;
    ASSERT_TRUE(RecordHeader::Parse(text, read, error)) << error;
    auto* replayDevices = new HeadlessBackend(4);
    replayDevices->loadFrames = 30;
    auto replayer = std::make_unique<InputReplayer>(std::unique_ptr<PlatformBackend>(replayDevices),
                                                    *InputScript::Parse(text, error), read.loadingFrames);
    InputReplayer* replaying = replayer.get();
    Game.Reset();
    PlatformUseBackend(std::move(replayer));
    std::int64_t lastFrame = 0;
    RunProgram([&] {
        lastFrame = replayDevices->FrameClock() - replayDevices->StartedThreadFrames();
        return true;
    });
    EXPECT_FALSE(replaying->EndedByPlayer());
    PlatformUseBackend(nullptr);
    Game.Reset();
    EXPECT_EQ(lastFrame, recorded.frames.rbegin()->first);
    EXPECT_EQ(recorded.progress, "none");
}

TEST(InputRecordReplay, EscOnTheDevicesEndsAReplayAtOnceAndTheRecordsEscDoesNot)
{
    ScopedWorkDir dir(GameDataFolder());
    std::string error;
    auto* devices = new HeadlessBackend(2);
    // The player's Esc comes long after the record's, which only asks the game to quit.
    devices->SetInputScript(*InputScript::Parse("260 Esc\n", error));
    auto replayer = std::make_unique<InputReplayer>(std::unique_ptr<PlatformBackend>(devices),
                                                    *InputScript::Parse("150-152 Esc\n", error), 146);
    InputReplayer* replaying = replayer.get();
    Game.Reset();
    PlatformUseBackend(std::move(replayer));
    bool quitSeen = false;
    RunProgram([&] {
        quitSeen = quitSeen || Game.QuitRequested;
        return true;
    });
    EXPECT_TRUE(quitSeen);
    EXPECT_TRUE(replaying->EndedByPlayer());
    EXPECT_EQ(devices->FrameClock(), 260);
    PlatformUseBackend(nullptr);
    Game.Reset();
    EXPECT_FALSE(std::filesystem::exists(ProgressFileName));
}

// SIGTERM (or Ctrl+C, a closed terminal) ends a recorded game as the close box
// does: the record ends with that close, so its replay saves the same stage
// instead of playing on through the rest of the input.
TEST(InputRecordReplay, ATerminationSignalIsRecordedAsTheCloseItWas)
{
    ScopedWorkDir dir(GameDataFolder());
    std::string error;
    HeadlessBackend* devices = nullptr;
    auto recorder = RecordingPlayerInput(devices);
    ASSERT_TRUE(recorder);
    Game.Reset();
    PlatformUseBackend(std::move(recorder));
    // In the first stage's stroke, long before the record's Esc at 1300.
    RunProgram([&] {
        if (devices->FrameClock() == 600) std::raise(SIGTERM);
        return devices->FrameClock() < 5000;
    });
    PlatformUseBackend(nullptr);
    Game.Reset();
    const std::string recordedProgress = ReadFileText(ProgressFileName);
    std::filesystem::remove(ProgressFileName);
    EXPECT_EQ(recordedProgress, "0");

    const std::string text = ReadFileText("game.rec");
    const auto record = InputScript::Parse(text, error);
    ASSERT_TRUE(record) << error;
    ASSERT_FALSE(record->rules.empty());
    EXPECT_TRUE(record->rules.back().held.closeRequested) << text;
    EXPECT_EQ(record->rules.back().from, 600) << text;
    RecordHeader read;
    ASSERT_TRUE(RecordHeader::Parse(text, read, error)) << error;
    auto* replayDevices = new HeadlessBackend(1);
    const GameRun replayed = Play(
        std::make_unique<InputReplayer>(std::unique_ptr<PlatformBackend>(replayDevices), *record, read.loadingFrames),
        *replayDevices);
    EXPECT_EQ(replayed.progress, recordedProgress);
}

// A record whose game was killed holds no end: its replay says so on screen
// once the record is over (and the grace for a game ending by itself has
// passed), then ends by itself a few seconds later instead of idling for ever.
TEST(InputRecordReplay, ARecordThatStopsShortEndsItsReplayWithANotice)
{
    ScopedWorkDir dir(GameDataFolder());
    std::string error;
    auto* devices = new HeadlessBackend(1);
    auto replayer = std::make_unique<InputReplayer>(std::unique_ptr<PlatformBackend>(devices),
                                                    *InputScript::Parse("150-160 Down\n", error), 146);
    InputReplayer* replaying = replayer.get();
    Game.Reset();
    PlatformUseBackend(std::move(replayer));
    std::int64_t firstNotice = -1;
    bool ranOut = false;
    RunProgram([&] {
        for (const RecordedCall& call : devices->LastFrame().Calls(CallKind::DrawTextLine))
            if (call.text == "The record has ended." && firstNotice < 0) firstNotice = devices->FrameClock();
        ranOut = replaying->RanOut();
        return devices->FrameClock() < 5000;
    });
    const std::int64_t lastFrame = devices->FrameClock();   // the backend goes with the replayer
    PlatformUseBackend(nullptr);
    Game.Reset();
    const std::int64_t recordEnd = 160 + InputReplayer::graceFrames;
    EXPECT_EQ(firstNotice, recordEnd + 2) << "the frame after the first one past the grace";
    EXPECT_TRUE(ranOut);
    EXPECT_EQ(lastFrame, firstNotice + InputReplayer::endNoticeFrames - 1);
}

}  // namespace
