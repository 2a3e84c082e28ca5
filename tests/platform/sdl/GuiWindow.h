// GUI test support: one real SDL window for every test of the program (made
// on first use, on the dummy audio driver), reset to the game's set-up
// before each test, and pixel checks on the frame read back from it.
#pragma once

#include "platform/PlatformBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlTestAccess.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

inline std::string SdlFixture(const std::string& name)
{
    return std::string(VELORIN_SOURCE_DIR) + "/tests/fixtures/sdl/" + name;
}

// The window every GUI test draws in; null when there is no display.
inline SdlBackend* GuiBackend()
{
    static SdlBackend* const backend = [] {
        // Tests must run anywhere: no audio device needed, pads seen without focus.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        auto created = std::make_unique<SdlBackend>();
        SdlBackend* raw = created.get();
        PlatformUseBackend(std::move(created));
        SetWindowedMode(1);
        SetScreenMode(1280, 720, 16, 60);
        EnableThreadSafeGraphics(1);
        if (PlatformInit() != 0) return static_cast<SdlBackend*>(nullptr);
        SetWindowTitle("Velorin GUI tests");
        // The window gets the focus a moment after it shows, and keys coming
        // down just after that count as held from before: let that pass first.
        SDL_Window* window = SdlTestAccess::Window(*raw);
        for (int i = 0; i < 200 && !(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS); ++i) {
            PumpMessages();
            SDL_Delay(5);
        }
        for (int frame = 0; frame < 10; ++frame) PumpMessages();
        return raw;
    }();
    return backend;
}

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb PixelAt(const FramePixels& frame, int x, int y)
{
    const std::uint8_t* p = frame.At(x, y);
    return {p[0], p[1], p[2]};
}

// The pixel at (x, y) is the expected colour, within tolerance per channel.
inline ::testing::AssertionResult PixelIs(const FramePixels& frame, int x, int y, Rgb expected, int tolerance = 6)
{
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is off the frame";
    const Rgb got = PixelAt(frame, x, y);
    if (std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
        std::abs(got.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got << ", expected "
                                         << expected;
}

// Every test starts on a cleared screen with the game's drawing set-up.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = GuiBackend();
        ASSERT_NE(backend, nullptr) << "no window: GUI tests need a display (run them under xvfb-run)";
        SetBlend(BlendMode::None, 0);
        SetLighting(1);
        SetDepthTest(1);
        SetDepthWrite(1);
        SetDrawTargetBack();
        SetLightDirection({0.0f, 0.0f, 1.0f});
        CameraClip(0.1f, 10000.0f);
        CameraPlace({0.0f, 0.0f, -500.0f}, 0.0f, 0.0f, 0.0f);
        ClearDrawTarget();
    }

    FramePixels Frame() const { return SdlTestAccess::ReadFrame(*backend); }

    SdlBackend* backend = nullptr;
};
