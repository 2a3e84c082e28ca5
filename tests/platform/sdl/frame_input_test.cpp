// The game's input on the SDL backend: the shared table of key and pad events
// (tests/support/KeyEventTable.h) as synthesized SDL events and a virtual
// pad, then what only a real window has: taps within one event poll of the
// mouse, and the window losing and regaining the focus.
#include "platform/sdl/GuiWindow.h"
#include "platform/sdl/InputEvents.h"
#include "support/KeyEventTable.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

SDL_Scancode ScancodeOf(int key)
{
    constexpr std::pair<int, SDL_Scancode> codes[] = {
        {KeyLeft, SDL_SCANCODE_LEFT}, {KeyRight, SDL_SCANCODE_RIGHT}, {KeyUp, SDL_SCANCODE_UP},
        {KeyDown, SDL_SCANCODE_DOWN}, {KeyNum2, SDL_SCANCODE_KP_2}, {KeyNum4, SDL_SCANCODE_KP_4},
        {KeyNum6, SDL_SCANCODE_KP_6}, {KeyNum8, SDL_SCANCODE_KP_8}, {KeyEnter, SDL_SCANCODE_RETURN},
        {KeyEscape, SDL_SCANCODE_ESCAPE}, {KeyBackspace, SDL_SCANCODE_BACKSPACE},
    };
    for (const auto& [game, code] : codes)
        if (game == key) return code;
    ADD_FAILURE() << "no scan code for key " << key;
    return SDL_SCANCODE_UNKNOWN;
}

SDL_GameControllerButton PadButtonOf(int number)
{
    switch (number) {
    case 3: return SDL_CONTROLLER_BUTTON_A;
    case 7: return SDL_CONTROLLER_BUTTON_BACK;
    case 8: return SDL_CONTROLLER_BUTTON_START;
    default: ADD_FAILURE() << "no controller button for pad button " << number; return SDL_CONTROLLER_BUTTON_INVALID;
    }
}

// The window and a virtual pad of SDL's standard controller layout; every
// test starts with nothing held and the game's own sampling.
class SdlInput : public VirtualPad {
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
        VirtualPad::TearDown();
        Settle();
        Game.Reset();
        BindPadButtonToKey(Pad1, PadConfirm, KeyC);
    }

    // Frames enough for taps to end and a focus change to be over.
    static void Settle()
    {
        for (int frame = 0; frame < 10; ++frame) PumpMessages();
    }

public:
    // One frame: the events in order (pad buttons through the virtual pad's
    // own events), then the frame's event poll.
    void Frame(const std::vector<KeyEvent>& events)
    {
        for (const KeyEvent& e : events) {
            if (e.padButton != 0) {
                SDL_JoystickSetVirtualButton(joystick, PadButtonOf(e.padButton), e.down ? SDL_PRESSED : SDL_RELEASED);
                SDL_JoystickUpdate();
            } else {
                PushKey(ScancodeOf(e.key), e.down);
            }
        }
        PumpMessages();
    }
};

class SdlKeyEvents : public SdlInput, public ::testing::WithParamInterface<KeyEventCase> {};

}  // namespace

TEST_P(SdlKeyEvents, ReadAsTheTableSays)
{
    ASSERT_TRUE(SdlTestAccess::HasPad(*backend));
    RunKeyEventCase(GetParam(), *this);
}

INSTANTIATE_TEST_SUITE_P(Input, SdlKeyEvents, ::testing::ValuesIn(keyEventCases),
                         [](const ::testing::TestParamInfo<KeyEventCase>& info) { return info.param.name; });

TEST_F(SdlInput, ClickShorterThanAFrameDismissesAsAHeldOneWould)
{
    PushMouseButton(SDL_BUTTON_LEFT, true);
    PushMouseButton(SDL_BUTTON_LEFT, false);
    PumpMessages();
    EXPECT_EQ(AnyInputDown(InputMouse), 1);
    PumpMessages();
    EXPECT_EQ(AnyInputDown(InputMouse), 0);
}

// The player's focus pause, off for a test and on again after it.
class FocusPauseOff {
public:
    FocusPauseOff() { SetFocusPause(false, {}); }
    ~FocusPauseOff() { SetFocusPause(true, {}); }
    FocusPauseOff(const FocusPauseOff&) = delete;
    FocusPauseOff& operator=(const FocusPauseOff&) = delete;
};

TEST_F(SdlInput, WithoutTheFocusPauseLosingTheFocusLetsGoOfTheStroke)
{
    const FocusPauseOff off;
    SDL_Window* window = SdlTestAccess::Window(*backend);
    Frame(ParseKeyEvents("+Right +Enter"));
    SampleFrameInput();
    EXPECT_EQ(Game.StickX, 1000);
    // What SDL sends as the window loses the focus: the held keys let go.
    PushKey(SDL_SCANCODE_RIGHT, false);
    PushKey(SDL_SCANCODE_RETURN, false);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    PumpMessages();
    SampleFrameInput();
    EXPECT_EQ(Game.StickX, 0);
    EXPECT_EQ(Game.ConfirmHeldFrames, 0);
    EXPECT_EQ(KeyIsDown(KeyRight), 0);
}

// The window loses the focus in the middle of a stroke: the frame's messages
// do not come back until the window is in front again and a key is pressed
// afresh; Right held as the focus returns does not count, Right pressed again
// does, and the stroke goes on with it.
TEST_F(SdlInput, TheFocusPauseHoldsTheFrameUntilAFreshPressInFront)
{
    SDL_Window* window = SdlTestAccess::Window(*backend);
    Frame(ParseKeyEvents("+Right"));
    SampleFrameInput();
    ASSERT_EQ(Game.StickX, 1000);

    std::atomic<bool> returned{false};
    std::atomic<bool> pausedWhileHeld{false};
    std::thread player([&] {
        const auto wait = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        wait(150);
        PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
        PushKey(SDL_SCANCODE_RIGHT, true);   // held as the window came back
        wait(400);
        pausedWhileHeld = !returned;
        PushKey(SDL_SCANCODE_RIGHT, false);
        wait(100);
        PushKey(SDL_SCANCODE_RIGHT, true);
    });
    // What SDL sends as the window loses the focus: the held keys let go.
    PushKey(SDL_SCANCODE_RIGHT, false);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    const auto start = std::chrono::steady_clock::now();
    const int closed = PumpMessages();
    returned = true;
    const auto paused = std::chrono::steady_clock::now() - start;
    player.join();

    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(pausedWhileHeld) << "a key held as the window came back ended the pause";
    EXPECT_GE(paused, std::chrono::milliseconds(600));
    SampleFrameInput();
    EXPECT_EQ(Game.StickX, 1000) << "the stroke goes on with the fresh press";
    EXPECT_EQ(KeyIsDown(KeyRight), 1);
    PushKey(SDL_SCANCODE_RIGHT, false);
}

TEST_F(SdlInput, ClosingThePausedWindowEndsThePause)
{
    SDL_Window* window = SdlTestAccess::Window(*backend);
    std::thread player([window] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    });
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    const int closed = PumpMessages();
    player.join();
    EXPECT_EQ(closed, 1);
    SdlTestAccess::ForgetClose(*backend);
}

TEST_F(SdlInput, KeysHeldThroughRegainingTheFocusAreNoFreshPresses)
{
    SDL_Window* window = SdlTestAccess::Window(*backend);
    // Enter held elsewhere: it comes down with the focus, then repeats.
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    PushKey(SDL_SCANCODE_RETURN, true);
    PumpMessages();
    SampleFrameInput();
    EXPECT_EQ(Game.ConfirmHeldFrames, 0);
    for (int frame = 0; frame < 30; ++frame) {
        if (frame % 3 == 0) PushKey(SDL_SCANCODE_RETURN, true, KMOD_NONE, true);
        PumpMessages();
        SampleFrameInput();
        ASSERT_EQ(Game.ConfirmHeldFrames, 0) << "frame " << frame;
        ASSERT_EQ(KeyIsDown(KeyEnter), 0) << "frame " << frame;
    }
    // A key held elsewhere that only shows its repeat, long after the focus came back.
    PushKey(SDL_SCANCODE_UP, true, KMOD_NONE, true);
    PumpMessages();
    EXPECT_EQ(KeyIsDown(KeyUp), 0);
    PushKey(SDL_SCANCODE_UP, false);

    // Let go and pressed again: a press like any other.
    PushKey(SDL_SCANCODE_RETURN, false);
    PumpMessages();
    SampleFrameInput();
    PushKey(SDL_SCANCODE_RETURN, true);
    PumpMessages();
    SampleFrameInput();
    EXPECT_EQ(Game.ConfirmHeldFrames, 1);
    PushKey(SDL_SCANCODE_RETURN, false);
}

TEST_F(SdlInput, KeysPressedOnceTheFocusHasSettledCountAtOnce)
{
    PushWindowEvent(SdlTestAccess::Window(*backend), SDL_WINDOWEVENT_FOCUS_GAINED);
    Settle();
    PushKey(SDL_SCANCODE_RETURN, true);
    PumpMessages();
    SampleFrameInput();
    EXPECT_EQ(Game.ConfirmHeldFrames, 1);
    PushKey(SDL_SCANCODE_RETURN, false);
}
