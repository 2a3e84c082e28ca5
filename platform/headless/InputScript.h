// The simulator's input script: which keys, buttons, stick values, clicks and
// close requests are held on which frames of the frame clock. One rule a line:
//   FROM[-TO] TOKEN [TOKEN ...]      # comment
// Tokens: Left Right Up Down Num2 Num4 Num6 Num8 Enter Esc Backspace C Space
// Pad3 Stick:X,Y Click Close. Frames no rule names have nothing down. Frame
// numbers go up to maxFrame; a script holds at most maxRules rules in at most
// maxScriptBytes of text.
#pragma once

#include "platform/headless/InputState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <queue>
#include <string>
#include <vector>

class InputScript {
public:
    static constexpr std::int64_t maxFrame = 1'000'000'000'000;     // about 530 years at 60 a second
    static constexpr std::size_t maxRules = 1'000'000;
    static constexpr std::size_t maxScriptBytes = 32 * 1024 * 1024;

    struct Rule {
        std::int64_t from = 0;
        std::int64_t to = 0;       // inclusive
        InputState held;           // keys and buttons add up over rules
        bool setsStick = false;    // a later rule's stick replaces an earlier one's
    };

    // Parses a whole script; on error returns nothing and sets error to a
    // one-line message naming the line and the problem.
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);

    // Everything the rules hold down on this frame (rules are merged). Rules
    // may be appended between calls but are not changed once added. Cheapest
    // when frames are asked for in rising order, as a run does.
    InputState At(std::int64_t frame) const;

    // The last frame any rule holds; 0 for no rules.
    std::int64_t LastFrame() const;

    // The script's text form again (used to record what an automatic player did).
    std::string ToText() const;

    // Adds what is held on one more frame (frames in rising order), the way a
    // record is written: a frame that holds what the one before held
    // lengthens that rule, a frame with nothing held adds none.
    void Append(std::int64_t frame, const InputState& held);

    std::vector<Rule> rules;

private:
    // A sweep along the frame line: the rules' starts and ends in frame order,
    // and a count of the rules holding each key, so moving on by a frame costs
    // only the rules that start or end on the way. An earlier frame than the
    // last one asked for, or new rules, start the sweep again.
    struct Sweep {
        std::vector<std::uint32_t> byStart;     // rule indices by first frame
        std::vector<std::uint32_t> byEnd;       // rule indices by last frame
        std::size_t started = 0;
        std::size_t ended = 0;
        std::array<std::uint32_t, 256> keyCount{};
        std::array<std::uint32_t, 16> buttonCount{};
        std::uint32_t mouseCount = 0;
        std::uint32_t closeCount = 0;
        std::priority_queue<std::uint32_t> sticks;   // started stick rules, the latest on top
        InputState held;
        std::int64_t frame = -1;                // the frame `held` is for
    };
    void Restart() const;
    void Advance(std::int64_t frame) const;
    void Count(const Rule& rule, bool starts) const;

    mutable Sweep sweep;
    mutable std::size_t sweptRules = static_cast<std::size_t>(-1);
};
