// The player's bindings over the physical keys and pad buttons: every key of
// the game checked for each case, so a binding that leaks onto another key
// shows as well as one that does not take.
#include "platform/InputBinder.h"
#include "platform/PadInput.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int keyW = 0x11;
constexpr int keyM = 0x32;

int Button(int number)
{
    return PadInput::ButtonBit(number);
}

struct BindingCase {
    const char* name;
    InputBindings bindings;
    std::set<int> physicalKeys;
    std::set<int> gameKeys;   // the keys the game reads down
    int physicalPad;
    int gamePad;
};

const BindingCase cases[] = {
    {"DefaultsAreTheKeysThemselves", {}, {KeyUp, KeyC, keyW}, {KeyUp, KeyC, keyW},
     Button(3) | Button(8) | PadLeft, Button(3) | Button(8) | PadLeft},
    {"WHoldsUp", {{{KeyUp, {keyW}}}, {}, {}}, {keyW}, {KeyUp, keyW}, 0, 0},
    {"UpBoundElsewhereIgnoresTheArrow", {{{KeyUp, {keyW}}}, {}, {}}, {KeyUp}, {}, 0, 0},
    {"EitherOfTwoKeys", {{{KeyEnter, {KeySpace, KeyEnter}}}, {}, {}}, {KeySpace}, {KeyEnter, KeySpace}, 0, 0},
    {"AnEmptyListIsNeverDown", {{{KeyNum8, {}}}, {}, {}}, {KeyNum8, KeyNum2}, {KeyNum2}, 0, 0},
    {"AWithheldKeyIsInvisible", {{}, {}, {keyM}}, {keyM, KeyDown}, {KeyDown}, 0, 0},
    {"AWithheldKeyHoldsNoBoundKey", {{{KeyEnter, {keyM}}}, {}, {keyM}}, {keyM}, {}, 0, 0},
    {"ConfirmMovedFromThreeToOne", {{}, {{3, {1}}}, {}}, {}, {}, Button(1), Button(1) | Button(3)},
    {"ButtonThreeNoLongerConfirms", {{}, {{3, {1}}}, {}}, {}, {}, Button(3) | PadUp, PadUp},
    {"StartClearedWhenUnlisted", {{}, {{8, {}}}, {}}, {}, {}, Button(8) | Button(2), Button(2)},
    {"ButtonsOutOfRangeAreIgnored", {{}, {{0, {3}}, {40, {3}}, {5, {-1, 99}}}, {}}, {}, {},
     Button(3) | Button(5), Button(3)},
};

TEST(InputBinder, BindingsOverThePhysicalInput)
{
    for (const BindingCase& c : cases) {
        InputBinder binder;
        binder.SetBindings(c.bindings);
        const auto physical = [&](int key) { return c.physicalKeys.count(key) != 0; };
        for (int key = 0; key < 256; ++key)
            EXPECT_EQ(binder.KeyIsDown(key, physical), c.gameKeys.count(key) != 0) << c.name << ", key " << key;
        EXPECT_EQ(binder.PadButtonBits(c.physicalPad), c.gamePad) << c.name;
    }
}

}  // namespace
