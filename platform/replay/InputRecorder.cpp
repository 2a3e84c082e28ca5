#include "platform/replay/InputRecorder.h"

#include <utility>

namespace {

// The keys an input script can name.
constexpr int scriptKeys[] = {
    KeyLeft, KeyRight, KeyUp, KeyDown, KeyNum2, KeyNum4, KeyNum6, KeyNum8,
    KeyEnter, KeyEscape, KeyBackspace, KeyC, KeySpace,
};
constexpr int padConfirmButton = 2;   // button 3, index 2

}  // namespace

InputRecorder::InputRecorder(std::unique_ptr<PlatformBackend> inner) : ForwardingBackend(std::move(inner)) {}

InputRecorder::~InputRecorder()
{
    const std::lock_guard lock(mutex);
    RecordClose();
    writer.Finish();
}

bool InputRecorder::Open(const std::string& path, const RecordHeader& header, std::string& error)
{
    const std::lock_guard lock(mutex);
    return writer.Open(path, header, error);
}

void InputRecorder::KeepInMemory(const RecordHeader& header)
{
    const std::lock_guard lock(mutex);
    keptHeader = header;
    kept.rules.clear();
}

std::optional<std::string> InputRecorder::KeptText() const
{
    const std::lock_guard lock(mutex);
    if (!keptHeader) return std::nullopt;
    return keptHeader->ToText() + kept.ToText();
}

std::int64_t InputRecorder::FrameClock() const
{
    const std::lock_guard lock(mutex);
    return clock;
}

std::int64_t InputRecorder::LoadingFrames() const
{
    const std::lock_guard lock(mutex);
    return loadingFrames;
}

std::string InputRecorder::Failure() const
{
    const std::lock_guard lock(mutex);
    return writer.Failure();
}

// A close where the game stopped pumping messages. After the game's own end it
// changes nothing in a replay (the loop ends on that frame either way); after a
// termination signal it is the close that ended the run.
void InputRecorder::RecordClose()
{
    if (closeRecorded) return;
    closeRecorded = true;
    held.closeRequested = true;
    writer.AddFrame(clock, held);
    writer.Write();
}

InputState InputRecorder::ReadDevices(PlatformBackend& devices)
{
    InputState state;
    for (const int key : scriptKeys)
        if (devices.KeyIsDown(key) == 1) state.keys.set(key);
    // Pad 1 alone: the keyboard's share (arrows, Enter) is in the keys above.
    // Start confirms as button 3 does, and Back asks to quit as Esc does: the
    // script has no tokens of their own for them.
    const int padBits = devices.PadButtons(Pad1);
    if (padBits & (PadConfirm | PadStart)) state.padButtons.set(padConfirmButton);
    if (padBits & PadBack) state.keys.set(KeyEscape);
    devices.PadStick(Pad1, &state.stickX, &state.stickY);
    state.mouseDown = devices.AnyInputDown(InputMouse) != 0;
    // A key or pad button the script has no token for still counts as "any input".
    const int everything = InputKeys | InputPads | InputMouse;
    if (devices.AnyInputDown(everything) != 0 && !state.AnyDown(everything)) state.keys.set(KeySpace);
    return state;
}

int InputRecorder::Init()
{
    const int result = inner->Init();
    const std::lock_guard lock(mutex);
    mainThread = std::this_thread::get_id();
    return result;
}

void InputRecorder::End()
{
    {
        const std::lock_guard lock(mutex);
        RecordClose();
        writer.Finish();
    }
    inner->End();
}

int InputRecorder::PumpMessages()
{
    const int closed = inner->PumpMessages();
    InputState now = ReadDevices(*inner);
    const std::lock_guard lock(mutex);
    held = now;
    // The loop ends here, before this frame is presented: it is recorded now.
    if (closed != 0) RecordClose();
    return closed;
}

void InputRecorder::PresentFrame()
{
    inner->PresentFrame();
    const std::lock_guard lock(mutex);
    if (std::this_thread::get_id() != mainThread) ++loadingFrames;
    writer.AddFrame(clock, held);
    if (keptHeader) {
        kept.Append(clock, held);
        if (kept.rules.size() > maxKeptRules) {
            keptHeader.reset();
            kept.rules.clear();
        }
    }
    ++clock;
}

// What the player held now reads as nothing until let go: so does the record,
// for the rest of the frame.
void InputRecorder::ForgetHeldInput()
{
    inner->ForgetHeldInput();
    InputState now = ReadDevices(*inner);
    const std::lock_guard lock(mutex);
    held = now;
}

void InputRecorder::ThreadWait(ThreadHandle thread)
{
    inner->ThreadWait(thread);
    const std::lock_guard lock(mutex);
    writer.SetLoadingFrames(loadingFrames);
    writer.Write();
    if (keptHeader) keptHeader->loadingFrames = loadingFrames;
}
