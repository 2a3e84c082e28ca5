#include "platform/web/WebBackend.h"

#include "platform/LoadReport.h"
#include "platform/SoundStreaming.h"
#include "platform/gl/GlHeaders.h"
#include "platform/mqo/MqoModel.h"
#include "platform/web/BrowserCalls.h"

#include <emscripten/html5.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int canvasWidth = 1280;      // the canvas is the game's screen; the page's style scales it
constexpr int canvasHeight = 720;
// A line in the play scene's script and size, rasterised once at the end of
// loading so the page has looked up its Japanese font before play needs it.
constexpr const char* warmText = "残りステージ";
constexpr int warmTextSize = 50;

// The picture in a file of the page's file system, decoded by the browser.
std::optional<Picture> DecodePagePicture(const std::string& path)
{
    Picture picture;
    std::uint8_t* pixels = velorin_decode_image(path.c_str(), &picture.width, &picture.height);
    if (!pixels) return std::nullopt;
    picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height * 4);
    std::free(pixels);
    return picture;
}

// Why a file of the page's file system gave nothing: missing, empty (a data
// package cut short on its way leaves its last files empty), or otherwise.
std::string WhyNotLoaded(const std::string& path, const std::string& otherwise)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return "not found";
    if (info.st_size == 0) return "empty";
    return otherwise;
}

// A data file that did not load: on the console, as the other backends say
// it, and to the page, which lists the missing files for the player.
void ReportPageLoadFailure(const std::string& path, const std::string& reason)
{
    ReportLoadFailure(path, reason);
    velorin_file_missing(PrintablePath(path).c_str());
}

// Text from the page in a block of its own, freed here.
std::string TakePageText(char* text, const char* otherwise)
{
    std::string taken = text ? text : otherwise;
    std::free(text);
    return taken;
}

int PackedColour(Colour colour)
{
    return (colour.r << 16) | (colour.g << 8) | colour.b;
}

}  // namespace

// Text lines drawn by the page's Canvas 2D, with the page's Japanese-capable fonts.
class WebBackend::PageText : public TextRasteriser {
public:
    std::optional<RasterisedLine> Rasterise(int size, const std::string& utf8Text, Colour colour,
                                            std::optional<Colour> edge) override
    {
        RasterisedLine line;
        std::uint8_t* pixels = velorin_render_text(utf8Text.c_str(), size, PackedColour(colour),
                                                   edge ? PackedColour(*edge) : 0, edge ? 1 : 0,
                                                   &line.picture.width, &line.picture.height, &line.offset);
        if (!pixels) return std::nullopt;
        line.picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(line.picture.width) *
                                                      line.picture.height * 4);
        std::free(pixels);
        return line;
    }
};

// Web Audio's voices, through the page.
class WebBackend::PageVoices : public SoundBank::Voices {
public:
    void Play(int voice, int buffer, bool loop, double gain) override
    {
        velorin_sound_play(voice, buffer, loop ? 1 : 0, gain);
    }
    void Stop(int voice, int buffer) override { velorin_sound_stop(voice, buffer); }
    void SetGain(int voice, int buffer, double gain) override { velorin_sound_gain(voice, buffer, gain); }
};

// The page's clock and its ways back to the browser.
class WebBackend::PageClock : public FrameClock::Page {
public:
    double Now() override { return velorin_now(); }
    void WaitFor(FrameClock::Wait wait) override { velorin_wait(wait == FrameClock::Wait::AnimationFrame ? 0 : 1); }
};

std::unique_ptr<PlatformBackend> CreateWebBackend(WebTestHook hook)
{
    return std::make_unique<WebBackend>(std::move(hook));
}

WebBackend::WebBackend(WebTestHook testHook, std::string progressFile)
    : hook(std::move(testHook)),
      voices(std::make_unique<PageVoices>()),
      page(std::make_unique<PageClock>()),
      text(std::make_unique<PageText>()),
      renderer(*this),
      sounds(*voices),
      progress(std::move(progressFile))
{
    if (hook.seed) PlatformSeedRandom(*hook.seed);
}

WebBackend::~WebBackend()
{
    End();
}

// ---------------------------------------------------------------- set-up

// The page decides the window: the canvas is always 1280 x 720, scaled to the
// page and letterboxed by its style, so these requests change nothing.
void WebBackend::SetWindowedMode(int) {}
void WebBackend::SetScreenMode(int, int, int, int) {}
void WebBackend::EnableThreadSafeGraphics(int) {}
void WebBackend::SetWindowTitle(const std::string&) {}
void WebBackend::SetWindowIcon(int) {}

int WebBackend::Init()
{
    if (initialised) return 0;
    velorin_page_init();
    velorin_touch_init();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        std::fprintf(stderr, "VIDEO: no WebGL 2 in this browser\n");
        velorin_start_failed("This browser cannot draw the game: WebGL 2 is not available "
                             "(it may be turned off in the browser's settings).");
        return -1;
    }
    initialised = true;
    started = true;
    renderer.SetScreenSize(canvasWidth, canvasHeight);
    renderer.ClearWholeDrawable();
    if (!renderer.Start()) std::fprintf(stderr, "VIDEO: shaders unavailable, nothing will be drawn\n");
    if (!hook.seed) PlatformSeedRandom(velorin_random_seed());
    progress.Restore();
    return 0;
}

void WebBackend::End()
{
    if (!initialised) return;
    progress.Keep();
    loads.Clear();
    sounds.Clear();
    velorin_sound_stop_all();
    renderer.Release();
    initialised = false;
}

Viewport WebBackend::LogicalViewport() const
{
    return Viewport{0, 0, canvasWidth, canvasHeight};
}

void WebBackend::DrawableSize(int* width, int* height) const
{
    *width = canvasWidth;
    *height = canvasHeight;
}

void WebBackend::SetLighting(int enable)
{
    renderer.SetLighting(enable != 0);
}

void WebBackend::SetDepthTest(int enable)
{
    renderer.SetDepthTest(enable != 0);
}

void WebBackend::SetDepthWrite(int enable)
{
    renderer.SetDepthWrite(enable != 0);
}

void WebBackend::SetLightDirection(Vec3 direction)
{
    renderer.SetLightDirection(direction);
}

void WebBackend::SetDrawTargetBack()
{
    // Drawing always goes to the canvas; choosing it puts the camera back at its start.
    renderer.ResetCamera();
}

// ---------------------------------------------------------------- frame

void WebBackend::SetFocusPause(bool enabled, const std::vector<std::string>& lines)
{
    focusPause = enabled;
    pauseLines = lines;
}

int WebBackend::PumpMessages()
{
    if (!initialised) return 1;
    ReadPageInput();
    if (focusPause && focusPauseAllowed && !velorin_page_in_front()) WaitWhileOutOfSight();
    progress.Keep();
    // A page has no close box: closing the tab ends everything at once.
    if (hook.script && SampledScriptInput().closeRequested) return 1;
    return 0;
}

void WebBackend::ClearDrawTarget()
{
    renderer.Clear();
}

// Paused frames at the game's pace (none at all while the page is hidden: the
// browser gives it no animation frames), each with its own snapshot of the
// input, until the page is in front and the player presses a key, a pad
// button, the mouse or a finger afresh. Keys held as the page comes back do
// not count: the browser let them go when the page lost the focus, and sends
// only their repeats. The last snapshot is the frame's input, so the press
// that ends the pause is the game's next input: a rail being drawn goes on
// when its direction is held again. The frame clock and the test's frame
// reports stand still meanwhile.
void WebBackend::WaitWhileOutOfSight()
{
    velorin_sound_hold(1);
    for (;;) {
        ShowPause();
        frameClock.Pace(*page);
        ReadPageInput();
        if (velorin_page_in_front() && input.PressedAfresh()) break;
    }
    velorin_sound_hold(0);
}

// The paused screen: the lines on black, across the middle of the screen, as the window shows them.
void WebBackend::ShowPause()
{
    constexpr int textSize = 28;
    constexpr int lineGap = 48;
    constexpr int left = 96;
    renderer.Clear();
    renderer.SetTextSize(textSize);
    int y = canvasHeight / 2 - static_cast<int>(pauseLines.size()) * lineGap / 2;
    for (const std::string& line : pauseLines) {
        renderer.DrawTextLine(left, y, line, Colour{255, 255, 255}, Colour{0, 0, 0}, *text);
        y += lineGap;
    }
    renderer.Flush();
    renderer.EndFrame();
    renderer.UseLogicalViewport();
}

void WebBackend::PresentFrame()
{
    Present(true);
}

// A frame of the player's own screens: shown and paced, but the frame clock
// (which the input script, the sounds and the test's reports follow) stays.
void WebBackend::PresentAsideFrame()
{
    Present(false);
}

void WebBackend::Present(bool gameFrame)
{
    threads.BeforePresent();
    // The browser shows what was drawn once the page has the control back, in the pace.
    renderer.Flush();
    if (hook.finishFrames) renderer.Finish();
    // The page's own picture of the loading screen stands in until the game
    // has drawn something, and goes in the same frame as that shows.
    if (drewThisFrame && !firstPictureTold) {
        velorin_first_picture();
        firstPictureTold = true;
    }
    drewThisFrame = false;
    // A frame held while the main fiber waits for a file is not one of the game's.
    if (gameFrame && !threads.Holding()) ++clock;
    frameClock.Pace(*page);
    renderer.EndFrame();
    renderer.UseLogicalViewport();
    // What arrived meanwhile is ready for the next frame, one file a frame in
    // the order they were asked for (the logo first of all): no frame waits on
    // the decoding of every file that came at once.
    if (loads.AnyWaiting()) SettleFirstArrived();
    threads.AfterPresent();
}

// ---------------------------------------------------------------- camera

void WebBackend::CameraPlace(Vec3 position, float vertical, float horizontal, float twist)
{
    renderer.CameraPlace(position, vertical, horizontal, twist);
}

void WebBackend::CameraClip(float nearDistance, float farDistance)
{
    renderer.CameraClip(nearDistance, farDistance);
}

// ---------------------------------------------------------------- 2D

// The picture's handles come at once; its file is fetched meanwhile (see AwaitLoad).
int WebBackend::LoadImageFile(const std::string& path)
{
    int handle = -1;
    if (initialised) {
        velorin_fetch_file(path.c_str());
        handle = loads.Add(StreamedLoads::Request{StreamedLoads::Kind::Image, path});
    }
    threads.AfterLoad();
    return handle;
}

int WebBackend::LoadImageGrid(const std::string& path, int cellCount, int cellsAcross, int cellsDown,
                              int cellWidth, int cellHeight, int* handles)
{
    int result = -1;
    if (initialised && cellCount > 0) {
        velorin_fetch_file(path.c_str());
        StreamedLoads::Request request{StreamedLoads::Kind::Grid, path};
        request.grid = StreamedLoads::Grid{cellCount, cellsAcross, cellsDown, cellWidth, cellHeight};
        loads.Add(request, handles);
        result = 0;
    } else {
        for (int i = 0; i < cellCount; ++i) handles[i] = -1;
    }
    threads.AfterLoad();
    return result;
}

int WebBackend::LoadImageNow(const std::string& path)
{
    std::optional<Picture> picture = DecodePagePicture(path);
    const int handle = picture ? renderer.AddImage(std::move(*picture)) : -1;
    if (handle == -1) ReportPageLoadFailure(path, WhyNotLoaded(path, "does not decode"));
    return handle;
}

std::vector<int> WebBackend::LoadGridNow(const StreamedLoads::Request& request)
{
    const StreamedLoads::Grid& grid = request.grid;
    std::vector<int> cells(static_cast<std::size_t>(grid.cellCount), -1);
    const std::optional<Picture> picture = DecodePagePicture(request.path);
    const int result = renderer.AddImageGrid(picture ? &*picture : nullptr, grid.cellCount, grid.cellsAcross,
                                             grid.cellsDown, grid.cellWidth, grid.cellHeight, cells.data());
    if (result == -1)
        ReportPageLoadFailure(request.path,
                              picture ? "too small for its cells" : WhyNotLoaded(request.path, "does not decode"));
    return cells;
}

void WebBackend::SetBlend(BlendMode mode, int value)
{
    renderer.SetBlend(mode, value);
}

void WebBackend::BlitStretched(int x1, int y1, int x2, int y2, int image, bool transparent)
{
    const int real = loads.Real(image);
    drewThisFrame |= real != -1;
    renderer.BlitStretched(x1, y1, x2, y2, real, transparent);
}

void WebBackend::BlitRotated(int x, int y, double scale, double angle, int image, bool transparent, bool flip)
{
    const int real = loads.Real(image);
    drewThisFrame |= real != -1;
    renderer.BlitRotated(x, y, scale, angle, real, transparent, flip);
}

void WebBackend::BlitBillboard(Vec3 centre, float anchorX, float anchorY, float width, float angle, int image,
                               bool transparent, bool flip)
{
    const int real = loads.Real(image);
    drewThisFrame |= real != -1;
    renderer.BlitBillboard(centre, anchorX, anchorY, width, angle, real, transparent, flip);
}

// ---------------------------------------------------------------- text

void WebBackend::SetTextSize(int pixels)
{
    renderer.SetTextSize(pixels);
}

void WebBackend::DrawTextLine(int x, int y, const std::string& utf8Text, Colour colour, std::optional<Colour> edge)
{
    drewThisFrame = true;
    renderer.DrawTextLine(x, y, utf8Text, colour, edge, *text);
}

// ---------------------------------------------------------------- models

int WebBackend::LoadModelFile(const std::string& path)
{
    int handle = -1;
    if (initialised) {
        velorin_fetch_file(path.c_str());
        handle = loads.Add(StreamedLoads::Request{StreamedLoads::Kind::Model, path});
    }
    threads.AfterLoad();
    return handle;
}

int WebBackend::LoadModelNow(const std::string& path)
{
    int handle = -1;
    std::string failure;
    if (const std::optional<MqoModel> document = LoadMqoFile(path, failure))
        handle = renderer.AddModel(ModelEntry::FromMqo(*document, FolderOf(path), DecodePagePicture));
    if (handle == -1) ReportPageLoadFailure(path, WhyNotLoaded(path, failure.empty() ? "does not load" : failure));
    return handle;
}

void WebBackend::ModelPosition(int model, Vec3 position)
{
    renderer.ModelPosition(loads.Real(model), position);
}

void WebBackend::ModelRotation(int model, Vec3 rotation)
{
    renderer.ModelRotation(loads.Real(model), rotation);
}

void WebBackend::ModelScale(int model, Vec3 scale)
{
    renderer.ModelScale(loads.Real(model), scale);
}

void WebBackend::ModelOpacity(int model, float opacity)
{
    renderer.ModelOpacity(loads.Real(model), opacity);
}

void WebBackend::ModelFrameBlend(int model, int frame, ModelBlend mode)
{
    // Set on a model still on its way, it is kept for its arrival.
    std::size_t index = 0;
    if (loads.Find(model, &index) && !loads.Settled(index)) {
        loads.KeepFrameBlend(model, StreamedLoads::FrameBlend{frame, mode});
        return;
    }
    renderer.ModelFrameBlend(loads.Real(model), frame, mode);
}

void WebBackend::ModelAnimTime(int, int, float)
{
    // The game's models carry no animation.
}

void WebBackend::ModelDraw(int model)
{
    const int real = loads.Real(model);
    drewThisFrame |= real != -1;
    renderer.ModelDraw(real);
}

// ---------------------------------------------------------------- input

void WebBackend::ReadPageInput()
{
    PageInput snapshot;
    std::uint8_t keys[256] = {};
    snapshot.mouseButtons = velorin_read_keys(keys);
    for (int i = 0; i < 256; ++i) snapshot.keys[static_cast<std::size_t>(i)] = keys[i] != 0;
    double click[2] = {};
    snapshot.click.clicked = velorin_read_click(click) != 0;
    snapshot.click.x = click[0];
    snapshot.click.y = click[1];
    std::uint8_t buttons[32] = {};
    float axes[6] = {};
    snapshot.padKind = velorin_read_pad(buttons, axes);
    for (int i = 0; i < 32; ++i) snapshot.padButtons[static_cast<std::size_t>(i)] = buttons[i] != 0;
    for (int i = 0; i < 6; ++i) snapshot.padAxes[static_cast<std::size_t>(i)] = axes[i];
    ReadPageTouch(&snapshot.touch);
    input.Update(snapshot);
}

void WebBackend::ReadPageTouch(PageTouch* touch)
{
    constexpr int liftedCapacity = 8;
    double state[5] = {};
    double lifted[4 * liftedCapacity] = {};
    const int count = velorin_read_touch(state, lifted, liftedCapacity);
    touch->steering = state[0] != 0.0;
    touch->dragX = state[1];
    touch->dragY = state[2];
    touch->shorterSide = state[3];
    touch->quit = state[4] != 0.0;
    for (int i = 0; i < count && i < liftedCapacity; ++i) {
        const double* each = lifted + 4 * i;
        touch->lifted.push_back(LiftedTouch{each[0], each[1], each[2], each[3]});
    }
}

InputState WebBackend::ScriptInput() const
{
    return hook.script ? hook.script->At(clock) : InputState{};
}

InputState WebBackend::SampledScriptInput()
{
    // Sampled whenever the stick or the pad is read: the input stays the same
    // through a frame, and sampling the same keys again changes nothing.
    InputState input = ScriptInput();
    scriptAxes.Sample(input.DirectionKeys());
    return input;
}

int WebBackend::KeyIsDown(int key)
{
    if (hook.script) return key >= 0 && key < 256 && ScriptInput().keys[static_cast<std::size_t>(key)] ? 1 : 0;
    return input.KeyIsDown(key);
}

int WebBackend::PadButtons(int which)
{
    if (hook.script) return which == InputKeyboardAndPad1 ? SampledScriptInput().PadBits(scriptAxes, scriptConfirmKey) : 0;
    return input.PadButtons(which);
}

void WebBackend::PadStick(int which, int* x, int* y)
{
    if (hook.script) {
        *x = 0;
        *y = 0;
        if (which == InputKeyboardAndPad1) SampledScriptInput().Stick(scriptAxes, x, y);
        return;
    }
    input.PadStick(which, x, y);
}

void WebBackend::BindPadButtonToKey(int pad, int bit, int key)
{
    if (pad == Pad1 && bit == PadConfirm) scriptConfirmKey = key;
    input.BindPadButtonToKey(pad, bit, key);
}

int WebBackend::AnyInputDown(int flags)
{
    if (hook.script) return ScriptInput().AnyDown(flags) ? 1 : 0;
    return input.AnyInputDown(flags);
}

// The player's side: the page's own input, whatever a test's script gives the game.
void WebBackend::SetInputBindings(const InputBindings& bindings)
{
    input.SetBindings(bindings);
}

PlayerPresses WebBackend::ReadPlayerPresses()
{
    return input.Presses();
}

void WebBackend::ForgetHeldInput()
{
    input.ForgetHeld();
}

// ---------------------------------------------------------------- sound

// A sound's handle comes at once: the music streams from its address once
// its element knows its length; an effect is fetched and decoded whole.
int WebBackend::LoadSoundFile(const std::string& path, int playBuffers)
{
    int handle = -1;
    if (initialised) {
        StreamedLoads::Request request{StreamedLoads::Kind::Sound, path};
        request.playBuffers = playBuffers;
        request.pageSound = velorin_sound_request(path.c_str(), streamedSoundSeconds);
        handle = loads.Add(request);
    }
    threads.AfterLoad();
    return handle;
}

// The sound once the page has it: a track the page cannot reach while it is
// offline is silent, not missing (it streams when it is played online).
int WebBackend::SoundNow(const StreamedLoads::Request& request)
{
    double samples = 0.0, rate = 0.0;
    int streamed = 0;
    const int state = velorin_sound_state(request.pageSound, &samples, &rate, &streamed);
    if (state == PageFileSilent) return sounds.Add(request.pageSound, 0, request.playBuffers, true);
    if (state == PageFileArrived && rate >= 1.0)
        return sounds.Add(request.pageSound, SoundFrames(static_cast<std::int64_t>(samples), static_cast<int>(rate)),
                          request.playBuffers, streamed != 0);
    ReportPageLoadFailure(request.path, TakePageText(velorin_sound_failure(request.pageSound), "does not decode"));
    return -1;
}

void WebBackend::SoundPlay(int sound, PlayMode mode, bool)
{
    sounds.Play(loads.Real(sound), mode, clock);
}

void WebBackend::SoundStop(int sound)
{
    sounds.Stop(loads.Real(sound));
}

int WebBackend::SoundIsPlaying(int sound)
{
    return sounds.IsPlaying(loads.Real(sound), clock) ? 1 : 0;
}

void WebBackend::SoundVolume(int volume, int sound)
{
    sounds.SetVolume(volume, loads.Real(sound));
}

void WebBackend::SetPlayerVolumes(const PlayerVolumes& volumes)
{
    sounds.SetPlayerVolumes(volumes);
}

// ---------------------------------------------------------------- loading

// Waits for the load's file; meanwhile the loader fiber, when one runs, holds
// its picture on screen with frames the game's clock does not count, so the
// game follows the same frames however long the network takes.
int WebBackend::AwaitLoad(int handle)
{
    std::size_t index = 0;
    if (!loads.Find(handle, &index)) return handle;
    for (;;) {
        SettleArrived();
        if (loads.Settled(index)) break;
        if (!threads.HoldFrame()) page->WaitFor(FrameClock::Wait::AnimationFrame);
    }
    return loads.Real(handle);
}

void WebBackend::SettleArrived()
{
    for (const std::size_t index : loads.Waiting()) SettleLoad(index);
}

void WebBackend::SettleFirstArrived()
{
    for (const std::size_t index : loads.Waiting())
        if (SettleLoad(index)) return;
}

bool WebBackend::SettleLoad(std::size_t index)
{
    if (loads.Settled(index)) return false;
    const StreamedLoads::Request request = loads.RequestAt(index);
    if (request.kind == StreamedLoads::Kind::Sound) {
        if (velorin_sound_state(request.pageSound, nullptr, nullptr, nullptr) == PageFileOnItsWay) return false;
        loads.Settle(index, {SoundNow(request)});
        return true;
    }
    const int state = velorin_file_state(request.path.c_str());
    if (state == PageFileOnItsWay) return false;
    if (state != PageFileArrived) {
        ReportPageLoadFailure(request.path, TakePageText(velorin_file_failure(request.path.c_str()), "not found"));
        loads.Settle(index, {});
        return true;
    }
    switch (request.kind) {
    case StreamedLoads::Kind::Image:
        loads.Settle(index, {LoadImageNow(request.path)});
        break;
    case StreamedLoads::Kind::Grid:
        loads.Settle(index, LoadGridNow(request));
        break;
    case StreamedLoads::Kind::Model: {
        const int model = LoadModelNow(request.path);
        for (const StreamedLoads::FrameBlend& blend : loads.FrameBlendsOf(loads.FirstHandle(index)))
            renderer.ModelFrameBlend(model, blend.frame, blend.mode);
        loads.Settle(index, {model});
        break;
    }
    case StreamedLoads::Kind::Sound:
        break;
    }
    return true;
}

// ---------------------------------------------------------------- threads

ThreadHandle WebBackend::ThreadStart(ThreadProcedure procedure)
{
    return threads.Start(procedure);
}

void WebBackend::ThreadWait(ThreadHandle thread)
{
    if (!threads.Wait(thread)) return;
    // The loading has drawn its last: what it loaded is made ready now (the
    // page's font looked up, every picture, model and shader drawn once), so
    // the first frames of the next scene do not wait for it.
    text->Rasterise(warmTextSize, warmText, Colour{255, 255, 255}, std::nullopt);
    renderer.Warm();
}

void WebBackend::ThreadClose(ThreadHandle thread)
{
    threads.Close(thread);
}
