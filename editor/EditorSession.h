// The game page run by the stage editor (editor.html), which opens it in a
// frame with #stages=PACK&edit=MODE&stage=N:
//   preview  the stage is built as soon as the loading screen is over, with no
//            title or rule picture, and plays on its own: the obstacles move as
//            in play (the page may pause it and step it a frame at a time);
//            each edit hands the page's game the pack again, and the stage is
//            built anew from it without a reload;
//   play     the whole game as usual, its input recorded from the first frame;
//            once stage N is cleared, that record (the pack's proof format) and
//            the stage's hash go back to the editor;
//   replay   the stage's proof, in the pack the page was given, is checked as
//            velorin-sim --check checks it (ProofCheck): its record's script,
//            seed and progress replayed, every frame judged; whether it clears
//            the stage goes back, with the check's reason when it does not.
// Without edit= the page is the game and this does nothing.
#pragma once

#include "app/ProofCheck.h"
#include "platform/PlatformBackend.h"
#include "platform/web/WebBackend.h"

#include <cstdint>
#include <memory>
#include <string>

class InputRecorder;

class EditorSession {
public:
    enum class Mode { None, Preview, Play, Replay };

    // The mode and stage the page was opened with.
    static EditorSession FromPage();

    Mode GetMode() const { return mode; }
    // For replay: the proof read, its script and seed put in the hook. On a
    // proof that cannot be replayed the editor is told why and false comes back.
    bool TakeProof(WebTestHook& hook);
    // For play: the game's backend wrapped in the recorder, its record started
    // with the progress that makes Continue start at the stage; the backend
    // itself otherwise. On a failure the page is told why and null comes back.
    std::unique_ptr<PlatformBackend> Prepare(std::unique_ptr<PlatformBackend> backend, std::uint64_t seed);
    // After every frame of the game; frame is the one just presented (the
    // frame clock, loading screen included).
    void AfterFrame(std::int64_t frame);
    // The game's main loop has ended after frame.
    void Ended(std::int64_t frame);

private:
    // Preview: a new text of the pack from the editor, and the stage to show.
    void TakeEditedPack();
    void WatchForClear();
    // Replay: whether the proof clears the stage, once that is known.
    void WatchReplay(std::int64_t frame);
    void ReportReplay();

    Mode mode = Mode::None;
    std::int32_t stage = 0;
    InputRecorder* recorder = nullptr;   // owned by the platform while the game runs
    ProofCheck proof;                    // replay: the proof being checked
    std::int64_t clearedFrames = -1;     // frames since the stage was cleared; -1 before
    bool reported = false;
};
