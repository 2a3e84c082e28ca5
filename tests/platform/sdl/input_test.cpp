// Keyboard, pad and mouse as the game reads them, fed through SDL's own
// event queue and its virtual joystick, and the window's close box.
#include "platform/sdl/GuiWindow.h"
#include "platform/sdl/InputEvents.h"

namespace {

// Presses the keys, lets the window see them, runs the check, releases them.
template <typename Check>
void WithKeysDown(std::initializer_list<SDL_Scancode> codes, Check check)
{
    // Pushing only queues an event; the key state changes when PumpMessages reads the queue. All
    // keys go in before one pump, so the game sees them as pressed between the same two frames.
    for (const SDL_Scancode code : codes) PushKey(code, true);
    PumpMessages();
    check();
    // A fatal failure inside the check returns from the check alone, so the keys are still let go
    // and pumped, and the next reading starts with none of them held.
    for (const SDL_Scancode code : codes) PushKey(code, false);
    PumpMessages();
}

struct StickCase {
    const char* name;
    // The list does not own its elements, and a copied StickCase, such as ValuesIn makes, still
    // points at the same array. That works because stickCases lives as long as the program; a case
    // built inside a function would dangle.
    std::initializer_list<SDL_Scancode> keys;
    // Full deflection is 1000 on each axis and y grows downwards. Diagonals are not scaled: 8 and
    // 6 together give 1000, -1000.
    int x, y, bits;
};

const StickCase stickCases[] = {
    {"Left", {SDL_SCANCODE_LEFT}, -1000, 0, PadLeft},
    {"Right", {SDL_SCANCODE_RIGHT}, 1000, 0, PadRight},
    {"Up", {SDL_SCANCODE_UP}, 0, -1000, PadUp},
    {"Down", {SDL_SCANCODE_DOWN}, 0, 1000, PadDown},
    {"NumPad4", {SDL_SCANCODE_KP_4}, -1000, 0, PadLeft},
    {"NumPad8And6", {SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_6}, 1000, -1000, PadUp | PadRight},
    {"NumPad2", {SDL_SCANCODE_KP_2}, 0, 1000, PadDown},
    // Pressed between the same two frames: Right decides (the order the table
    // of key events in tests/support pins down).
    {"LeftAndRightTogetherRightWins", {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, 1000, 0, PadRight},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const StickCase& c, std::ostream* out)
{
    *out << c.name;
}

class KeyboardStick : public GuiTest, public ::testing::WithParamInterface<StickCase> {};

}  // namespace

TEST_P(KeyboardStick, ArrowsAndNumberPadGiveFullDeflection)
{
    const StickCase& c = GetParam();
    WithKeysDown(c.keys, [&] {
        // No case expects 7, so a PadStick that left its outputs unwritten would fail.
        int x = 7, y = 7;
        PadStick(InputKeyboardAndPad1, &x, &y);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
        // The mask keeps the four direction bits, so a confirm or other button bit cannot disturb
        // the comparison.
        EXPECT_EQ(PadButtons(InputKeyboardAndPad1) & 0x0F, c.bits) << c.name;
    });
    int x = 7, y = 7;
    PadStick(InputKeyboardAndPad1, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

INSTANTIATE_TEST_SUITE_P(Input, KeyboardStick, ::testing::ValuesIn(stickCases),
                         [](const ::testing::TestParamInfo<StickCase>& info) { return info.param.name; });

TEST_F(GuiTest, KeysAreReadByTheirScanCodes)
{
    WithKeysDown({SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_SPACE}, [] {
        EXPECT_EQ(KeyIsDown(KeyEscape), 1);
        EXPECT_EQ(KeyIsDown(KeyBackspace), 1);
        EXPECT_EQ(KeyIsDown(KeySpace), 1);
        EXPECT_EQ(KeyIsDown(KeyEnter), 0);
    });
    EXPECT_EQ(KeyIsDown(KeyEscape), 0);
    EXPECT_EQ(KeyIsDown(0x9999), 0);
}

TEST_F(GuiTest, ConfirmBitFollowsItsBoundKey)
{
    // The binding outlives the test, so it is set here rather than assumed, and put back to KeyC
    // at the end.
    BindPadButtonToKey(Pad1, PadConfirm, KeyC);
    WithKeysDown({SDL_SCANCODE_C}, [] { EXPECT_EQ(PadButtons(InputKeyboardAndPad1), PadConfirm); });
    BindPadButtonToKey(Pad1, PadConfirm, KeyEnter);
    // A new binding replaces the old one: C no longer gives the bit.
    WithKeysDown({SDL_SCANCODE_C}, [] { EXPECT_EQ(PadButtons(InputKeyboardAndPad1), 0); });
    WithKeysDown({SDL_SCANCODE_RETURN}, [] {
        EXPECT_EQ(PadButtons(InputKeyboardAndPad1), PadConfirm);
        // Being bound to a pad button does not use the key up; it still reads as itself.
        EXPECT_EQ(KeyIsDown(KeyEnter), 1);
    });
    BindPadButtonToKey(Pad1, PadConfirm, KeyC);
}

TEST_F(GuiTest, AnyInputSkipsCapsLockAndInputMethodKeys)
{
    WithKeysDown({SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_LANG1, SDL_SCANCODE_INTERNATIONAL4}, [] {
        EXPECT_EQ(AnyInputDown(InputKeys | InputPads | InputMouse), 0);
    });
    WithKeysDown({SDL_SCANCODE_A}, [] {
        EXPECT_EQ(AnyInputDown(InputKeys), 1);
        EXPECT_EQ(AnyInputDown(InputMouse | InputPads), 0);
    });
    PushMouseButton(SDL_BUTTON_LEFT, true);
    PumpMessages();
    EXPECT_EQ(AnyInputDown(InputMouse), 1);
    EXPECT_EQ(AnyInputDown(InputKeys), 0);
    PushMouseButton(SDL_BUTTON_LEFT, false);
    PumpMessages();
    EXPECT_EQ(AnyInputDown(InputKeys | InputPads | InputMouse), 0);
}

TEST_F(GuiTest, AltEnterSwitchesFullScreenWithoutPressingEnter)
{
    SDL_Window* window = SdlTestAccess::Window(*backend);
    BindPadButtonToKey(Pad1, PadConfirm, KeyEnter);
    // Plain Enter confirms first, which shows the key works before Alt is added.
    WithKeysDown({SDL_SCANCODE_RETURN}, [] { EXPECT_EQ(PadButtons(InputKeyboardAndPad1), PadConfirm); });
    // Alt is present only as the event's modifier; no Alt key is pushed.
    PushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
    PumpMessages();
    EXPECT_EQ(KeyIsDown(KeyEnter), 0);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    PushKey(SDL_SCANCODE_RETURN, false, KMOD_LALT);
    // F11 goes down and up within one poll, so the switch has to act on the press event, not on
    // the state after the poll. It also returns the window to windowed mode.
    PushKey(SDL_SCANCODE_F11, true);
    PushKey(SDL_SCANCODE_F11, false);
    PumpMessages();
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    BindPadButtonToKey(Pad1, PadConfirm, KeyC);
}

TEST_F(VirtualPad, ConfirmFaceButtonIsButtonThree)
{
    ASSERT_TRUE(SdlTestAccess::HasPad(*backend));
    EXPECT_EQ(PadButtons(InputKeyboardAndPad1), 0);
    EXPECT_EQ(AnyInputDown(InputPads), 0);
    Set(SDL_CONTROLLER_BUTTON_A, true);
    // The comparison is exact, so the button must set this bit and no other.
    EXPECT_EQ(PadButtons(InputKeyboardAndPad1), PadConfirm);
    EXPECT_EQ(AnyInputDown(InputPads), 1);
    EXPECT_EQ(AnyInputDown(InputKeys | InputMouse), 0);
    Set(SDL_CONTROLLER_BUTTON_A, false);
    Set(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_EQ(PadButtons(InputKeyboardAndPad1), 0x10);
    Set(SDL_CONTROLLER_BUTTON_X, false);
    Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(PadButtons(InputKeyboardAndPad1), PadLeft);
    int x = 0, y = 0;
    PadStick(InputKeyboardAndPad1, &x, &y);
    // The direction pad moves the stick as well as setting its bit, with full deflection like an
    // arrow key.
    EXPECT_EQ(x, -1000);
    Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(PadButtons(InputKeyboardAndPad1), 0);
}

TEST_F(VirtualPad, StickHasADeadZoneAndFullRange)
{
    struct Reading { Sint16 rawX, rawY; int x, y; };
    const Reading readings[] = {
        {0, 0, 0, 0}, {3000, -2500, 0, 0}, {32767, 0, 1000, 0}, {-32768, 0, -1000, 0},
        {0, 32767, 0, 1000}, {0, -32768, 0, -1000}, {16384, 0, 0, 0},
    };
    for (const Reading& r : readings) {
        Set(SDL_CONTROLLER_AXIS_LEFTX, r.rawX);
        Set(SDL_CONTROLLER_AXIS_LEFTY, r.rawY);
        int x = 7, y = 7;
        PadStick(InputKeyboardAndPad1, &x, &y);
        // This row's x and y are not used. Straight scaling would give 16384 * 1000 / 32767 = 500,
        // which the upper bound rejects, so the dead zone must take its share off.
        if (r.rawX == 16384) {
            // Half way: past the dead zone, short of full.
            EXPECT_GT(x, 200);
            EXPECT_LT(x, 500);
            continue;
        }
        EXPECT_EQ(x, r.x) << r.rawX << ", " << r.rawY;
        EXPECT_EQ(y, r.y) << r.rawX << ", " << r.rawY;
    }
    // The keyboard alone reads no pad.
    Set(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    int x = 7, y = 7;
    PadStick(0x1000, &x, &y);
    EXPECT_EQ(x, 0);
    // The last reading left the vertical axis at 0, so PadRight stands alone.
    EXPECT_EQ(PadButtons(InputKeyboardAndPad1), PadRight);
}

TEST_F(VirtualPad, PadsComeAndGo)
{
    EXPECT_TRUE(SdlTestAccess::HasPad(*backend));
    SDL_JoystickClose(joystick);
    // The fixture's members are cleared so that nothing uses the closed handle or the detached
    // index before the new pad fills them again.
    joystick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    // The backend learns of a pad leaving or arriving through the event poll, so each change needs
    // a pump before HasPad is asked.
    PumpMessages();
    EXPECT_FALSE(SdlTestAccess::HasPad(*backend));
    EXPECT_EQ(PadButtons(InputKeyboardAndPad1), 0);

    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    PumpMessages();
    EXPECT_TRUE(SdlTestAccess::HasPad(*backend));
    joystick = SDL_JoystickOpen(device);
    Set(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(PadButtons(InputKeyboardAndPad1), PadConfirm);
}

TEST(GuiWindowClose, CloseBoxIsReportedAndStaysReported)
{
    SdlBackend* backend = GuiBackend();
    ASSERT_NE(backend, nullptr);
    // This needs a window with no close reported yet; a test that closes it earlier must forget
    // the close, as the paused-window test does.
    EXPECT_EQ(PumpMessages(), 0);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(SdlTestAccess::Window(*backend));
    SDL_PushEvent(&event);
    EXPECT_NE(PumpMessages(), 0);
    // No second close event was pushed, so this answer has to come from a remembered close.
    EXPECT_NE(PumpMessages(), 0);
}
