// The simulator's input script: which keys, buttons, stick values, clicks and
// close requests are held on which frames of the frame clock. One rule a line:
//   FROM[-TO] TOKEN [TOKEN ...]      # comment
// Tokens: Left Right Up Down Num2 Num4 Num6 Num8 Enter Esc Backspace C Space
// Pad3 Stick:X,Y Click Close. Frames no rule names have nothing down.
#pragma once

#include "platform/headless/InputState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class InputScript {
public:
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
    // may be appended between calls but are not changed once added.
    InputState At(std::int64_t frame) const;

    // The script's text form again (used to record what an automatic player did).
    std::string ToText() const;

    std::vector<Rule> rules;

private:
    struct Segment {
        std::int64_t from = 0;     // the state holds from here to the next segment
        InputState held;
    };
    void Compile() const;

    mutable std::vector<Segment> segments;
    mutable std::size_t compiledRules = static_cast<std::size_t>(-1);
};
