// The simulator's input scripts: rules, merging, and the errors they report.
#include "platform/headless/InputScript.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Scripts are written as short text, parsed, and asked frame by frame which input they hold; the
// answers are compared with literal values or with a plain merge of the rules. Parse takes the
// text and an error string and gives either a script or nothing plus a message, so the tests
// assert the result before they use it. Further tests pin the exact wording of refusals and the
// limits on frames, rules and bytes.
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
    // Frame 11 lies in both 10-12 and 11, so it holds Enter from the first rule and the stick and
    // Pad3 from the second. Pads count from one in the text and from zero in the state: Pad3 is
    // padButtons[2].
    const InputState both = script->At(11);
    EXPECT_TRUE(both.keys[KeyEnter]);
    EXPECT_TRUE(both.padButtons[2]);
    EXPECT_EQ(both.stickX, -500);
    EXPECT_EQ(both.stickY, 250);
    EXPECT_TRUE(script->At(20).mouseDown);
    EXPECT_TRUE(script->At(20).closeRequested);
    EXPECT_EQ(script->At(1000000), InputState{});
}

// Stick values are replaced as a pair, neither added nor kept per axis. On frame 50 both rules
// hold and the later one's 0,-1000 wins, so X drops to 0; on 61 only 0-100 still holds and X is
// 1000 again.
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
    // Frames 0 to 11 take in the empty frames before 3, the overlap on 5 and the empty frames
    // after 9.
    for (int frame = 0; frame < 12; ++frame) EXPECT_EQ(script->At(frame), again->At(frame)) << frame;
}

struct BrokenCase {
    const char* name;
    const char* text;
    const char* message;
};

class BrokenScript : public ::testing::TestWithParam<BrokenCase> {};

// The whole message is compared, so a change of wording in the parser has to be made in the table
// too.
TEST_P(BrokenScript, IsRefusedWithALineNumberAndReason)
{
    const BrokenCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.name;
    EXPECT_EQ(error, c.message) << c.name;
}

// UnknownToken puts its fault on the second line to show that lines are counted. The largest
// signed 64-bit number still reads as a number and fails on the last frame, while twenty nines fit
// no such number and fail as a bad range. Control characters come back as written-out escapes, and
// a long token is cut with its length given.
const BrokenCase brokenCases[] = {
    {"UnknownToken", "1 Enter\n2 Jump\n", "input script line 2: unknown token 'Jump'"},
    {"BadRange", "x-3 Enter", "input script line 1: bad frame range 'x-3' (expected FROM or FROM-TO)"},
    {"NegativeFrame", "-3 Enter", "input script line 1: bad frame range '-3' (expected FROM or FROM-TO)"},
    {"Backwards", "9-3 Enter", "input script line 1: frame range '9-3' ends before it starts"},
    {"NoTokens", "5\n", "input script line 1: no input named after '5'"},
    {"StickOutOfRange", "5 Stick:2000,0", "input script line 1: stick values out of range -1000..1000 in 'Stick:2000,0'"},
    {"StickMalformed", "5 Stick:12", "input script line 1: bad stick token 'Stick:12' (expected Stick:X,Y)"},
    {"LargestSignedFrame", "9223372036854775807 Left",
     "input script line 1: frame range '9223372036854775807' goes beyond the last frame 1000000000000"},
    {"RangeEndsBeyondTheLastFrame", "5-1000000000001 Left",
     "input script line 1: frame range '5-1000000000001' goes beyond the last frame 1000000000000"},
    {"FrameBeyondAnyNumber", "99999999999999999999 Left",
     "input script line 1: bad frame range '99999999999999999999' (expected FROM or FROM-TO)"},
    {"ControlCharacters", "1 Enter\x1b[2J\x7f", "input script line 1: unknown token 'Enter\\x1b[2J\\x7f'"},
    {"LongToken", "1 ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
     "input script line 1: unknown token 'ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ'... "
     "(100 characters)"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, BrokenScript, ::testing::ValuesIn(brokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputScript, TheLastFrameIsAccepted)
{
    std::string error;
    const auto script = InputScript::Parse("999999999990-1000000000000 Left\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->At(InputScript::maxFrame).keys[KeyLeft]);
    EXPECT_FALSE(script->At(InputScript::maxFrame + 1).keys[KeyLeft]);
}

TEST(InputScript, AMillionRulesAreTheMostAScriptHolds)
{
    std::string text;
    for (int rule = 0; rule < 1000000; ++rule) text += "1 C\n";
    std::string error;
    EXPECT_TRUE(InputScript::Parse(text, error)) << error;
    text += "# a comment is no rule\n2 C\n";
    EXPECT_FALSE(InputScript::Parse(text, error));
    EXPECT_EQ(error, "input script line 1000002: more than 1000000 rules");
}

TEST(InputScript, ATextOverThirtyTwoMebibytesIsRefused)
{
    // Filled with '#', the text would be one long comment, so its size is the only reason to
    // refuse it.
    const std::string text(InputScript::maxScriptBytes + 1, '#');
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, error));
    EXPECT_EQ(error, "input script of 33554433 bytes is over the limit of 33554432 bytes");
}

// The sweep along the frame line gives, for every frame asked in any order,
// what merging every rule that holds on that frame gives.
TEST(InputScript, OverlappingRulesMergeAsEachFrameRulesSay)
{
    // The fixed seed gives the same sequence of random numbers on each run, so a failure can be
    // repeated.
    std::mt19937 random(11);
    const char* tokens[] = {"Left", "Right", "Up", "Enter", "Esc", "C", "Pad3", "Click", "Close"};
    std::string text;
    for (int rule = 0; rule < 400; ++rule) {
        const int from = static_cast<int>(random() % 300);
        // Ranges start at 0 to 299 and run up to 59 frames further, so 358 is the last frame a
        // rule can hold and the frames up to 399 check the empty end.
        const int to = from + static_cast<int>(random() % 60);
        text += std::to_string(from) + "-" + std::to_string(to) + " " + tokens[random() % 9];
        if (random() % 3 == 0)
            text += " Stick:" + std::to_string(static_cast<int>(random() % 2001) - 1000) + "," +
                    std::to_string(static_cast<int>(random() % 2001) - 1000);
        text += "\n";
    }
    std::string error;
    const auto script = InputScript::Parse(text, error);
    ASSERT_TRUE(script) << error;

    // The slow but plain answer: all rules in script order, keys and buttons joined, the last
    // stick kept. Without the setsStick test a rule naming no stick would overwrite the one set
    // before it.
    const auto expected = [&](std::int64_t frame) {
        InputState state;
        for (const InputScript::Rule& rule : script->rules) {
            if (frame < rule.from || frame > rule.to) continue;
            state.keys |= rule.held.keys;
            state.padButtons |= rule.held.padButtons;
            state.mouseDown = state.mouseDown || rule.held.mouseDown;
            state.closeRequested = state.closeRequested || rule.held.closeRequested;
            if (rule.setsStick) {
                state.stickX = rule.held.stickX;
                state.stickY = rule.held.stickY;
            }
        }
        return state;
    };
    for (std::int64_t frame = 0; frame < 400; ++frame) EXPECT_EQ(script->At(frame), expected(frame)) << frame;
    // After the pass in rising order, frames are asked at random, so an answer that leaned on the
    // frame asked before would show up here.
    for (int ask = 0; ask < 200; ++ask) {
        const std::int64_t frame = random() % 400;
        EXPECT_EQ(script->At(frame), expected(frame)) << frame;
    }
}

}  // namespace
