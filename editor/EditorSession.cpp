#include "editor/EditorSession.h"

#include "GameVersion.h"
#include "core/GameState.h"
#include "core/ProgressFile.h"
#include "core/SceneNumbers.h"
#include "platform/replay/InputRecorder.h"
#include "platform/replay/RecordHeader.h"
#include "platform/platform.h"
#include "platform/web/BrowserCalls.h"
#include "play/CGoal.h"
#include "play/PlayScene.h"
#include "play/StagePack.h"
#include "play/StagePackReader.h"
#include "play/StagesInPlay.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// The record lives in the page's memory; the writer hands it over once a
// second of frames, so a little after the clear every frame of it is there.
constexpr const char* recordPath = "/tmp/editor-play.rec";
constexpr std::int64_t framesAfterClear = 90;
// The seed of a record that names none: the simulator's default.
constexpr std::uint64_t simulatorSeed = 1;

// The record as written so far. Its loading line says unknown: the page's
// loading screen runs as a fiber on the one thread, so the recorder cannot
// tell its frames from the game's; a replay then keeps its own loading screen,
// which lasts as many frames as the page's (the page's threads take turns as
// the simulator's do).
std::string RecordText(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::string text;
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("# loading:", 0) == 0) line = "# loading: unknown";
        text += line + "\n";
    }
    return text;
}

}  // namespace

EditorSession EditorSession::FromPage()
{
    EditorSession session;
    const int mode = velorin_edit_mode();
    session.mode = mode == 1 ? Mode::Preview : mode == 2 ? Mode::Play : mode == 3 ? Mode::Replay : Mode::None;
    const int stages = Game.Pack ? static_cast<int>(Game.Pack->stages.size()) : 0;
    const int stage = velorin_edit_stage();
    session.stage = stage >= 0 && stage < stages ? stage : 0;
    return session;
}

bool EditorSession::TakeProof(WebTestHook& hook)
{
    if (mode != Mode::Replay) return true;
    if (!Game.Pack || !proof.Read(*Game.Pack, stage)) {
        reported = true;
        velorin_edit_run_ended(stage, 0, proof.Reason().c_str());
        return false;
    }
    hook.script = proof.Script();
    hook.seed = proof.Seed(simulatorSeed);
    return true;
}

std::unique_ptr<PlatformBackend> EditorSession::Prepare(std::unique_ptr<PlatformBackend> backend, std::uint64_t seed)
{
    if (mode == Mode::Replay) {
        // The progress file as the record's header says it was at the start,
        // or none, as the simulator's check puts it in place.
        const std::string path = Game.SaveFolder + ProgressFileInPlay();
        std::remove(path.c_str());
        std::string reason;
        if (proof.Header().progress && !ReplaceFileContents(path, *proof.Header().progress, reason)) {
            reported = true;
            velorin_edit_run_ended(stage, 0, ("cannot set the progress its record starts with: " + reason).c_str());
            return nullptr;
        }
        return backend;
    }
    if (mode != Mode::Play) return backend;
    // Continue starts at the stage, as in a proof made by the simulator (whose
    // record says so in its header).
    RecordHeader header;
    header.version = GameVersion;
    header.seed = seed;
    header.progressGiven = true;
    std::remove(ProgressFileInPlay().c_str());
    if (stage > 0) {
        if (!WriteProgressFile(ProgressFileInPlay(), ProgressOfStage(stage))) {
            velorin_start_failed("the stage editor could not set the stage to play");
            return nullptr;
        }
        header.progress = std::to_string(ProgressOfStage(stage));
    }
    auto wrapped = std::make_unique<InputRecorder>(std::move(backend));
    std::string error;
    if (!wrapped->Open(recordPath, header, error)) {
        velorin_start_failed(error.c_str());
        return nullptr;
    }
    recorder = wrapped.get();
    return wrapped;
}

void EditorSession::AfterFrame(std::int64_t frame)
{
    if (mode == Mode::Preview) {
        TakeEditedPack();
        if (Game.SceneState == createTitleScene) {
            // Straight from the loading screen to the stage.
            Game.StartStage = stage;
            Game.SceneState = createPlayScene;
        }
    }
    if (mode == Mode::Play) WatchForClear();
    if (mode == Mode::Replay) WatchReplay(frame);
}

void EditorSession::Ended(std::int64_t frame)
{
    if (mode != Mode::Replay || reported) return;
    proof.Ended(frame);
    ReportReplay();
}

void EditorSession::WatchReplay(std::int64_t frame)
{
    if (reported || proof.Judge(frame)) return;
    ReportReplay();
}

void EditorSession::ReportReplay()
{
    reported = true;
    velorin_edit_run_ended(stage, proof.Holds() ? 1 : 0, proof.Reason().c_str());
}

void EditorSession::TakeEditedPack()
{
    int wanted = 0;
    char* text = velorin_edit_take_pack(&wanted);
    if (!text) return;
    std::vector<std::string> problems;
    std::optional<StagePack> pack = StagePackReader::Read(text, "the edited pack", problems);
    std::free(text);
    // The editor writes valid packs only; one that is not keeps the stage shown.
    if (!pack || wanted < 0 || wanted >= static_cast<int>(pack->stages.size())) return;
    PlayStagePack(std::make_shared<const StagePack>(std::move(*pack)));
    stage = wanted;
    Game.StartStage = stage;
    if (Game.SceneState == playScene) {
        // The stage is built again from its new rows on the next frame.
        Game.CurrentStage = stage;
        Game.StageRebuild = true;
    }
}

void EditorSession::WatchForClear()
{
    if (reported) return;
    if (clearedFrames >= 0) {
        if (++clearedFrames < framesAfterClear) return;
        reported = true;
        const std::string record = RecordText(recordPath);
        velorin_edit_proven(stage, Game.Pack->StageHash(stage).c_str(), record.c_str());
        return;
    }
    const PlayScene* scene = Game.CurrentPlayScene;
    if (Game.SceneState != playScene || !scene || !scene->goal || Game.StageRebuild || Game.CurrentStage != stage) return;
    if (scene->goal->state == GoalState::Cleared) clearedFrames = 0;
    if (scene->goal->state == GoalState::Failed) {
        // A proof is one run that clears the stage at the first try, as a
        // replay checks it: this record can no longer be one.
        reported = true;
        velorin_edit_run_ended(stage, 0, "");
    }
}
