// The page's keyboard, mouse and game pad read by the desktop's rules.
#include "platform/platform.h"
#include "platform/web/WebInput.h"

#include <gtest/gtest.h>

namespace {

// Keys platform.h does not name, by their scan codes.
constexpr int keyD = 0x20;
constexpr int keyQ = 0x10;
constexpr int keyF1 = 0x3B;

// The padKind of a pad in the browser's standard layout. The indexes given to Pad count in that
// layout: 0 is the bottom face button, 9 is Start, 13 is the cross's down.
constexpr int standardMapping = 1;

// A snapshot of all that is held, not of changes: a key left out of the next one counts as let go.
PageInput Keys(std::initializer_list<int> keys)
{
    PageInput input;
    for (const int key : keys) input.keys.set(static_cast<std::size_t>(key));
    return input;
}

// Positive x is right and positive y is down. Even with no buttons the pad counts as connected,
// unlike in an empty PageInput.
PageInput Pad(std::initializer_list<int> buttons, float x = 0.0f, float y = 0.0f)
{
    PageInput input;
    input.padKind = standardMapping;
    for (const int button : buttons) input.padButtons[static_cast<std::size_t>(button)] = true;
    input.padAxes[0] = x;
    input.padAxes[1] = y;
    return input;
}

// A finger dragging (dx, dy) page pixels on a canvas whose shorter side is 400.
PageInput Finger(double dx, double dy)
{
    PageInput input;
    input.touch.steering = true;
    input.touch.dragX = dx;
    input.touch.dragY = dy;
    input.touch.shorterSide = 400.0;
    return input;
}

// A touch lifted since the last frame, after durationMs, having strayed farthest pixels.
PageInput Lifted(PageInput input, double durationMs, double farthest)
{
    // Set again here because the snapshot passed in may be empty, and without a canvas size no
    // touch counts as a tap.
    input.touch.shorterSide = 400.0;
    input.touch.lifted.push_back(LiftedTouch{durationMs, farthest, 640.0, 360.0});
    return input;
}

// One snapshot and what it must read as: the stick from -1000 to 1000 on each axis, y growing
// downwards, and the button bits beside it.
struct StickCase {
    const char* name;
    PageInput input;
    int x, y;
    int bits;   // PadButtons(InputKeyboardAndPad1)
};

TEST(WebInput, StickAndDirections)
{
    // Stick values start from 0 at the dead zone's edge, so half way reads 343 rather than 500 and
    // sets no direction bit, while 0.7 reads 606 and does.
    const StickCase cases[] = {
        {"Nothing", PageInput{}, 0, 0, 0},
        {"RightArrow", Keys({KeyRight}), 1000, 0, PadRight},
        {"NumberPadUp", Keys({KeyNum8}), 0, -1000, PadUp},
        {"OppositeArrowsTogetherRightWins", Keys({KeyLeft, KeyRight}), 1000, 0, PadRight},
        {"CrossDown", Pad({13}), 0, 1000, PadDown},
        {"StickInDeadZone", Pad({}, 0.2f, 0.0f), 0, 0, 0},
        {"StickFullRight", Pad({}, 1.0f, 0.0f), 1000, 0, PadRight},
        {"StickPastHalfSetsBits", Pad({}, 0.0f, -0.7f), 0, -606, PadUp},
        {"StickShortOfHalf", Pad({}, 0.5f, 0.0f), 343, 0, 0},
        // A finger reads as the stick pushed as far: the rim is a drag of 48 pixels.
        {"FingerHalfWay", Finger(24, 0), 343, 0, 0},
        {"FingerPastHalfSetsBits", Finger(0, -33.6), 0, -606, PadUp},
        {"FingerInDeadZone", Finger(-10, 0), 0, 0, 0},
        {"FingerStandsInForThePadsStick", [] {
             PageInput input = Finger(0, 48);
             input.padKind = standardMapping;
             // The pad's stick is held full left, yet x must read 0: the finger replaces the stick
             // and is not added to it.
             input.padAxes[0] = -1.0f;
             return input;
         }(), 0, 1000, PadDown},
        {"ArrowKeyOverFinger", [] {
             PageInput input = Finger(-48, 0);
             // The key decides the stick's value, but the bits of both are joined, so left and
             // right are set together.
             input.keys.set(KeyRight);
             return input;
         }(), 1000, 0, PadRight | PadLeft},
        {"TapConfirms", Lifted(PageInput{}, 90, 2), 0, 0, PadConfirm},
        {"SecondFingerTapsWhileTheFirstSteers", Lifted(Finger(48, 0), 90, 2), 1000, 0, PadRight | PadConfirm},
        {"LongTouchDoesNotConfirm", Lifted(PageInput{}, 600, 2), 0, 0, 0},
        {"StrokeDoesNotConfirm", Lifted(PageInput{}, 90, 30), 0, 0, 0},
    };
    for (const StickCase& c : cases) {
        // A new reader for each case, since it remembers earlier snapshots and the order in which
        // keys went down.
        WebInput input;
        input.Update(c.input);
        int x = 0, y = 0;
        input.PadStick(InputKeyboardAndPad1, &x, &y);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
        EXPECT_EQ(input.PadButtons(InputKeyboardAndPad1), c.bits) << c.name;
    }
}

TEST(WebInput, TheLastPressedOfOppositeKeysSteers)
{
    WebInput input;
    input.Update(Keys({KeyRight}));
    // Left is the newer press, so it wins here; when both arrive in one snapshot, right does.
    input.Update(Keys({KeyRight, KeyLeft}));
    int x = 0, y = 0;
    input.PadStick(InputKeyboardAndPad1, &x, &y);
    EXPECT_EQ(x, -1000);
    input.Update(Keys({KeyRight}));
    input.PadStick(InputKeyboardAndPad1, &x, &y);
    EXPECT_EQ(x, 1000) << "letting go hands the axis back to the key still held";
}

TEST(WebInput, ConfirmIsButtonThreeOrItsKey)
{
    WebInput input;
    input.Update(Pad({0}));   // A, the bottom face button
    EXPECT_EQ(input.PadButtons(InputKeyboardAndPad1), PadConfirm);
    input.Update(Keys({KeyC}));
    EXPECT_EQ(input.PadButtons(InputKeyboardAndPad1), PadConfirm);
    input.BindPadButtonToKey(Pad1, PadConfirm, KeyEnter);
    // The new key replaces C rather than joining it, and at once: C is still held in the same
    // snapshot and no longer confirms.
    EXPECT_EQ(input.PadButtons(InputKeyboardAndPad1), 0);
    input.Update(Keys({KeyEnter}));
    EXPECT_EQ(input.PadButtons(InputKeyboardAndPad1), PadConfirm);
}

// The browser's index order differs from the game's numbers. Index 0 is button 3, so its bit is
// 0x10 << 2 = 0x40, the one that confirms.
TEST(WebInput, FaceButtonsNumberedAsOnTheDesktop)
{
    // X 1, Y 2, A 3, B 4: bit 0x10 << (n - 1).
    const std::pair<int, int> buttons[] = {{2, 0x10}, {3, 0x20}, {0, 0x40}, {1, 0x80}, {8, PadBack}, {9, PadStart}};
    for (const auto& [index, bit] : buttons) {
        WebInput input;
        input.Update(Pad({index}));
        EXPECT_EQ(input.PadButtons(Pad1), bit) << index;
    }
}

TEST(WebInput, AnyInputIgnoresCapsLock)
{
    WebInput input;
    input.Update(Keys({KeyCapsLock}));
    EXPECT_EQ(input.AnyInputDown(InputKeys | InputPads | InputMouse), 0);
    input.Update(Keys({KeySpace}));
    EXPECT_EQ(input.AnyInputDown(InputKeys), 1);
    EXPECT_EQ(input.AnyInputDown(InputPads), 0);
    PageInput mouse;
    mouse.mouseButtons = 1;
    input.Update(mouse);
    EXPECT_EQ(input.AnyInputDown(InputMouse), 1);
    EXPECT_EQ(input.AnyInputDown(InputKeys), 0);
    // A connected pad with its stick centred is not input; a pressed button is.
    input.Update(Pad({}, 0.0f, 0.0f));
    EXPECT_EQ(input.AnyInputDown(InputPads), 0);
    input.Update(Pad({1}));
    EXPECT_EQ(input.AnyInputDown(InputPads), 1);
}

// A tap presses confirm for one frame; the quit button is Esc for one frame;
// a finger at rest is no input, a tap or a drag past the dead zone is.
TEST(WebInput, TouchTapsAndQuitLastOneFrame)
{
    WebInput input;
    // The finger is steering, but about 7 pixels from its start, inside the dead zone of a 48
    // pixel rim.
    input.Update(Finger(5, 5));
    EXPECT_EQ(input.AnyInputDown(InputKeys | InputPads | InputMouse), 0) << "a finger at rest";
    input.Update(Lifted(PageInput{}, 90, 5));
    EXPECT_EQ(input.PadButtons(InputKeyboardAndPad1), PadConfirm);
    EXPECT_EQ(input.AnyInputDown(InputPads), 1) << "a tap passes the rule screen";
    // The page reports a lifted touch in one snapshot only, so confirm must go with it and not
    // stay held.
    input.Update(PageInput{});
    EXPECT_EQ(input.PadButtons(InputKeyboardAndPad1), 0) << "the frame after the tap";
    input.Update(Finger(0, 30));
    EXPECT_EQ(input.AnyInputDown(InputPads), 1) << "a drag";

    PageInput quit;
    quit.touch.quit = true;
    input.Update(quit);
    EXPECT_EQ(input.KeyIsDown(KeyEscape), 1);
    input.Update(PageInput{});
    EXPECT_EQ(input.KeyIsDown(KeyEscape), 0);
}

TEST(WebInput, KeyboardAloneDoesNotReadThePad)
{
    WebInput input;
    // The bottom face button and the cross's down are both held, so a reading that included the
    // pad would show confirm and a y of 1000.
    input.Update(Pad({0, 13}));
    EXPECT_EQ(input.PadButtons(0x1000), 0);
    int x = 0, y = 0;
    input.PadStick(0x1000, &x, &y);
    EXPECT_EQ(y, 0);
}


// The player's bindings reach the keyboard and the pad's buttons; the touch
// controls keep their meaning whatever is bound.
TEST(WebInput, BindingsApplyToKeysAndPadButtons)
{
    // Each entry goes from what the game asks for to what the player presses: D answers for the
    // right arrow, Q for Escape, and pad button 1 for the game's button 3. Withheld keys are
    // hidden from the game altogether.
    InputBindings bindings;
    bindings.keys[KeyRight] = {keyD};
    bindings.keys[KeyEscape] = {keyQ};
    bindings.padButtons[3] = {1};
    bindings.withheldKeys = {keyF1};
    WebInput input;
    input.SetBindings(bindings);

    input.Update(Keys({keyD}));
    EXPECT_EQ(input.KeyIsDown(KeyRight), 1);
    EXPECT_EQ(input.KeyIsDown(keyD), 1) << "a key not named reads its own";
    int x = 0, y = 0;
    input.PadStick(InputKeyboardAndPad1, &x, &y);
    EXPECT_EQ(x, 1000) << "the bound key steers";
    input.Update(Keys({KeyRight}));
    // A binding replaces the key's own meaning, so the arrow itself no longer steers.
    EXPECT_EQ(input.KeyIsDown(KeyRight), 0);
    input.Update(Keys({keyF1}));
    EXPECT_EQ(input.KeyIsDown(keyF1), 0);
    EXPECT_EQ(input.AnyInputDown(InputKeys), 0) << "the player's own key is not any key";

    input.Update(Pad({2}));   // X, button 1
    // Button 1 has no entry of its own, so it keeps its own bit besides standing for button 3.
    EXPECT_EQ(input.PadButtons(Pad1), PadConfirm | PadInput::ButtonBit(1));
    input.Update(Pad({0}));   // A, button 3
    // Button 3 was handed to button 1, so pressing it gives nothing.
    EXPECT_EQ(input.PadButtons(Pad1), 0);

    input.Update(Lifted(PageInput{}, 90, 2));
    EXPECT_EQ(input.PadButtons(InputKeyboardAndPad1), PadConfirm) << "a tap confirms";
    PageInput quit;
    quit.touch.quit = true;
    input.Update(quit);
    EXPECT_EQ(input.KeyIsDown(KeyEscape), 1) << "the quit button quits";
}

// Presses by scan code and button number, before any binding: only what came
// down since the last snapshot; a click or a tap with its place on the screen.
TEST(WebInput, PlayerPressesAreFreshAndUnbound)
{
    InputBindings bindings;
    bindings.keys[KeyEnter] = {KeySpace};
    bindings.withheldKeys = {keyF1};
    WebInput input;
    input.SetBindings(bindings);

    input.Update(Keys({KeyEnter}));
    input.Update(Keys({KeyEnter, keyF1, KeySpace}));
    // Space is listed as itself, not as the Enter it is bound to, and F1 is listed although the
    // game cannot see it.
    EXPECT_EQ(input.Presses().keys, (std::vector<int>{KeySpace, keyF1})) << "Enter was held already";
    EXPECT_TRUE(input.PressedAfresh());
    input.Update(Keys({KeyEnter, keyF1, KeySpace}));
    EXPECT_TRUE(input.Presses().keys.empty());
    EXPECT_FALSE(input.PressedAfresh()) << "keys held on";

    PageInput pad = Pad({0, 9});
    input.Update(pad);
    // Given as button numbers, not browser indexes: index 0 is button 3 and index 9 is button 8.
    EXPECT_EQ(input.Presses().padButtons, (std::vector<int>{3, 8}));
    EXPECT_TRUE(input.Presses().padConnected);
    pad.padButtons[2] = true;
    input.Update(pad);
    // Buttons 3 and 8 are still held from the snapshot before, so only index 2, button 1, is new.
    EXPECT_EQ(input.Presses().padButtons, (std::vector<int>{1}));
    input.Update(PageInput{});
    EXPECT_FALSE(input.Presses().padConnected);

    struct Pointer {
        const char* name;
        PageInput input;
        bool pointer;
        int x, y;
        int bits;
    };
    PageInput click;
    // Fractions are cut off, not rounded: 30.9 must come out as 30.
    click.click = PageClick{true, 1250.4, 30.9};
    click.mouseButtons = 1;
    PageInput inTheBars;
    // A negative x lies left of the picture, so the click is dropped and the place stays 0, 0.
    inTheBars.click = PageClick{true, -12.0, 300.0};
    PageInput tap;
    tap.touch.shorterSide = 400.0;
    tap.touch.lifted.push_back(LiftedTouch{90, 2, 1200.0, 40.0});
    PageInput stroke;
    stroke.touch.shorterSide = 400.0;
    stroke.touch.lifted.push_back(LiftedTouch{90, 40, 1200.0, 40.0});
    const Pointer pointers[] = {
        {"Click", click, true, 1250, 30, 0},
        {"ClickInTheLetterboxBars", inTheBars, false, 0, 0, 0},
        {"TapGivesItsPlaceAndConfirms", tap, true, 1200, 40, PadConfirm},
        {"StrokeIsNoTap", stroke, false, 0, 0, 0},
    };
    for (const Pointer& c : pointers) {
        WebInput fresh;
        fresh.Update(c.input);
        EXPECT_EQ(fresh.Presses().pointer, c.pointer) << c.name;
        EXPECT_EQ(fresh.Presses().pointerX, c.x) << c.name;
        EXPECT_EQ(fresh.Presses().pointerY, c.y) << c.name;
        // A tap both points and confirms, while a mouse click only points.
        EXPECT_EQ(fresh.PadButtons(InputKeyboardAndPad1), c.bits) << c.name;
    }
}

// What is held when the player's screen closes counts again only once let
// go and pressed again; what is pressed afterwards counts at once.
TEST(WebInput, ForgottenInputCountsOnceLetGo)
{
    WebInput input;
    PageInput held = Pad({0}, 1.0f, 0.0f);
    held.keys.set(KeyEnter);
    held.mouseButtons = 1;
    input.Update(held);
    // Works on the snapshot already read, without waiting for the next update.
    input.ForgetHeld();
    EXPECT_EQ(input.AnyInputDown(InputKeys | InputPads | InputMouse), 0) << "forgotten at once";

    PageInput more = held;
    more.keys.set(KeyRight);
    // All that was forgotten is still held here, with one new key added, so the two must be told
    // apart key by key.
    input.Update(more);
    EXPECT_EQ(input.KeyIsDown(KeyEnter), 0);
    EXPECT_EQ(input.KeyIsDown(KeyRight), 1) << "pressed after";
    // Asks for the pad alone, so the right arrow just pressed does not add its direction bit.
    EXPECT_EQ(input.PadButtons(Pad1), 0) << "the button and the stick still held";

    // The stick need not return to exact zero: 0.1 is within the dead zone and counts as let go.
    PageInput letGo = Pad({}, 0.1f, 0.0f);
    input.Update(letGo);
    input.Update(held);
    EXPECT_EQ(input.KeyIsDown(KeyEnter), 1);
    EXPECT_EQ(input.PadButtons(Pad1), PadConfirm | PadRight);
    EXPECT_EQ(input.AnyInputDown(InputMouse), 1);

    // A finger steering, and a tap lifted in the frame the screen closed.
    WebInput touch;
    touch.Update(Lifted(Finger(48, 0), 90, 2));
    touch.ForgetHeld();
    EXPECT_EQ(touch.PadButtons(InputKeyboardAndPad1), 0);
    touch.Update(Finger(48, 0));
    EXPECT_EQ(touch.PadButtons(InputKeyboardAndPad1), 0) << "the same finger";
    // A snapshot with no finger has to come between, or the next drag would still be the forgotten
    // one.
    touch.Update(PageInput{});
    touch.Update(Finger(48, 0));
    EXPECT_EQ(touch.PadButtons(InputKeyboardAndPad1), PadRight) << "a finger put down again";
}

}  // namespace
