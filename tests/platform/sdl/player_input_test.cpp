// The player's side of the window's input: the bindings between the devices
// and everything the game (and its record) reads, the fresh presses before
// them, held input forgotten, clicks placed on the game's screen however the
// window is letterboxed, and the full-screen switch.
#include "app/FrameInput.h"
#include "core/GameState.h"
#include "platform/PlayerInput.h"
#include "platform/PlayerScreen.h"
#include "platform/replay/InputRecorder.h"
#include "platform/sdl/InputEvents.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int keyW = 0x11;
constexpr int keyM = 0x32;

bool Holds(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

void PushClick(SDL_Window* window, int x, int y, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void ResizeWindow(SDL_Window* window, int width, int height)
{
    SDL_SetWindowSize(window, width, height);
    for (int i = 0; i < 50; ++i) {
        PumpMessages();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        if (w == width && h == height) break;
        SDL_Delay(10);
    }
}

// The window and a virtual pad; every test starts with nothing held and the
// game's own keys, and leaves them so.
class WindowPlayerInput : public VirtualPad {
protected:
    void SetUp() override
    {
        VirtualPad::SetUp();
        if (HasFatalFailure()) return;
        Game.Reset();
        Settle();
    }
    void TearDown() override
    {
        PlatformSetInputBindings({});
        VirtualPad::TearDown();
        Settle();
        Game.Reset();
    }

    static void Settle()
    {
        for (int frame = 0; frame < 10; ++frame) PumpMessages();
    }

    // Takes the bindings up: they hold from the next frame's events.
    static void Bind(const InputBindings& bindings)
    {
        PlatformSetInputBindings(bindings);
        PumpMessages();
    }

    static int StickY()
    {
        int x = 0, y = 0;
        PadStick(InputKeyboardAndPad1, &x, &y);
        return y;
    }
};

TEST_F(WindowPlayerInput, BoundKeysReadAsTheGamesOwnAndWithheldOnesNotAtAll)
{
    InputBindings bindings;
    bindings.keys[KeyUp] = {keyW};
    bindings.keys[KeyNum8] = {};
    bindings.withheldKeys = {keyM};
    Bind(bindings);

    PushKey(SDL_SCANCODE_W, true);
    PumpMessages();
    EXPECT_EQ(KeyIsDown(KeyUp), 1);
    EXPECT_EQ(PadButtons(InputKeyboardAndPad1) & PadUp, PadUp);
    EXPECT_EQ(StickY(), -1000);
    EXPECT_EQ(InputRecorder::ReadDevices(*backend).keys[KeyUp], 1) << "the record holds the game's key";
    PlayerPresses presses = PlatformPlayerPresses();
    EXPECT_EQ(presses.keys, std::vector<int>{keyW}) << "before the bindings";
    EXPECT_TRUE(presses.padConnected);
    PushKey(SDL_SCANCODE_W, false);

    // The arrow and the number pad's 8 push nothing now, yet are keys.
    PushKey(SDL_SCANCODE_UP, true);
    PushKey(SDL_SCANCODE_KP_8, true);
    PumpMessages();
    EXPECT_EQ(KeyIsDown(KeyUp), 0);
    EXPECT_EQ(KeyIsDown(KeyNum8), 0);
    EXPECT_EQ(PadButtons(InputKeyboardAndPad1) & PadUp, 0);
    EXPECT_EQ(StickY(), 0);
    EXPECT_EQ(AnyInputDown(InputKeys), 1);
    presses = PlatformPlayerPresses();
    EXPECT_TRUE(Holds(presses.keys, KeyUp) && Holds(presses.keys, KeyNum8));
    PushKey(SDL_SCANCODE_UP, false);
    PushKey(SDL_SCANCODE_KP_8, false);
    PumpMessages();

    // The player's own key: pressed, but never the game's, nor any input in its record.
    PushKey(SDL_SCANCODE_M, true);
    PumpMessages();
    EXPECT_EQ(KeyIsDown(keyM), 0);
    EXPECT_EQ(AnyInputDown(InputKeys | InputPads | InputMouse), 0);
    EXPECT_EQ(InputRecorder::ReadDevices(*backend), InputState{});
    EXPECT_EQ(PlatformPlayerPresses().keys, std::vector<int>{keyM});
    PushKey(SDL_SCANCODE_M, false);
    PumpMessages();
    EXPECT_TRUE(PlatformPlayerPresses().keys.empty()) << "a press is fresh on its own frame only";
}

TEST_F(WindowPlayerInput, ConfirmMovedToThePadsFirstButton)
{
    InputBindings bindings;
    bindings.padButtons[3] = {1};
    Bind(bindings);
    Set(SDL_CONTROLLER_BUTTON_X, true);   // button 1
    EXPECT_EQ(PadButtons(Pad1) & PadConfirm, PadConfirm);
    EXPECT_EQ(PlatformPlayerPresses().padButtons, std::vector<int>{1});
    Set(SDL_CONTROLLER_BUTTON_X, false);
    Set(SDL_CONTROLLER_BUTTON_A, true);   // button 3
    EXPECT_EQ(PadButtons(Pad1) & PadConfirm, 0);
    EXPECT_EQ(PlatformPlayerPresses().padButtons, std::vector<int>{3});
    Set(SDL_CONTROLLER_BUTTON_A, false);
}

// What closed the settings screen, still held, does not reach the game: not
// the key, the pad's button, its stick nor the mouse, until let go (the
// stick: back at rest) and pressed again.
TEST_F(WindowPlayerInput, InputHeldWhenForgottenCountsOnlyOncePressedAgain)
{
    SDL_Window* window = SdlTestAccess::Window(*backend);
    PushKey(SDL_SCANCODE_RETURN, true);
    PushClick(window, 100, 100, true);
    Set(SDL_CONTROLLER_BUTTON_A, true);
    Set(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    SampleFrameInput();
    ASSERT_EQ(KeyIsDown(KeyEnter), 1);
    ASSERT_EQ(Game.ConfirmHeldFrames, 1);

    PlatformForgetHeldInput();
    EXPECT_EQ(KeyIsDown(KeyEnter), 0) << "at once, for the rest of the frame too";
    for (int frame = 0; frame < 10; ++frame) {
        if (frame % 3 == 0) PushKey(SDL_SCANCODE_RETURN, true, KMOD_NONE, true);
        PumpMessages();
        SampleFrameInput();
        int x = 0, y = 0;
        PadStick(InputKeyboardAndPad1, &x, &y);
        ASSERT_EQ(Game.ConfirmHeldFrames, 0) << "frame " << frame;
        ASSERT_EQ(PadButtons(InputKeyboardAndPad1), 0) << "frame " << frame;
        ASSERT_EQ(x, 0) << "frame " << frame;
        ASSERT_EQ(AnyInputDown(InputKeys | InputPads | InputMouse), 0) << "frame " << frame;
    }

    PushKey(SDL_SCANCODE_RETURN, false);
    PushClick(window, 100, 100, false);
    Set(SDL_CONTROLLER_BUTTON_A, false);
    Set(SDL_CONTROLLER_AXIS_LEFTX, 0);
    PushKey(SDL_SCANCODE_RETURN, true);
    PushClick(window, 100, 100, true);
    Set(SDL_CONTROLLER_BUTTON_A, true);
    Set(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    SampleFrameInput();
    EXPECT_EQ(Game.ConfirmHeldFrames, 1);
    EXPECT_EQ(PadButtons(Pad1) & PadConfirm, PadConfirm);
    int x = 0, y = 0;
    PadStick(Pad1, &x, &y);
    EXPECT_GT(x, 0);
    EXPECT_EQ(AnyInputDown(InputMouse), 1);

    PushKey(SDL_SCANCODE_RETURN, false);
    PushClick(window, 100, 100, false);
    Set(SDL_CONTROLLER_BUTTON_A, false);
    Set(SDL_CONTROLLER_AXIS_LEFTX, 0);
}

// A key tapped and already let go when the input is forgotten waits for no
// release: its next press counts.
TEST_F(WindowPlayerInput, AKeyLetGoBeforeTheInputIsForgottenCountsWhenNextPressed)
{
    PushKey(SDL_SCANCODE_RETURN, true);
    PushKey(SDL_SCANCODE_RETURN, false);
    PumpMessages();
    ASSERT_EQ(KeyIsDown(KeyEnter), 1) << "a tap reads down for a frame";
    PlatformForgetHeldInput();
    PumpMessages();
    PushKey(SDL_SCANCODE_RETURN, true);
    PumpMessages();
    EXPECT_EQ(KeyIsDown(KeyEnter), 1);
    PushKey(SDL_SCANCODE_RETURN, false);
}

struct ClickCase {
    int windowWidth, windowHeight;
    int x, y;                 // in the window
    bool onScreen;
    int gameX, gameY;
};

// 1600 x 720 has bars of 160 left and right; 640 x 480 shows the screen at
// half size between bars of 60 above and below.
const ClickCase clickCases[] = {
    {1280, 720, 0, 0, true, 0, 0},
    {1280, 720, 1279, 719, true, 1279, 719},
    {1600, 720, 800, 360, true, 640, 360},
    {1600, 720, 160, 0, true, 0, 0},
    {1600, 720, 159, 300, false, 0, 0},
    {1600, 720, 1440, 300, false, 0, 0},
    {640, 480, 320, 240, true, 640, 360},
    {640, 480, 639, 419, true, 1278, 718},
    {640, 480, 10, 59, false, 0, 0},
    {640, 480, 10, 420, false, 0, 0},
};

TEST_F(WindowPlayerInput, AClickIsPlacedOnTheGamesScreenBetweenTheBars)
{
    SDL_Window* window = SdlTestAccess::Window(*backend);
    for (const ClickCase& c : clickCases) {
        ResizeWindow(window, c.windowWidth, c.windowHeight);
        PushClick(window, c.x, c.y, true);
        PushClick(window, c.x, c.y, false);
        PumpMessages();
        const PlayerPresses presses = PlatformPlayerPresses();
        const std::string where = std::to_string(c.x) + ", " + std::to_string(c.y) + " in " +
                                  std::to_string(c.windowWidth) + " x " + std::to_string(c.windowHeight);
        EXPECT_EQ(presses.pointer, c.onScreen) << where;
        EXPECT_EQ(presses.pointerX, c.gameX) << where;
        EXPECT_EQ(presses.pointerY, c.gameY) << where;
        PumpMessages();
        EXPECT_FALSE(PlatformPlayerPresses().pointer) << where << ": a click is fresh on its own frame only";
    }
    ResizeWindow(window, 1280, 720);
}

TEST_F(WindowPlayerInput, FullScreenIsTheWindowsOwnSwitch)
{
    EXPECT_TRUE(PlatformHasFullScreenSwitch());
    ASSERT_FALSE(PlatformIsFullScreen());
    PlatformSetFullScreen(true);
    EXPECT_TRUE(PlatformIsFullScreen());
    // F11 switches the same thing, and is never the game's key.
    PushKey(SDL_SCANCODE_F11, true);
    PumpMessages();
    EXPECT_FALSE(PlatformIsFullScreen());
    EXPECT_TRUE(PlatformPlayerPresses().keys.empty());
    PushKey(SDL_SCANCODE_F11, false);
    PlatformSetFullScreen(true);
    PlatformSetFullScreen(false);
    EXPECT_FALSE(PlatformIsFullScreen());
    ResizeWindow(SdlTestAccess::Window(*backend), 1280, 720);
}

}  // namespace
