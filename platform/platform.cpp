// Forwards every platform call to the chosen backend; with no backend every
// call does nothing and returns a neutral value. RandomInclusive and
// VectorLength are the same on every backend, so they live here.
#include "platform/PlatformBackend.h"
#include "platform/PlayerScreen.h"
#include "platform/ProcessEnvironment.h"

#include <atomic>
#include <filesystem>
#include <chrono>
#include <cmath>
#include <random>

namespace {

// The sole owner of the backend. Null means none is chosen, which is why the forwarding calls test
// it first.
std::unique_ptr<PlatformBackend> backend;
// Seeded with 1, so the draws repeat from run to run until PlatformSeedRandom or
// PlatformRestoreRandom changes the state.
std::mt19937_64 generator{1};
// Atomic, so that one thread may set the handler while another reports the loss.
std::atomic<SessionLostHandler> sessionLostHandler{nullptr};

}  // namespace

// ---------------------------------------------------------------- backend choice

void PlatformUseBackend(std::unique_ptr<PlatformBackend> next)
{
    // Destroys the backend held before, without calling its End here. Pointers from
    // PlatformCurrentBackend to the old one are then dangling.
    backend = std::move(next);
}

PlatformBackend* PlatformCurrentBackend()
{
    // Lent, not handed over: the caller must not delete it. Null when no backend is chosen.
    return backend.get();
}

std::unique_ptr<PlatformBackend> PlatformTakeBackend()
{
    // Leaves backend null, so later calls fall back to their neutral values. The move must be
    // written out because backend is not a local variable.
    return std::move(backend);
}

RandomPosition PlatformRandomPosition()
{
    return RandomPosition{generator};
}

void PlatformRestoreRandom(const RandomPosition& position)
{
    // Replaces the whole engine state rather than a seed, so the draws can go on from the middle
    // of a sequence.
    generator = position.generator;
}

void PlatformSeedRandom(std::uint64_t seed)
{
    generator.seed(seed);
}

std::uint64_t SeedFromClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    // The shift keeps two clocks that advance together from cancelling in the xor; the low 17 bits
    // come from the system clock alone. With now 5 and tick 1 the result is 131077. The casts come
    // first so that the shift drops high bits instead of overflowing a signed value. The generator
    // itself is not touched.
    return static_cast<std::uint64_t>(now) ^ (static_cast<std::uint64_t>(tick) << 17);
}

void PlatformSetPlayerVolumes(const PlayerVolumes& volumes)
{
    if (backend) backend->SetPlayerVolumes(volumes);
}

// ---------------------------------------------------------------- the player's side

void PlatformSetInputBindings(const InputBindings& bindings)
{
    if (backend) backend->SetInputBindings(bindings);
}

PlayerPresses PlatformPlayerPresses()
{
    // Without a backend the caller gets a value-initialised PlayerPresses.
    return backend ? backend->ReadPlayerPresses() : PlayerPresses{};
}

void PlatformForgetHeldInput()
{
    if (backend) backend->ForgetHeldInput();
}

void PlatformPresentAsideFrame()
{
    if (backend) backend->PresentAsideFrame();
}

bool PlatformHasFullScreenSwitch()
{
    return backend && backend->HasFullScreenSwitch();
}

void PlatformSetFullScreen(bool fullScreen)
{
    if (backend) backend->SetFullScreen(fullScreen);
}

bool PlatformIsFullScreen()
{
    return backend && backend->IsFullScreen();
}

// ---------------------------------------------------------------- session

void SetSessionLostHandler(SessionLostHandler handler)
{
    // Replaces the handler set before; null removes it.
    sessionLostHandler = handler;
}

void PlatformSessionLost()
{
    // The exchange takes the handler and empties the slot in one step, so two reports at the same
    // moment run it once. The slot is already empty when the handler runs, so it may install a new
    // one; without that, later reports do nothing.
    if (const SessionLostHandler handler = sessionLostHandler.exchange(nullptr)) handler();
}

// ---------------------------------------------------------------- maths

int RandomInclusive(int n)
{
    // Returns before drawing, so such a call does not advance the generator or shift the results
    // that follow.
    if (n <= 0) return 0;
    // A 32-bit draw scaled to 0..n: the same sequence for a seed on every machine.
    const std::uint64_t draw = generator() >> 32;
    // For n = 9 a draw of 2^31 gives (2^31 * 10) >> 32 = 5, and the largest draw gives 9, so n
    // itself can come up. Widening n before adding 1 keeps INT_MAX from overflowing, and the
    // product still fits 64 bits.
    return static_cast<int>((draw * (static_cast<std::uint64_t>(n) + 1)) >> 32);
}

float VectorLength(Vec3 v)
{
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    // Lengths below about 0.000316 count as zero: (0.0003, 0, 0) squares to 9e-8 and gives 0,
    // while (0.001, 0, 0) keeps its length. A caller that divides by the result must check for 0.
    if (squared < 1e-7f) return 0.0f;
    return std::sqrt(squared);
}

// ---------------------------------------------------------------- forwarding

void SetWindowedMode(int windowed)
{
    if (backend) backend->SetWindowedMode(windowed);
}

void SetScreenMode(int width, int height, int colourBits, int refreshRate)
{
    if (backend) backend->SetScreenMode(width, height, colourBits, refreshRate);
}

void EnableThreadSafeGraphics(int enable)
{
    if (backend) backend->EnableThreadSafeGraphics(enable);
}

int PlatformInit()
{
    // Without a backend this gives -1, not the 0 that PumpMessages gives.
    return backend ? backend->Init() : -1;
}

void PlatformEnd()
{
    // The backend stays owned after End; only PlatformUseBackend or PlatformTakeBackend changes
    // that.
    if (backend) backend->End();
}

void SetWindowTitle(const std::string& title)
{
    if (backend) backend->SetWindowTitle(title);
}

void SetWindowIcon(int resource)
{
    if (backend) backend->SetWindowIcon(resource);
}

void SetLighting(int enable)
{
    if (backend) backend->SetLighting(enable);
}

void SetDepthTest(int enable)
{
    if (backend) backend->SetDepthTest(enable);
}

void SetDepthWrite(int enable)
{
    if (backend) backend->SetDepthWrite(enable);
}

void SetLightDirection(Vec3 direction)
{
    if (backend) backend->SetLightDirection(direction);
}

void SetDrawTargetBack()
{
    if (backend) backend->SetDrawTargetBack();
}

void SetFocusPause(bool enabled, const std::vector<std::string>& lines)
{
    if (backend) backend->SetFocusPause(enabled, lines);
}

int PumpMessages()
{
    return backend ? backend->PumpMessages() : 0;
}

void ClearDrawTarget()
{
    if (backend) backend->ClearDrawTarget();
}

void PresentFrame()
{
    if (backend) backend->PresentFrame();
}

void CameraPlace(Vec3 position, float vertical, float horizontal, float twist)
{
    if (backend) backend->CameraPlace(position, vertical, horizontal, twist);
}

void CameraClip(float nearDistance, float farDistance)
{
    if (backend) backend->CameraClip(nearDistance, farDistance);
}

int LoadImageFile(const std::string& path)
{
    return backend ? backend->LoadImageFile(path) : -1;
}

int LoadImageGrid(const std::string& path, int cellCount, int cellsAcross, int cellsDown, int cellWidth, int cellHeight, int* handles)
{
    if (backend) return backend->LoadImageGrid(path, cellCount, cellsAcross, cellsDown, cellWidth, cellHeight, handles);
    // Each cell gets the same -1 that LoadImageFile gives without a backend, so the caller's array
    // holds no leftover values. handles must have room for cellCount entries; a count of 0 or less
    // writes nothing.
    for (int i = 0; i < cellCount; ++i) handles[i] = -1;
    return -1;
}

void SetBlend(BlendMode mode, int value)
{
    if (backend) backend->SetBlend(mode, value);
}

void BlitStretched(int x1, int y1, int x2, int y2, int image, bool transparent)
{
    if (backend) backend->BlitStretched(x1, y1, x2, y2, image, transparent);
}

void BlitRotated(int x, int y, double scale, double angle, int image, bool transparent, bool flip)
{
    if (backend) backend->BlitRotated(x, y, scale, angle, image, transparent, flip);
}

void BlitBillboard(Vec3 centre, float anchorX, float anchorY, float width, float angle, int image, bool transparent, bool flip)
{
    if (backend) backend->BlitBillboard(centre, anchorX, anchorY, width, angle, image, transparent, flip);
}

void SetTextSize(int pixels)
{
    if (backend) backend->SetTextSize(pixels);
}

void DrawTextLine(int x, int y, const std::string& utf8Text, Colour colour, std::optional<Colour> edge)
{
    if (backend) backend->DrawTextLine(x, y, utf8Text, colour, edge);
}

int LoadModelFile(const std::string& path)
{
    return backend ? backend->LoadModelFile(path) : -1;
}

void ModelPosition(int model, Vec3 position)
{
    if (backend) backend->ModelPosition(model, position);
}

void ModelRotation(int model, Vec3 rotation)
{
    if (backend) backend->ModelRotation(model, rotation);
}

void ModelScale(int model, Vec3 scale)
{
    if (backend) backend->ModelScale(model, scale);
}

void ModelOpacity(int model, float opacity)
{
    if (backend) backend->ModelOpacity(model, opacity);
}

void ModelFrameBlend(int model, int frame, ModelBlend mode)
{
    if (backend) backend->ModelFrameBlend(model, frame, mode);
}

void ModelAnimTime(int model, int animation, float time)
{
    if (backend) backend->ModelAnimTime(model, animation, time);
}

void ModelDraw(int model)
{
    if (backend) backend->ModelDraw(model);
}

int KeyIsDown(int key)
{
    return backend ? backend->KeyIsDown(key) : 0;
}

int PadButtons(int input)
{
    return backend ? backend->PadButtons(input) : 0;
}

void PadStick(int input, int* x, int* y)
{
    // With no backend the stick reads as centred. Both pointers are then written unchecked, so
    // neither may be null.
    if (backend) {
        backend->PadStick(input, x, y);
        return;
    }
    *x = 0;
    *y = 0;
}

void BindPadButtonToKey(int pad, int bit, int key)
{
    if (backend) backend->BindPadButtonToKey(pad, bit, key);
}

int AnyInputDown(int flags)
{
    return backend ? backend->AnyInputDown(flags) : 0;
}

int LoadSoundFile(const std::string& path, int playBuffers)
{
    return backend ? backend->LoadSoundFile(path, playBuffers) : -1;
}

int AwaitLoad(int handle)
{
    // Without a backend the handle comes back unchanged, so the -1 from a load call stays -1.
    return backend ? backend->AwaitLoad(handle) : handle;
}

void SoundPlay(int sound, PlayMode mode, bool fromStart)
{
    if (backend) backend->SoundPlay(sound, mode, fromStart);
}

void SoundStop(int sound)
{
    if (backend) backend->SoundStop(sound);
}

int SoundIsPlaying(int sound)
{
    return backend ? backend->SoundIsPlaying(sound) : 0;
}

void SoundVolume(int volume, int sound)
{
    if (backend) backend->SoundVolume(volume, sound);
}

ThreadHandle ThreadStart(ThreadProcedure procedure)
{
    // Without a backend the procedure is not run at all and the handle is 0; work that must happen
    // cannot rely on it.
    return backend ? backend->ThreadStart(procedure) : 0;
}

void ThreadWait(ThreadHandle thread)
{
    if (backend) backend->ThreadWait(thread);
}

void ThreadClose(ThreadHandle thread)
{
    if (backend) backend->ThreadClose(thread);
}

bool MakeFolders(const std::string& path, std::string& reason)
{
    std::error_code error;
    // create_directories returns false when the folder already exists, with error left clear, so
    // the second test counts that as success. Passing error makes file system failures come back
    // as a code instead of an exception.
    if (std::filesystem::create_directories(PathOfUtf8(path), error) || !error) return true;
    // reason is written only on failure; after a success it keeps what the caller had in it.
    reason = error.message();
    return false;
}
