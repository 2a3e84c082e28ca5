// velorin in a browser page: the game on the web backend, in the page's file
// system at /velorin, where its data/ files arrive from the page's folder. With the page's
// test hook on (window.velorinTest), input comes from the test's script, the
// seed is the test's, and the state after every frame goes back to the test.
// A tab closing while the game runs saves as the window's close box does.
// The texts are in the page's ?lang= language, else the browser's.
// When the game ends the page says so, and whether the progress is kept.
// The player's settings are kept in the browser's storage; the settings
// screen opens from the title, as in the window.
#include "GameVersion.h"
#include "app/PlayerRecords.h"
#include "app/PlayerSettings.h"
#include "app/RecordsFile.h"
#include "app/ProgramEntry.h"
#include "app/web/FrameProbe.h"
#include "app/web/PageRecords.h"
#include "app/web/PageSettings.h"
#include "core/GameState.h"
#include "editor/EditorSession.h"
#include "platform/ParseNumber.h"
#include "platform/PlatformBackend.h"
#include "platform/SystemLanguage.h"
#include "platform/web/BrowserCalls.h"
#include "platform/replay/InputRecorder.h"
#include "platform/replay/RecordHeader.h"
#include "platform/web/WebBackend.h"
#include "play/StagePackReader.h"
#include "play/StagesInPlay.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A text the page hands over in a block the caller frees.
std::optional<std::string> PageText(char* text)
{
    if (!text) return std::nullopt;
    std::string copy(text);
    std::free(text);
    return copy;
}

// The test's settings; a script that does not parse is reported and ignored.
WebTestHook ReadTestHook()
{
    WebTestHook hook;
    if (!velorin_test_active()) return hook;
    if (char* text = velorin_test_script()) {
        std::string error;
        hook.script = InputScript::Parse(text, error);
        if (!hook.script) std::fprintf(stderr, "velorin: test script: %s\n", error.c_str());
        std::free(text);
    }
    if (const std::optional<std::string> digits = PageText(velorin_test_seed())) {
        std::uint64_t seed = 0;
        if (ParseNumber(std::string_view(*digits), seed)) {
            hook.seed = seed;
        } else {
            std::fprintf(stderr, "velorin: test seed %s is more than 64 bits\n", digits->c_str());
        }
    }
    hook.finishFrames = velorin_test_number("finishFrames") == 1;
    return hook;
}

// The stage pack the page was given, read as the desktop reads a pack file;
// false, the page told why, when it cannot be played.
bool TakeStagePack()
{
    int length = 0;
    char* bytes = velorin_stages_bytes(&length);
    if (!bytes) return true;
    const std::string text(bytes, static_cast<std::size_t>(length));
    std::free(bytes);
    const std::string name = PageText(velorin_stages_name()).value_or("the stage pack");
    std::vector<std::string> problems;
    std::optional<StagePack> pack = StagePackReader::Read(text, name, problems);
    if (!pack) {
        std::string lines;
        for (const std::string& problem : problems) {
            std::fprintf(stderr, "velorin: %s\n", problem.c_str());
            lines += problem + "\n";
        }
        velorin_stages_refused(lines.c_str());
        return false;
    }
    PlayStagePack(std::make_shared<const StagePack>(std::move(*pack)));
    return true;
}

// What the page tells the player about the progress once the game has ended:
// kept only when the game wrote its file and the browser's storage took it.
PageProgress ProgressOutcome(const WebBackend& web, int status)
{
    switch (web.ProgressKept()) {
    case ProgressStore::Kept::NoFile:
        return status == 0 ? PageProgressNone : PageProgressNotSaved;
    case ProgressStore::Kept::Yes:
        return status == 0 ? PageProgressSaved : PageProgressNotSaved;
    case ProgressStore::Kept::No:
        break;
    }
    return PageProgressNotSaved;
}

// The language the address's ?lang= asks for: it holds for this visit, as
// --lang does for a run of the window's game.
std::optional<Language> AskedLanguage()
{
    const std::optional<std::string> asked = PageText(velorin_page_asked_language());
    if (!asked) return std::nullopt;
    return *asked == "ja" ? Language::Japanese : Language::English;
}

// The header of the run's record: the game, the seed and the progress as the
// browser keeps it (the backend puts it in the game's folder as it starts).
RecordHeader RunHeader(std::uint64_t seed)
{
    RecordHeader header;
    header.version = GameVersion;
    header.seed = seed;
    header.progressGiven = true;
    header.progress = PageText(velorin_storage_read(("velorin/" + ProgressFileInPlay()).c_str()));
    return header;
}

// The backend while the game runs; the page's closing finds it here.
WebBackend* runningBackend = nullptr;

}  // namespace

// Called by the page as it goes away (closed, reloaded or left), between two
// frames of the main loop: the main loop never runs again, so the save the
// close box would make happens here, and goes to storage at once.
extern "C" void velorin_page_closing()
{
    if (!runningBackend || Game.ExitNow) return;
    SaveOnClose();
    runningBackend->KeepProgress();
}

int main()
{
    // The data files arrive in the game's folder as the loading asks for them.
    mkdir("/velorin", 0755);
    if (chdir("/velorin") != 0) std::fprintf(stderr, "velorin: no game folder in the page\n");
    const bool testing = velorin_test_active() != 0;
    // The player's settings as this browser keeps them; what stood in the way
    // goes to the console and the screen. A test may ask (keepSettings) for
    // them to be written back at once, as closing the settings screen does.
    PageSettings settingsStore;
    PlayerSettings player(settingsStore, AskedLanguage());
    player.Load();
    if (velorin_test_number("keepSettings") == 1) player.Keep();
    if (!TakeStagePack()) return 2;
    EditorSession editor = EditorSession::FromPage();
    WebTestHook hook = ReadTestHook();
    // A replay plays the proof's own script and seed, whatever the hook says.
    if (!editor.TakeProof(hook)) return 2;
    // The editor's play and replay keep their progress out of the browser's
    // storage; play's seed goes into its record.
    const bool editing = editor.GetMode() == EditorSession::Mode::Play || editor.GetMode() == EditorSession::Mode::Replay;
    // The player's game names its seed too: the run's record needs it.
    const bool playersGame = editor.GetMode() == EditorSession::Mode::None;
    if ((editing || playersGame) && !hook.seed) hook.seed = velorin_random_seed();
    const std::uint64_t seed = hook.seed.value_or(0);
    auto backend = std::make_unique<WebBackend>(std::move(hook), editing ? "EditorPlay-unkept.dat" : ProgressFileInPlay());
    WebBackend* const web = backend.get();
    // The editor's frames run while its own page holds the focus.
    if (editor.GetMode() != EditorSession::Mode::None) web->RunOutOfSight();
    std::unique_ptr<PlatformBackend> prepared = editor.Prepare(std::move(backend), seed);
    if (!prepared) return 2;
    // The player's records, in the browser's storage, counted in the player's
    // game (not in the editor's); the run's record is kept in memory for a
    // whole game's best.
    PageRecords recordsStore(RecordsFile::FileNameInPlay());
    PlayerRecords records(recordsStore);
    if (playersGame) {
        records.Load();
        if (testing) {
            // A test may play time attack's attempts with a script of its own,
            // and hears how each attempt and watch ended.
            if (const std::optional<std::string> text = PageText(velorin_test_text("attemptScript"))) {
                std::string error;
                std::optional<InputScript> script = InputScript::Parse(*text, error);
                if (!script) std::fprintf(stderr, "velorin: attempt script: %s\n", error.c_str());
                records.SetTestAttemptScript(std::move(script));
            }
            records.SetTeller([](const std::string& line) { std::printf("velorin: %s\n", line.c_str()); });
        }
        auto recorder = std::make_unique<InputRecorder>(std::move(prepared));
        recorder->KeepInMemory(RunHeader(seed));
        InputRecorder* const kept = recorder.get();
        records.SetRunRecord([kept]() { return kept->KeptText(); });
        prepared = std::move(recorder);
    }
    PlatformUseBackend(std::move(prepared));
    Game.TextLanguage = SystemLanguage();
    // The editor's games play a stage in its page, not the player's game.
    PlayerSettings* const playerSettings = editor.GetMode() == EditorSession::Mode::None ? &player : nullptr;
    runningBackend = web;
    bool railLaid = false;
    const bool reportPresses = velorin_test_number("presses") == 1;
    const int status = RunProgram([&]() {
        editor.AfterFrame(web->FrameCount() - 1);
        if (!testing) return true;
        // A benchmark may ask, at any time, for a long rail in the running stage.
        if (!railLaid) {
            const int railPieces = velorin_test_number("railPieces");
            if (railPieces > 0) railLaid = FrameProbe::LayRail(railPieces);
        }
        const PlayerPresses presses = web->ReadPlayerPresses();
        velorin_report_frame(
            FrameProbe::StateJson(web->FrameCount(), web->FrameWorkMs(), reportPresses ? &presses : nullptr).c_str());
        return true;
    }, playerSettings, playersGame ? &records : nullptr);
    runningBackend = nullptr;
    editor.Ended(web->FrameCount() - 1);
    // A game that never started has told the page why (the backend's Init).
    const bool started = web->Started();
    const PageProgress progress = ProgressOutcome(*web, status);
    PlatformUseBackend(nullptr);
    if (started) velorin_game_ended(progress);
    return status;
}
