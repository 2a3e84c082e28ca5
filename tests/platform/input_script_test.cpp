// The simulator's input scripts: rules, merging, and the errors they report.
#include "platform/headless/InputScript.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace {

TEST(InputScript, RulesHoldTheirTokensOnTheirFramesOnly)
{
    std::string error;
    const auto script = InputScript::Parse(
        "# a comment\n\n10-12 Enter Left  # held\r\n11 Stick:-500,250 Pad3\n20 Click Close\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->At(9), InputState{});
    EXPECT_TRUE(script->At(10).keys[KeyEnter]);
    EXPECT_TRUE(script->At(12).keys[KeyLeft]);
    EXPECT_FALSE(script->At(13).keys[KeyEnter]);
    const InputState both = script->At(11);
    EXPECT_TRUE(both.keys[KeyEnter]);
    EXPECT_TRUE(both.padButtons[2]);
    EXPECT_EQ(both.stickX, -500);
    EXPECT_EQ(both.stickY, 250);
    EXPECT_TRUE(script->At(20).mouseDown);
    EXPECT_TRUE(script->At(20).closeRequested);
    EXPECT_EQ(script->At(1000000), InputState{});
}

TEST(InputScript, ALaterRuleReplacesTheStick)
{
    std::string error;
    const auto script = InputScript::Parse("0-100 Stick:1000,0\n50-60 Stick:0,-1000\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->At(49).stickX, 1000);
    EXPECT_EQ(script->At(50).stickX, 0);
    EXPECT_EQ(script->At(50).stickY, -1000);
    EXPECT_EQ(script->At(61).stickX, 1000);
}

TEST(InputScript, TextFormReadsBackTheSame)
{
    std::string error;
    const auto script = InputScript::Parse("3-9 Up Num8 Esc\n5 Stick:7,-7 Click\n", error);
    ASSERT_TRUE(script);
    const auto again = InputScript::Parse(script->ToText(), error);
    ASSERT_TRUE(again) << error;
    for (int frame = 0; frame < 12; ++frame) EXPECT_EQ(script->At(frame), again->At(frame)) << frame;
}

struct BrokenCase {
    const char* name;
    const char* text;
    const char* message;
};

class BrokenScript : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenScript, IsRefusedWithALineNumberAndReason)
{
    const BrokenCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.name;
    EXPECT_EQ(error, c.message) << c.name;
}

const BrokenCase brokenCases[] = {
    {"UnknownToken", "1 Enter\n2 Jump\n", "input script line 2: unknown token 'Jump'"},
    {"BadRange", "x-3 Enter", "input script line 1: bad frame range 'x-3' (expected FROM or FROM-TO)"},
    {"NegativeFrame", "-3 Enter", "input script line 1: bad frame range '-3' (expected FROM or FROM-TO)"},
    {"Backwards", "9-3 Enter", "input script line 1: frame range '9-3' ends before it starts"},
    {"NoTokens", "5\n", "input script line 1: no input named after '5'"},
    {"StickOutOfRange", "5 Stick:2000,0", "input script line 1: stick values out of range -1000..1000 in 'Stick:2000,0'"},
    {"StickMalformed", "5 Stick:12", "input script line 1: bad stick token 'Stick:12' (expected Stick:X,Y)"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, BrokenScript, ::testing::ValuesIn(brokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
