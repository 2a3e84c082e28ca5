/*
 * Answers the game's key, pad and any-input queries from a recorded script, while window, drawing
 * and thread calls go on to the inner backend. PresentFrame advances the frame clock, FrameRead
 * turns that clock into a record frame, and Held looks up the input there. The mutex guards the
 * counters because started threads present frames too; calls to the inner backend are made without
 * holding it.
 */
#include "platform/replay/InputReplayer.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int noticeTextSize = 28;
constexpr int noticeX = 40;
constexpr int noticeY = 660;
const char* const noticeText = "The record has ended.";

}  // namespace

InputReplayer::InputReplayer(std::unique_ptr<PlatformBackend> inner, InputScript record,
                             std::optional<std::int64_t> recordedLoading)
    : ForwardingBackend(std::move(inner)), record(std::move(record)), recordedLoading(recordedLoading)
{
    for (const InputScript::Rule& rule : this->record.rules) lastRecordFrame = std::max(lastRecordFrame, rule.to);
}

std::int64_t InputReplayer::RecordFrame() const
{
    const std::lock_guard lock(mutex);
    return FrameRead();
}

// With 203 recorded loading frames and 150 in this run, clock 150 reads record frame 150 - 150 +
// 203 = 203. Without a recorded length the clock is used as it is.
std::int64_t InputReplayer::FrameRead() const
{
    if (!loadingOver || !recordedLoading) return clock;
    return clock - loadingFrames + *recordedLoading;
}

bool InputReplayer::RanOut() const
{
    const std::lock_guard lock(mutex);
    return noticeShown >= endNoticeFrames;
}

bool InputReplayer::EndedByPlayer() const
{
    const std::lock_guard lock(mutex);
    return endedByPlayer;
}

InputState InputReplayer::Held() const
{
    return record.At(FrameRead());
}

// Samples before returning, so the PadBits or Stick call made on the result uses axes that already
// include this frame's direction keys.
InputState InputReplayer::SampledHeld()
{
    const InputState held = Held();
    keyAxes.Sample(held.DirectionKeys());
    return held;
}

int InputReplayer::Init()
{
    const int result = inner->Init();
    const std::lock_guard lock(mutex);
    mainThread = std::this_thread::get_id();
    return result;
}

int InputReplayer::PumpMessages()
{
    // The window's own events still go through, so it stays responsive.
    const bool playerEnds = inner->PumpMessages() != 0 || inner->KeyIsDown(KeyEscape) == 1 ||
                            (inner->PadButtons(Pad1) & PadBack) != 0;
    const std::lock_guard lock(mutex);
    // A close held by the record also ends the replay, but leaves this flag false.
    if (playerEnds) endedByPlayer = true;
    return playerEnds || Held().closeRequested || noticeShown >= endNoticeFrames ? 1 : 0;
}

void InputReplayer::PresentFrame()
{
    // Must come before the lock below, since DrawEndNotice takes the same non-recursive mutex.
    if (std::this_thread::get_id() == mainThread) DrawEndNotice();
    inner->PresentFrame();
    const std::lock_guard lock(mutex);
    if (std::this_thread::get_id() != mainThread) ++loadingFrames;
    ++clock;
}

void InputReplayer::ThreadWait(ThreadHandle thread)
{
    // Waits before locking: the loading thread takes the same mutex in PresentFrame, so holding it
    // here could block both forever.
    inner->ThreadWait(thread);
    const std::lock_guard lock(mutex);
    loadingOver = true;
}

void InputReplayer::SetTextSize(int pixels)
{
    inner->SetTextSize(pixels);
    const std::lock_guard lock(mutex);
    gameTextSize = pixels;
}

// Over the game's frame, once the record has nothing more to say.
void InputReplayer::DrawEndNotice()
{
    int restoreSize = 0;
    {
        const std::lock_guard lock(mutex);
        // With a last record frame of 1000 the notice starts at frame 1241; each draw counts
        // towards the endNoticeFrames that PumpMessages and RanOut test.
        if (!loadingOver || FrameRead() <= lastRecordFrame + graceFrames) return;
        ++noticeShown;
        restoreSize = gameTextSize;
    }
    // Goes to inner directly, so this class's SetTextSize does not overwrite gameTextSize.
    inner->SetTextSize(noticeTextSize);
    inner->DrawTextLine(noticeX, noticeY, noticeText, Colour{255, 255, 255}, Colour{0, 0, 0});
    inner->SetTextSize(restoreSize);
}

int InputReplayer::KeyIsDown(int key)
{
    const std::lock_guard lock(mutex);
    return key >= 0 && key < static_cast<int>(InputState{}.keys.size()) && Held().keys[key] ? 1 : 0;
}

int InputReplayer::PadButtons(int input)
{
    const std::lock_guard lock(mutex);
    return input == InputKeyboardAndPad1 ? SampledHeld().PadBits(keyAxes, confirmKey) : 0;
}

void InputReplayer::PadStick(int input, int* x, int* y)
{
    const std::lock_guard lock(mutex);
    *x = 0;
    *y = 0;
    if (input == InputKeyboardAndPad1) SampledHeld().Stick(keyAxes, x, y);
}

void InputReplayer::BindPadButtonToKey(int pad, int bit, int key)
{
    inner->BindPadButtonToKey(pad, bit, key);
    const std::lock_guard lock(mutex);
    if (pad == Pad1 && bit == PadConfirm) confirmKey = key;
}

int InputReplayer::AnyInputDown(int flags)
{
    const std::lock_guard lock(mutex);
    return Held().AnyDown(flags) ? 1 : 0;
}
