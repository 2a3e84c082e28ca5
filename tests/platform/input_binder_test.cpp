// The player's bindings applied to the keys and pad buttons held: a game key
// or button named reads the player's ones bound to it (none: never down), one
// not named reads its own, and the player's own keys never reach the game.
#include "platform/InputBinder.h"
#include "platform/PadInput.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Keys platform.h does not name, by their scan codes.
constexpr int keyZ = 0x2C;
constexpr int keyQ = 0x10;
constexpr int keyF1 = 0x3B;
constexpr int keyM = 0x32;

InputBindings Bindings()
{
    InputBindings bindings;
    bindings.keys[KeyEnter] = {KeySpace, keyZ};
    bindings.keys[KeyBackspace] = {};
    bindings.keys[KeyEscape] = {keyQ, keyF1};
    bindings.withheldKeys = {keyF1, keyM};
    bindings.padButtons[3] = {1};
    bindings.padButtons[7] = {};
    bindings.padButtons[8] = {3, 99};
    return bindings;
}

TEST(InputBinder, KeysReadTheirBoundKeysOrTheirOwn)
{
    struct Case {
        const char* name;
        int gameKey;
        std::set<int> held;
        bool down;
    };
    const Case cases[] = {
        {"BoundKeyHoldsIt", KeyEnter, {keyZ}, true},
        {"ItsOwnKeyNoLonger", KeyEnter, {KeyEnter}, false},
        {"BoundToNothingNeverDown", KeyBackspace, {KeyBackspace}, false},
        {"NotNamedReadsItsOwn", KeyUp, {KeyUp}, true},
        {"NotNamedNotHeld", KeyUp, {KeySpace}, false},
        {"WithheldKeyNeverReachesTheGame", keyM, {keyM}, false},
        {"WithheldKeyInAListDoesNotCount", KeyEscape, {keyF1}, false},
        {"TheRestOfThatListDoes", KeyEscape, {keyQ}, true},
    };
    InputBinder binder;
    binder.Set(Bindings());
    for (const Case& c : cases) {
        EXPECT_EQ(binder.KeyDown(c.gameKey, [&](int key) { return c.held.count(key) != 0; }), c.down) << c.name;
    }

    binder.Set(InputBindings{});
    EXPECT_TRUE(binder.KeyDown(keyM, [](int key) { return key == keyM; })) << "unbound again: the game's own keys";
}

TEST(InputBinder, PadButtonsReadTheirBoundButtons)
{
    const int b = PadInput::ButtonBit(1);
    struct Case {
        const char* name;
        int physical;
        int game;
    };
    const Case cases[] = {
        {"BoundButtonHoldsIt", PadInput::ButtonBit(1), PadInput::ButtonBit(3) | PadInput::ButtonBit(1)},
        {"ItsOwnButtonNoLonger", PadInput::ButtonBit(3), PadInput::ButtonBit(8)},
        {"BoundToNothingNeverDown", PadInput::ButtonBit(7), 0},
        {"NotNamedReadsItsOwn", PadInput::ButtonBit(5), PadInput::ButtonBit(5)},
        {"TheCrossAsItIs", PadLeft | PadUp, PadLeft | PadUp},
        {"Nothing", 0, 0},
    };
    InputBinder binder;
    binder.Set(Bindings());
    for (const Case& c : cases) EXPECT_EQ(binder.PadBits(c.physical), c.game) << c.name;
    EXPECT_EQ(InputBinder{}.PadBits(b | PadDown), b | PadDown) << "nothing bound";
}

}  // namespace
