#include "platform/web/WebBackend.h"

#include "platform/mqo/MqoModel.h"
#include "platform/web/BrowserCalls.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* progressFileName = "StageData.dat";

}  // namespace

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

WebBackend::WebBackend(WebTestHook testHook)
    : hook(std::move(testHook)),
      voices(std::make_unique<PageVoices>()),
      page(std::make_unique<PageClock>()),
      sounds(*voices),
      progress(progressFileName)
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
        return -1;
    }
    initialised = true;
    glViewport(0, 0, 1280, 720);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!hook.seed) PlatformSeedRandom(velorin_random_seed());
    progress.Restore();
    return 0;
}

void WebBackend::End()
{
    if (!initialised) return;
    progress.Keep();
    sounds.Clear();
    velorin_sound_stop_all();
    initialised = false;
}

void WebBackend::SetLighting(int) {}
void WebBackend::SetDepthTest(int) {}
void WebBackend::SetDepthWrite(int) {}
void WebBackend::SetLightDirection(Vec3) {}
void WebBackend::SetDrawTargetBack() {}

// ---------------------------------------------------------------- frame

int WebBackend::PumpMessages()
{
    if (!initialised) return 1;
    ReadPageInput();
    progress.Keep();
    // A page has no close box: closing the tab ends everything at once.
    if (hook.script && ScriptInput().closeRequested) return 1;
    return 0;
}

void WebBackend::ClearDrawTarget()
{
    if (!initialised) return;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void WebBackend::PresentFrame()
{
    threads.BeforePresent();
    ++clock;
    frameClock.Pace(*page);
    threads.AfterPresent();
}

// ---------------------------------------------------------------- camera

void WebBackend::CameraPlace(Vec3, float, float, float) {}
void WebBackend::CameraClip(float, float) {}

// ---------------------------------------------------------------- 2D

int WebBackend::LoadImageFile(const std::string& path)
{
    int width = 0, height = 0;
    std::uint8_t* pixels = velorin_decode_image(path.c_str(), &width, &height);
    int handle = -1;
    if (pixels) {
        handle = 1;
        std::free(pixels);
    }
    threads.AfterLoad();
    return handle;
}

int WebBackend::LoadImageGrid(const std::string& path, int cellCount, int, int, int, int, int* handles)
{
    for (int i = 0; i < cellCount; ++i) handles[i] = -1;
    (void)path;
    threads.AfterLoad();
    return -1;
}

void WebBackend::SetBlend(BlendMode, int) {}
void WebBackend::BlitStretched(int, int, int, int, int, bool) {}
void WebBackend::BlitRotated(int, int, double, double, int, bool, bool) {}
void WebBackend::BlitBillboard(Vec3, float, float, float, float, int, bool, bool) {}

// ---------------------------------------------------------------- text

void WebBackend::SetTextSize(int) {}
void WebBackend::DrawTextLine(int, int, const std::string&, Colour, std::optional<Colour>) {}

// ---------------------------------------------------------------- models

int WebBackend::LoadModelFile(const std::string& path)
{
    const std::optional<MqoModel> document = LoadMqoFile(path);
    threads.AfterLoad();
    return document ? 1 : -1;
}

void WebBackend::ModelPosition(int, Vec3) {}
void WebBackend::ModelRotation(int, Vec3) {}
void WebBackend::ModelScale(int, Vec3) {}
void WebBackend::ModelOpacity(int, float) {}
void WebBackend::ModelFrameBlend(int, int, ModelBlend) {}
void WebBackend::ModelAnimTime(int, int, float) {}
void WebBackend::ModelDraw(int) {}

// ---------------------------------------------------------------- input

void WebBackend::ReadPageInput()
{
    PageInput snapshot;
    std::uint8_t keys[256] = {};
    snapshot.mouseButtons = velorin_read_keys(keys);
    for (int i = 0; i < 256; ++i) snapshot.keys[static_cast<std::size_t>(i)] = keys[i] != 0;
    std::uint8_t buttons[32] = {};
    float axes[6] = {};
    snapshot.padKind = velorin_read_pad(buttons, axes);
    for (int i = 0; i < 32; ++i) snapshot.padButtons[static_cast<std::size_t>(i)] = buttons[i] != 0;
    for (int i = 0; i < 6; ++i) snapshot.padAxes[static_cast<std::size_t>(i)] = axes[i];
    input.Update(snapshot);
}

InputState WebBackend::ScriptInput() const
{
    return hook.script ? hook.script->At(clock) : InputState{};
}

int WebBackend::KeyIsDown(int key)
{
    if (hook.script) return key >= 0 && key < 256 && ScriptInput().keys[static_cast<std::size_t>(key)] ? 1 : 0;
    return input.KeyIsDown(key);
}

int WebBackend::PadButtons(int which)
{
    if (hook.script) return which == InputKeyboardAndPad1 ? ScriptInput().PadBits(scriptConfirmKey) : 0;
    return input.PadButtons(which);
}

void WebBackend::PadStick(int which, int* x, int* y)
{
    if (hook.script) {
        *x = 0;
        *y = 0;
        if (which == InputKeyboardAndPad1) ScriptInput().Stick(x, y);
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

// ---------------------------------------------------------------- sound

int WebBackend::LoadSoundFile(const std::string& path, int playBuffers)
{
    double samples = 0.0, rate = 0.0;
    const int voice = initialised ? velorin_decode_sound(path.c_str(), &samples, &rate) : -1;
    int handle = -1;
    if (voice >= 0)
        handle = sounds.Add(voice, SoundBank::LengthFrames(static_cast<std::int64_t>(samples),
                                                           static_cast<std::int64_t>(rate)), playBuffers);
    threads.AfterLoad();
    return handle;
}

void WebBackend::SoundPlay(int sound, PlayMode mode, bool)
{
    sounds.Play(sound, mode, clock);
}

void WebBackend::SoundStop(int sound)
{
    sounds.Stop(sound);
}

int WebBackend::SoundIsPlaying(int sound)
{
    return sounds.IsPlaying(sound, clock) ? 1 : 0;
}

void WebBackend::SoundVolume(int volume, int sound)
{
    sounds.SetVolume(volume, sound);
}

// ---------------------------------------------------------------- threads

ThreadHandle WebBackend::ThreadStart(ThreadProcedure procedure)
{
    return threads.Start(procedure);
}

void WebBackend::ThreadWait(ThreadHandle thread)
{
    threads.Wait(thread);
}

void WebBackend::ThreadClose(ThreadHandle thread)
{
    threads.Close(thread);
}
