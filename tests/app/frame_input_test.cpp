// The game's input on the headless backend: the shared table of key and pad
// events (tests/support/KeyEventTable.h), each frame's events turned into the
// whole frames a script holds, and the stick rules on top of the pad's stick.
#include "support/KeyEventTable.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A key pressed since the frame before is down on this frame even if it was
// let go again: a script holds whole frames.
class HeadlessKeys {
public:
    explicit HeadlessKeys(HeadlessBackend& backend) : backend(backend) {}

    void Frame(const std::vector<KeyEvent>& events)
    {
        for (const KeyEvent& e : events) Set(held, e, e.down);
        InputState frame = held;
        for (const KeyEvent& e : events)
            if (e.down) Set(frame, e, true);
        backend.SetInput(frame);
        PumpMessages();
        PresentFrame();
    }

private:
    static void Set(InputState& state, const KeyEvent& e, bool down)
    {
        if (e.padButton != 0)
            state.padButtons.set(static_cast<std::size_t>(e.padButton - 1), down);
        else
            state.keys.set(static_cast<std::size_t>(e.key), down);
    }

    HeadlessBackend& backend;
    InputState held;
};

class HeadlessKeyEvents : public HeadlessTest, public ::testing::WithParamInterface<KeyEventCase> {};

TEST_P(HeadlessKeyEvents, ReadAsTheTableSays)
{
    HeadlessKeys keys(*backend);
    RunKeyEventCase(GetParam(), keys);
}

INSTANTIATE_TEST_SUITE_P(Input, HeadlessKeyEvents, ::testing::ValuesIn(keyEventCases),
                         [](const ::testing::TestParamInfo<KeyEventCase>& info) { return info.param.name; });

class FrameInput : public HeadlessTest {};

TEST_F(FrameInput, AnAxisNoKeyPushesReadsThePadsStick)
{
    Hold({KeyLeft, KeyRight}, 300, -200);
    SampleFrameInput();
    EXPECT_EQ(Game.StickX, 1000);
    EXPECT_EQ(Game.StickY, -200);
    Hold({KeyLeft}, 300, -200);
    SampleFrameInput();
    EXPECT_EQ(Game.StickX, -1000) << "Right let go: the axis goes back to Left, not to the stick";
    Hold({}, 300, -200);
    SampleFrameInput();
    EXPECT_EQ(Game.StickX, 300);
}

TEST_F(FrameInput, PadDirectionBitsFollowTheResolvedStick)
{
    Hold({KeyDown});
    SampleFrameInput();
    Hold({KeyDown, KeyUp});
    SampleFrameInput();
    EXPECT_EQ(Game.PadBits & (PadUp | PadDown), PadUp);
}

}  // namespace
