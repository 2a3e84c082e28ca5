// What reading the input costs a frame: the game's sampling (pad bits, stick,
// confirm count, quit request) and the rail head's four arrow keys, on the
// headless backend driven by a script, and on the SDL backend's input reader
// as its event poll leaves it (a poll with a key event, then the readings).
// Should stay well under a microsecond a frame.
#include "app/FrameInput.h"
#include "core/GameState.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/InputReader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The readings of one frame of drawing a rail.
void ReadLikeAFrameOfPlay()
{
    SampleFrameInput();
    for (const int key : {KeyRight, KeyLeft, KeyUp, KeyDown}) benchmark::DoNotOptimize(KeyIsDown(key));
    NoteQuitRequest();
}

void HeadlessFrameInput(benchmark::State& state)
{
    Game.Reset();
    auto owned = std::make_unique<HeadlessBackend>(1);
    HeadlessBackend* backend = owned.get();
    PlatformUseBackend(std::move(owned));
    // Keys rolling over every few frames, for ever (the script repeats itself over a long clock).
    std::string text;
    for (int frame = 0; frame < 100000; frame += 8) {
        text += std::to_string(frame) + "-" + std::to_string(frame + 4) + " Right Enter\n";
        text += std::to_string(frame + 4) + "-" + std::to_string(frame + 8) + " Left Up\n";
    }
    std::string error;
    backend->SetInputScript(*InputScript::Parse(text, error));
    for (auto _ : state) {
        PumpMessages();
        ReadLikeAFrameOfPlay();
        PresentFrame();
    }
    PlatformUseBackend(nullptr);
    Game.Reset();
}

// The same frame with nothing read: what the frame costs without input.
void HeadlessEmptyFrame(benchmark::State& state)
{
    PlatformUseBackend(std::make_unique<HeadlessBackend>(1));
    for (auto _ : state) {
        PumpMessages();
        PresentFrame();
    }
    PlatformUseBackend(nullptr);
}

void SdlReaderFrameInput(benchmark::State& state)
{
    InputReader reader;
    SDL_Event event{};
    event.key.keysym.scancode = SDL_SCANCODE_RIGHT;
    bool down = false;
    for (auto _ : state) {
        reader.StartEvents();
        down = !down;
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        reader.HandleEvent(event);
        reader.EndEvents();
        reader.BindPadButtonToKey(Pad1, PadConfirm, KeyEnter);
        int x = 0, y = 0;
        benchmark::DoNotOptimize(reader.PadButtons(InputKeyboardAndPad1));
        reader.PadStick(InputKeyboardAndPad1, &x, &y);
        benchmark::DoNotOptimize(x + y);
        for (const int key : {KeyRight, KeyLeft, KeyUp, KeyDown, KeyBackspace, KeyEscape})
            benchmark::DoNotOptimize(reader.KeyIsDown(key));
    }
}

}  // namespace

BENCHMARK(HeadlessEmptyFrame);
BENCHMARK(HeadlessFrameInput);
BENCHMARK(SdlReaderFrameInput);
BENCHMARK_MAIN();
