/*
 * Stands in for a window, GPU, sound card and input devices: drawing calls are recorded, sounds
 * run on a frame counter and input comes from a held state or a script. Calls fill the current
 * record until PresentFrame makes it the last one and advances the clock. Loads only probe files
 * for sizes, frames or lengths and hand out handles. One mutex guards the shared state, and
 * private helpers expect it to be held. Started threads run in turns: they go on only while the
 * main thread sits in a load or a wait, which keeps runs repeatable.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/headless/MediaProbe.h"
#include "platform/LoadReport.h"

#include <algorithm>
#include <filesystem>

namespace {

// Pad 1 read alone: the state without the keyboard's keys.
InputState PadOnly(InputState state)
{
    state.keys.reset();
    return state;
}

// Handles of each kind live in their own range, so a handle of one kind given
// to an operation of another is simply unknown there.
constexpr int imageBase = 0x10000;
// A handle is its base plus an index: 0x20003 is the fourth model. Looked up as an image it gives
// index 65539, beyond the end of any list that is not that long.
constexpr int modelBase = 0x20000;
constexpr int soundBase = 0x30000;

int Clamp255(int value)
{
    return std::clamp(value, 0, 255);
}

std::string FileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

}  // namespace

// ---------------------------------------------------------------- frame record

int FrameRecord::DrawCount() const
{
    // Counts the kinds recorded through RecordDraw; state changes and clears do not count. A new
    // drawing kind has to be added to this switch as well.
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const RecordedCall& call) {
        switch (call.kind) {
        case CallKind::BlitStretched:
        case CallKind::BlitRotated:
        case CallKind::BlitBillboard:
        case CallKind::DrawTextLine:
        case CallKind::ModelDraw:
            return true;
        default:
            return false;
        }
    }));
}

std::vector<RecordedCall> FrameRecord::Calls(CallKind kind) const
{
    std::vector<RecordedCall> found;
    for (const RecordedCall& call : calls)
        if (call.kind == kind) found.push_back(call);
    return found;
}

// ---------------------------------------------------------------- life

HeadlessBackend::HeadlessBackend(std::uint64_t seed)
    : mainThread(std::this_thread::get_id())
{
    PlatformSeedRandom(seed);
}

HeadlessBackend::~HeadlessBackend()
{
    {
        // A thread nobody waited for gets its turns, so it can end.
        std::lock_guard lock(mutex);
        // With this set, the turn waits let a thread through without credits. The lock is given up
        // before the joins, because the threads need it to finish.
        mainWaiting = true;
        presentTurn.notify_all();
    }
    for (auto& [handle, thread] : threads)
        if (thread.joinable()) thread.join();
}

// ---------------------------------------------------------------- for tests

void HeadlessBackend::SetInput(const InputState& input)
{
    std::lock_guard lock(mutex);
    // Input prefers a script to the held state, so the script has to go for this input to be seen.
    script.reset();
    heldInput = input;
}

void HeadlessBackend::SetInputScript(InputScript next)
{
    std::lock_guard lock(mutex);
    script = std::move(next);
}

InputState HeadlessBackend::CurrentInput() const
{
    std::lock_guard lock(mutex);
    return Input();
}

// Takes no lock itself: callers already hold the mutex, and locking it twice on one thread is not
// allowed.
InputState HeadlessBackend::Input() const
{
    // A script is read at the current frame number, so its input can change only when the clock
    // moves.
    return script ? script->At(clock.load()) : heldInput;
}

InputState HeadlessBackend::SampledInput()
{
    // Sampled whenever the stick or the pad is read: the input stays the same
    // through a frame, and sampling the same keys again changes nothing.
    InputState input = Input();
    keyAxes.Sample(input.DirectionKeys());
    return input;
}

std::int64_t HeadlessBackend::StartedThreadFrames() const
{
    std::lock_guard lock(mutex);
    return startedThreadFrames;
}

std::int64_t HeadlessBackend::FrameClock() const
{
    return clock.load();
}

// The reference names the record being filled, not one particular frame: after the next present it
// shows the new frame's calls. Copy it to compare frames.
const FrameRecord& HeadlessBackend::CurrentFrame() const
{
    return current;
}

const FrameRecord& HeadlessBackend::LastFrame() const
{
    return last;
}

bool HeadlessBackend::SoundPlaying(int sound) const
{
    std::lock_guard lock(mutex);
    const int index = sound - soundBase;
    // Unknown handles count as silent; the range check covers handles below the base as well as
    // those past the end.
    if (index < 0 || index >= static_cast<int>(sounds.size())) return false;
    return SoundBusy(sounds[index]);
}

std::optional<SoundInfo> HeadlessBackend::Sound(int sound) const
{
    std::lock_guard lock(mutex);
    const int index = sound - soundBase;
    if (index < 0 || index >= static_cast<int>(sounds.size())) return std::nullopt;
    return sounds[index].info;
}

PlayerVolumes HeadlessBackend::CurrentPlayerVolumes() const
{
    std::lock_guard lock(mutex);
    return playerVolumes;
}

std::optional<int> HeadlessBackend::HeardLevel(int sound) const
{
    std::lock_guard lock(mutex);
    const int index = sound - soundBase;
    if (index < 0 || index >= static_cast<int>(sounds.size())) return std::nullopt;
    const SoundInfo& info = sounds[index].info;
    // The level after the player's own volume settings; whether a sound is streamed decides if it
    // falls under music or effects.
    return PlayerMixerLevel(info.volume, playerVolumes, info.streamed ? SoundKind::Music : SoundKind::Effect);
}

std::optional<int> HeadlessBackend::ImageSize(int image, int* height) const
{
    std::lock_guard lock(mutex);
    const ImageSlot* slot = FindImage(image);
    if (!slot) return std::nullopt;
    // The height is optional and is written only for a known image.
    if (height) *height = slot->height;
    return slot->width;
}

int HeadlessBackend::ModelFrameCount(int model) const
{
    std::lock_guard lock(mutex);
    const int index = model - modelBase;
    if (index < 0 || index >= static_cast<int>(models.size())) return 0;
    return models[index].frames;
}

ModelBlend HeadlessBackend::ModelFrameBlendOf(int model, int frame) const
{
    std::lock_guard lock(mutex);
    const int index = model - modelBase;
    if (index < 0 || index >= static_cast<int>(models.size())) return ModelBlend::None;
    const ModelSlot& slot = models[index];
    // An unknown model or frame reads the same as a frame that was never given a blend.
    if (frame < 0 || frame >= static_cast<int>(slot.frameBlends.size())) return ModelBlend::None;
    return slot.frameBlends[frame];
}

std::vector<std::string> HeadlessBackend::SetupLog() const
{
    std::lock_guard lock(mutex);
    return setupLog;
}

void HeadlessBackend::FailThreadStarts(int count)
{
    std::lock_guard lock(mutex);
    // The next count calls of ThreadStart return 0 without starting anything, so callers' failure
    // paths can be exercised.
    failThreadStarts = count;
}

// ---------------------------------------------------------------- set-up

void HeadlessBackend::SetWindowedMode(int windowed)
{
    std::lock_guard lock(mutex);
    setupLog.push_back("SetWindowedMode(" + std::to_string(windowed) + ")");
}

void HeadlessBackend::SetScreenMode(int width, int height, int colourBits, int refreshRate)
{
    std::lock_guard lock(mutex);
    setupLog.push_back("SetScreenMode(" + std::to_string(width) + "," + std::to_string(height) + "," +
                       std::to_string(colourBits) + "," + std::to_string(refreshRate) + ")");
}

void HeadlessBackend::EnableThreadSafeGraphics(int enable)
{
    std::lock_guard lock(mutex);
    setupLog.push_back("EnableThreadSafeGraphics(" + std::to_string(enable) + ")");
}

int HeadlessBackend::Init()
{
    std::lock_guard lock(mutex);
    // Init may run on another thread than the constructor did; the turn-taking below depends on
    // knowing which one is the main thread.
    mainThread = std::this_thread::get_id();
    setupLog.push_back("PlatformInit");
    return 0;
}

void HeadlessBackend::End()
{
    std::lock_guard lock(mutex);
    setupLog.push_back("PlatformEnd");
    // Handles restart from their bases after this, so an old handle can come to name something
    // loaded later.
    images.clear();
    models.clear();
    sounds.clear();
}

void HeadlessBackend::SetWindowTitle(const std::string& title)
{
    std::lock_guard lock(mutex);
    setupLog.push_back("SetWindowTitle(" + title + ")");
}

void HeadlessBackend::SetWindowIcon(int resource)
{
    std::lock_guard lock(mutex);
    setupLog.push_back("SetWindowIcon(" + std::to_string(resource) + ")");
}

void HeadlessBackend::SetLighting(int enable)
{
    std::lock_guard lock(mutex);
    setupLog.push_back("SetLighting(" + std::to_string(enable) + ")");
}

void HeadlessBackend::SetDepthTest(int enable)
{
    std::lock_guard lock(mutex);
    setupLog.push_back("SetDepthTest(" + std::to_string(enable) + ")");
}

void HeadlessBackend::SetDepthWrite(int enable)
{
    std::lock_guard lock(mutex);
    setupLog.push_back("SetDepthWrite(" + std::to_string(enable) + ")");
}

void HeadlessBackend::SetLightDirection(Vec3 direction)
{
    std::lock_guard lock(mutex);
    // std::to_string writes six decimals, so 0.5 is logged as 0.500000.
    setupLog.push_back("SetLightDirection(" + std::to_string(direction.x) + "," +
                       std::to_string(direction.y) + "," + std::to_string(direction.z) + ")");
}

void HeadlessBackend::SetDrawTargetBack()
{
    std::lock_guard lock(mutex);
    setupLog.push_back("SetDrawTargetBack");
}

// ---------------------------------------------------------------- frame

int HeadlessBackend::PumpMessages()
{
    std::lock_guard lock(mutex);
    // The request is remembered, so a close seen for just one frame still makes later pumps return
    // 1.
    if (SampledInput().closeRequested) closeSeen = true;
    // Each pump replaces the presses with the next queued batch: with A and B queued, the first
    // pump gives A, the second B and the third none.
    pumpedPresses = {};
    if (!queuedPresses.empty()) {
        pumpedPresses = queuedPresses.front();
        queuedPresses.pop_front();
    }
    return closeSeen ? 1 : 0;
}

void HeadlessBackend::QueuePlayerPresses(std::vector<PlayerPresses> presses)
{
    std::lock_guard lock(mutex);
    // Replaces whatever was still queued rather than adding to it.
    queuedPresses.assign(presses.begin(), presses.end());
}

PlayerPresses HeadlessBackend::ReadPlayerPresses()
{
    std::lock_guard lock(mutex);
    return pumpedPresses;
}

void HeadlessBackend::ClearDrawTarget()
{
    std::lock_guard lock(mutex);
    Record(CallKind::ClearDrawTarget);
}

void HeadlessBackend::PresentFrame()
{
    // A unique_lock, because the waits below have to release the mutex while this thread sleeps.
    std::unique_lock lock(mutex);
    const bool started = std::this_thread::get_id() != mainThread;
    if (started) {
        // A started thread shows a frame only on a frame the main thread has
        // paid for with a load, or while the main thread waits for it.
        presentTurn.wait(lock, [this] { return presentCredits > 0 || mainWaiting; });
        // Let through by mainWaiting alone there may be no credit left, and the count must not
        // drop below zero.
        if (presentCredits > 0) --presentCredits;
        ++startedThreadFrames;
        // The main thread may be sleeping in AfterLoad until the credits reach 0.
        presentTurn.notify_all();
    }
    // Swap rather than move, so both records keep their storage from frame to frame.
    std::swap(last, current);
    // Clearing keeps the vector's capacity, so after the swap the older record's storage is filled
    // again.
    current.calls.clear();
    current.soundsStarted.clear();
    // The clock moves before the input is read again, so a script is asked about the new frame;
    // sounds whose endFrame is reached fall silent here too.
    clock.fetch_add(1);
    // A click on the close box waits for the next PumpMessages, as a window's would.
    if (Input().closeRequested) closeSeen = true;
    // It also goes on only on its next turn, so what it reads between frames
    // (the main thread's flags) is read while the main thread is parked in a
    // load or a wait, never while it runs on.
    if (started) presentTurn.wait(lock, [this] { return presentCredits > 0 || mainWaiting; });
}

// Closes the current record like PresentFrame, but leaves the clock alone and neither waits for a
// turn nor uses a credit. Scripts and sounds therefore do not advance.
void HeadlessBackend::PresentAsideFrame()
{
    std::unique_lock lock(mutex);
    std::swap(last, current);
    current.calls.clear();
    current.soundsStarted.clear();
    if (Input().closeRequested) closeSeen = true;
}

// ---------------------------------------------------------------- recording

RecordedCall& HeadlessBackend::Record(CallKind kind)
{
    // The reference holds only until the next call is recorded, since the vector may then move its
    // storage; callers fill it in at once under the lock.
    RecordedCall& call = current.calls.emplace_back();
    call.kind = kind;
    return call;
}

RecordedCall& HeadlessBackend::RecordDraw(CallKind kind)
{
    RecordedCall& call = Record(kind);
    call.activeBlend = blendMode;
    // Without a blend mode the value has no effect, so 255 is noted instead of a leftover from an
    // earlier SetBlend.
    call.activeBlendValue = blendMode == BlendMode::None ? 255 : blendValue;
    return call;
}

// ---------------------------------------------------------------- camera

void HeadlessBackend::CameraPlace(Vec3 position, float vertical, float horizontal, float twist)
{
    std::lock_guard lock(mutex);
    RecordedCall& call = Record(CallKind::CameraPlace);
    call.vector = position;
    call.vertical = vertical;
    call.horizontal = horizontal;
    call.twist = twist;
}

void HeadlessBackend::CameraClip(float nearDistance, float farDistance)
{
    std::lock_guard lock(mutex);
    RecordedCall& call = Record(CallKind::CameraClip);
    call.value = nearDistance;
    call.value2 = farDistance;
}

// ---------------------------------------------------------------- 2D

const HeadlessBackend::ImageSlot* HeadlessBackend::FindImage(int handle) const
{
    const int index = handle - imageBase;
    // The pointer goes into a vector, so it must not be kept across a load.
    if (index < 0 || index >= static_cast<int>(images.size())) return nullptr;
    return &images[index];
}

int HeadlessBackend::LoadImageFile(const std::string& path)
{
    // The file is probed before the lock is taken, so other threads are not held up by disk reads.
    const Probed<PictureSize> probed = ProbePicture(path);
    if (!probed.value) ReportLoadFailure(path, probed.failure);
    const std::optional<PictureSize>& size = probed.value;
    std::unique_lock lock(mutex);
    int handle = -1;
    if (size) {
        images.push_back({size->width, size->height});
        // The new image is the last entry, so the first one loaded gets 0x10000.
        handle = imageBase + static_cast<int>(images.size()) - 1;
    }
    // Runs for failed loads too, so a missing file gives a started thread the same frames as a
    // good one.
    AfterLoad(lock);
    return handle;
}

int HeadlessBackend::LoadImageGrid(const std::string& path, int cellCount, int cellsAcross,
                                   int cellsDown, int cellWidth, int cellHeight, int* handles)
{
    const Probed<PictureSize> probed = ProbePicture(path);
    if (!probed.value) ReportLoadFailure(path, probed.failure);
    const std::optional<PictureSize>& size = probed.value;
    std::unique_lock lock(mutex);
    // The whole grid has to lie inside the picture: 5 by 2 cells of 32 by 32 need at least 160 by
    // 64. The long long products keep large cell sizes from overflowing.
    const bool fits = size && cellCount > 0 && cellsAcross > 0 && cellsDown > 0 && cellWidth > 0 &&
                      cellHeight > 0 && cellCount <= cellsAcross * cellsDown &&
                      static_cast<long long>(cellsAcross) * cellWidth <= size->width &&
                      static_cast<long long>(cellsDown) * cellHeight <= size->height;
    // Either all cells get a handle or all get -1. The caller's array needs room for cellCount
    // entries; a count of zero or less writes nothing and returns -1.
    for (int i = 0; i < cellCount; ++i) {
        if (fits) {
            images.push_back({cellWidth, cellHeight});
            handles[i] = imageBase + static_cast<int>(images.size()) - 1;
        } else {
            handles[i] = -1;
        }
    }
    AfterLoad(lock);
    return fits ? 0 : -1;
}

void HeadlessBackend::SetBlend(BlendMode mode, int value)
{
    std::lock_guard lock(mutex);
    RecordedCall& call = Record(CallKind::SetBlend);
    call.blendMode = mode;
    // The call keeps the value as given, while the state used by later draws is clamped: 300 is
    // recorded as 300, but the next blended draw shows 255.
    call.blendValue = value;
    blendMode = mode;
    blendValue = Clamp255(value);
}

void HeadlessBackend::BlitStretched(int x1, int y1, int x2, int y2, int image, bool transparent)
{
    std::lock_guard lock(mutex);
    // A draw with an unknown handle leaves no record, so it is missing from the frame's draw count
    // too.
    if (!FindImage(image)) return;
    RecordedCall& call = RecordDraw(CallKind::BlitStretched);
    call.handle = image;
    call.x1 = x1;
    call.y1 = y1;
    call.x2 = x2;
    call.y2 = y2;
    call.transparent = transparent;
}

void HeadlessBackend::BlitRotated(int x, int y, double scale, double angle, int image,
                                  bool transparent, bool flip)
{
    std::lock_guard lock(mutex);
    if (!FindImage(image)) return;
    RecordedCall& call = RecordDraw(CallKind::BlitRotated);
    call.handle = image;
    call.x1 = x;
    call.y1 = y;
    call.scale = scale;
    call.angle = angle;
    call.transparent = transparent;
    call.flip = flip;
}

void HeadlessBackend::BlitBillboard(Vec3 centre, float anchorX, float anchorY, float width,
                                    float angle, int image, bool transparent, bool flip)
{
    std::lock_guard lock(mutex);
    if (!FindImage(image)) return;
    RecordedCall& call = RecordDraw(CallKind::BlitBillboard);
    call.handle = image;
    call.vector = centre;
    call.anchorX = anchorX;
    call.anchorY = anchorY;
    call.width = width;
    call.billboardAngle = angle;
    call.transparent = transparent;
    call.flip = flip;
}

// ---------------------------------------------------------------- text

void HeadlessBackend::SetTextSize(int pixels)
{
    std::lock_guard lock(mutex);
    Record(CallKind::SetTextSize).number = pixels;
    // Kept beyond the frame: each later text line carries the size in force when it was drawn.
    textSize = pixels;
}

void HeadlessBackend::DrawTextLine(int x, int y, const std::string& utf8Text, Colour colour,
                                   std::optional<Colour> edge)
{
    std::lock_guard lock(mutex);
    RecordedCall& call = RecordDraw(CallKind::DrawTextLine);
    call.x1 = x;
    call.y1 = y;
    call.text = utf8Text;
    call.colour = colour;
    call.edge = edge;
    call.textSize = textSize;
}

// ---------------------------------------------------------------- models

HeadlessBackend::ModelSlot* HeadlessBackend::FindModel(int handle)
{
    // Same scheme as FindImage: subtract the base, check the range, and give null for handles of
    // other kinds.
    const int index = handle - modelBase;
    if (index < 0 || index >= static_cast<int>(models.size())) return nullptr;
    return &models[index];
}

int HeadlessBackend::LoadModelFile(const std::string& path)
{
    const Probed<int> probed = ProbeModel(path);
    if (!probed.value) ReportLoadFailure(path, probed.failure);
    const std::optional<int>& frames = probed.value;
    std::unique_lock lock(mutex);
    int handle = -1;
    if (frames) {
        ModelSlot slot;
        slot.frames = *frames;
        // One blend per frame; ModelFrameBlend checks its index against frames and relies on the
        // two having the same length.
        slot.frameBlends.assign(*frames, ModelBlend::None);
        models.push_back(slot);
        handle = modelBase + static_cast<int>(models.size()) - 1;
    }
    AfterLoad(lock);
    return handle;
}

void HeadlessBackend::SetModelVector(int model, Vec3 ModelSlot::*field, CallKind kind, Vec3 value)
{
    std::lock_guard lock(mutex);
    ModelSlot* slot = FindModel(model);
    if (!slot) return;
    // The member pointer picks which of the slot's vectors to set, so position, rotation and scale
    // share one path. The slot keeps the value for later draws, and the record notes the change
    // itself.
    slot->*field = value;
    RecordedCall& call = Record(kind);
    call.handle = model;
    call.vector = value;
}

void HeadlessBackend::ModelPosition(int model, Vec3 position)
{
    SetModelVector(model, &ModelSlot::position, CallKind::ModelPosition, position);
}

void HeadlessBackend::ModelRotation(int model, Vec3 rotation)
{
    SetModelVector(model, &ModelSlot::rotation, CallKind::ModelRotation, rotation);
}

void HeadlessBackend::ModelScale(int model, Vec3 scale)
{
    SetModelVector(model, &ModelSlot::scale, CallKind::ModelScale, scale);
}

void HeadlessBackend::ModelOpacity(int model, float opacity)
{
    std::lock_guard lock(mutex);
    ModelSlot* slot = FindModel(model);
    if (!slot) return;
    slot->opacity = std::clamp(opacity, 0.0f, 1.0f);
    RecordedCall& call = Record(CallKind::ModelOpacity);
    call.handle = model;
    // The record shows the opacity as passed, the slot the clamped one: 1.5 is recorded as 1.5 and
    // drawn as 1.0.
    call.value = opacity;
}

void HeadlessBackend::ModelFrameBlend(int model, int frame, ModelBlend mode)
{
    std::lock_guard lock(mutex);
    ModelSlot* slot = FindModel(model);
    // A frame out of range is ignored without a record, like an unknown model.
    if (!slot || frame < 0 || frame >= slot->frames) return;
    slot->frameBlends[frame] = mode;
    RecordedCall& call = Record(CallKind::ModelFrameBlend);
    call.handle = model;
    call.number = frame;
    call.modelBlend = mode;
}

void HeadlessBackend::ModelAnimTime(int model, int animation, float time)
{
    std::lock_guard lock(mutex);
    // The time goes into the record only; the slot does not keep it, so ModelDraw does not repeat
    // it.
    if (!FindModel(model)) return;
    RecordedCall& call = Record(CallKind::ModelAnimTime);
    call.handle = model;
    call.number = animation;
    call.value = time;
}

void HeadlessBackend::ModelDraw(int model)
{
    std::lock_guard lock(mutex);
    const ModelSlot* slot = FindModel(model);
    if (!slot) return;
    RecordedCall& call = RecordDraw(CallKind::ModelDraw);
    call.handle = model;
    // The transform is copied into the draw, so moving the model afterwards and drawing it again
    // gives two records with their own places.
    call.modelPosition = slot->position;
    call.modelRotation = slot->rotation;
    call.modelScale = slot->scale;
    call.modelOpacity = slot->opacity;
}

// ---------------------------------------------------------------- input

int HeadlessBackend::KeyIsDown(int key)
{
    std::lock_guard lock(mutex);
    // Guards the index into the key set; codes outside 0 to 255 count as not pressed.
    if (key < 0 || key >= 256) return 0;
    return Input().keys[key] ? 1 : 0;
}

int HeadlessBackend::PadButtons(int input)
{
    std::lock_guard lock(mutex);
    // The combined device samples the key axes first, so held direction keys and the key bound to
    // confirm count as pad input.
    if (input == InputKeyboardAndPad1) return SampledInput().PadBits(keyAxes, confirmKey);
    // Pad 1 alone is read with the keys cleared and a fresh KeyAxes, so nothing held on the
    // keyboard shows and the shared axes stay untouched. Other devices give 0.
    return input == Pad1 ? PadOnly(Input()).PadBits(KeyAxes(), -1) : 0;
}

void HeadlessBackend::PadStick(int input, int* x, int* y)
{
    std::lock_guard lock(mutex);
    *x = 0;
    *y = 0;
    // Both outputs were zeroed above, so a device that is neither of these two reads as a centred
    // stick.
    if (input == InputKeyboardAndPad1) SampledInput().Stick(keyAxes, x, y);
    if (input == Pad1) PadOnly(Input()).Stick(KeyAxes(), x, y);
}

void HeadlessBackend::BindPadButtonToKey(int pad, int bit, int key)
{
    std::lock_guard lock(mutex);
    // Only the confirm button of pad 1 can be bound; other requests are ignored.
    if (pad == Pad1 && bit == PadConfirm) confirmKey = key;
}

int HeadlessBackend::AnyInputDown(int flags)
{
    std::lock_guard lock(mutex);
    return Input().AnyDown(flags) ? 1 : 0;
}

// ---------------------------------------------------------------- sound

HeadlessBackend::SoundSlot* HeadlessBackend::FindSound(int handle)
{
    const int index = handle - soundBase;
    if (index < 0 || index >= static_cast<int>(sounds.size())) return nullptr;
    return &sounds[index];
}

bool HeadlessBackend::SoundBusy(const SoundSlot& sound) const
{
    const std::int64_t now = clock.load();
    return std::any_of(sound.buffers.begin(), sound.buffers.end(), [now](const Buffer& buffer) {
        // A sound of 60 frames started at clock 100 ends at 160: it is busy at 159 and silent at
        // 160. A looped buffer stays busy until it is stopped or reused.
        return buffer.active && (buffer.looped || buffer.endFrame > now);
    });
}

int HeadlessBackend::LoadSoundFile(const std::string& path, int playBuffers)
{
    // Probed outside the lock, as with pictures.
    const Probed<SoundLength> probed = ProbeSound(path);
    if (!probed.value) ReportLoadFailure(path, probed.failure);
    const std::optional<SoundLength>& length = probed.value;
    std::unique_lock lock(mutex);
    int handle = -1;
    if (length) {
        SoundSlot slot;
        slot.info.path = path;
        slot.info.lengthFrames = length->frames;
        slot.info.streamed = length->streamed;
        // A streamed sound has one player: playing it again starts it over.
        slot.buffers.resize(length->streamed ? 1 : std::max(1, playBuffers));
        // The vector may move its storage here, so pointers from FindSound must not outlive a
        // load.
        sounds.push_back(slot);
        handle = soundBase + static_cast<int>(sounds.size()) - 1;
    }
    AfterLoad(lock);
    return handle;
}

void HeadlessBackend::SoundPlay(int sound, PlayMode mode, bool)
{
    std::lock_guard lock(mutex);
    SoundSlot* slot = FindSound(sound);
    if (!slot) return;
    // Streamed sounds play one at a time: this one stops any other.
    if (slot->info.streamed) {
        // This covers the sound's own buffer too, which is set active again just below.
        for (SoundSlot& other : sounds)
            if (other.info.streamed)
                for (Buffer& buffer : other.buffers) buffer.active = false;
    }
    // Each play takes the next buffer in turn, cutting off what it still played.
    Buffer& buffer = slot->buffers[slot->nextBuffer];
    // With three buffers the plays use 0, 1, 2 and then 0 again.
    slot->nextBuffer = (slot->nextBuffer + 1) % static_cast<int>(slot->buffers.size());
    buffer.active = true;
    buffer.looped = mode == PlayMode::Loop;
    // Worked out for looped plays as well, though SoundBusy ignores it for them.
    buffer.endFrame = clock.load() + slot->info.lengthFrames;
    ++slot->info.plays;
    // Tests see the bare file name, without its folder, in the frame during which the play was
    // requested.
    current.soundsStarted.push_back(FileName(slot->info.path));
}

void HeadlessBackend::SoundStop(int sound)
{
    std::lock_guard lock(mutex);
    SoundSlot* slot = FindSound(sound);
    if (!slot) return;
    // Stops all overlapping plays of the sound; the turn of the next buffer is left as it was.
    for (Buffer& buffer : slot->buffers) buffer.active = false;
}

int HeadlessBackend::SoundIsPlaying(int sound)
{
    std::lock_guard lock(mutex);
    const SoundSlot* slot = FindSound(sound);
    return slot && SoundBusy(*slot) ? 1 : 0;
}

void HeadlessBackend::SoundVolume(int volume, int sound)
{
    std::lock_guard lock(mutex);
    SoundSlot* slot = FindSound(sound);
    // Stored as given and used when HeardLevel works out the mixed level; sounds already playing
    // are affected as well.
    if (slot) slot->info.volume = volume;
}

void HeadlessBackend::SetPlayerVolumes(const PlayerVolumes& volumes)
{
    std::lock_guard lock(mutex);
    playerVolumes = volumes;
}

// ---------------------------------------------------------------- threads

void HeadlessBackend::AfterLoad(std::unique_lock<std::mutex>& lock)
{
    // A load on the main thread while a started thread runs lets that thread
    // show loadFrames frames, and returns once it has shown them.
    if (threadsRunning == 0 || std::this_thread::get_id() != mainThread) return;
    // Two ways to pay: without a total, each load adds loadFrames credits; with one, the first
    // load adds the whole total and later loads add nothing. A total of 10 thus gives 10 frames
    // however many loads follow.
    if (!framesForAllLoads) {
        presentCredits += loadFrames;
    } else if (!loadsPaid) {
        // A negative count would never equal 0, and the wait below would last until the started
        // threads had ended.
        presentCredits += std::max<std::int64_t>(0, *framesForAllLoads);
        loadsPaid = true;
    }
    presentTurn.notify_all();
    // Waiting releases the mutex so the started thread can present. It also ends when no thread
    // runs any more, as one may finish before using up its credits.
    presentTurn.wait(lock, [this] { return presentCredits == 0 || threadsRunning == 0; });
}

ThreadHandle HeadlessBackend::ThreadStart(ThreadProcedure procedure)
{
    std::lock_guard lock(mutex);
    // A refused start uses up one of the failures asked for and returns 0, a handle that is never
    // looked up as a thread here.
    if (failThreadStarts > 0) {
        --failThreadStarts;
        return 0;
    }
    const ThreadHandle handle = nextThread++;
    // Counted before the thread exists, so a load right after this call already waits for it.
    ++threadsRunning;
    // The new thread blocks on the mutex until this function returns, so its entry is in the map
    // before it gets any further.
    threads.emplace(handle, std::thread([this, procedure] {
        {
            // Its first frame, like every later one, waits for its turn.
            std::unique_lock turn(mutex);
            presentTurn.wait(turn, [this] { return presentCredits > 0 || mainWaiting; });
        }
        // Runs without the lock, since the procedure calls backend methods that take it
        // themselves.
        procedure();
        std::lock_guard end(mutex);
        --threadsRunning;
        // Unused credits are dropped, so they neither keep AfterLoad waiting nor pass to a thread
        // started later.
        presentCredits = 0;
        presentTurn.notify_all();
    }));
    return handle;
}

void HeadlessBackend::ThreadWait(ThreadHandle thread)
{
    std::thread* running = nullptr;
    {
        std::lock_guard lock(mutex);
        const auto found = threads.find(thread);
        // An unknown handle or a thread already joined returns at once, so waiting twice does no
        // harm.
        if (found == threads.end() || !found->second.joinable()) return;
        running = &found->second;
        // Lets the thread present freely from here on; without it the thread would wait for a turn
        // while this one waits for its end.
        mainWaiting = true;
        presentTurn.notify_all();
    }
    // Joined outside the lock, because the thread has to take the mutex to present and to finish.
    running->join();
    std::lock_guard lock(mutex);
    // Threads that run later have to be paid for with loads again.
    mainWaiting = false;
}

void HeadlessBackend::ThreadClose(ThreadHandle thread)
{
    std::lock_guard lock(mutex);
    const auto found = threads.find(thread);
    // A thread not yet joined keeps its entry: destroying a joinable std::thread ends the whole
    // program. The destructor joins those that are left.
    if (found == threads.end() || found->second.joinable()) return;
    threads.erase(found);
}
