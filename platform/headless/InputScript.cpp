#include "platform/headless/InputScript.h"

#include "platform/platform.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

namespace {

struct KeyToken {
    const char* name;
    int key;
};

constexpr KeyToken keyTokens[] = {
    {"Left", KeyLeft},   {"Right", KeyRight},   {"Up", KeyUp},         {"Down", KeyDown},
    {"Num2", KeyNum2},   {"Num4", KeyNum4},     {"Num6", KeyNum6},     {"Num8", KeyNum8},
    {"Enter", KeyEnter}, {"Esc", KeyEscape},    {"Backspace", KeyBackspace},
    {"C", KeyC},         {"Space", KeySpace},
};

bool ParseInteger(std::string_view text, std::int64_t& value)
{
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// Applies one token to a rule; false (with a reason) when it is not a token.
bool ApplyToken(const std::string& token, InputScript::Rule& rule, std::string& reason)
{
    for (const KeyToken& key : keyTokens) {
        if (token == key.name) {
            rule.held.keys.set(key.key);
            return true;
        }
    }
    if (token == "Pad3") {
        rule.held.padButtons.set(2);
        return true;
    }
    if (token == "Click") {
        rule.held.mouseDown = true;
        return true;
    }
    if (token == "Close") {
        rule.held.closeRequested = true;
        return true;
    }
    if (token.rfind("Stick:", 0) == 0) {
        const std::string values = token.substr(6);
        const std::size_t comma = values.find(',');
        std::int64_t x = 0;
        std::int64_t y = 0;
        if (comma == std::string::npos || !ParseInteger(std::string_view(values).substr(0, comma), x) ||
            !ParseInteger(std::string_view(values).substr(comma + 1), y)) {
            reason = "bad stick token '" + token + "' (expected Stick:X,Y)";
            return false;
        }
        if (x < -1000 || x > 1000 || y < -1000 || y > 1000) {
            reason = "stick values out of range -1000..1000 in '" + token + "'";
            return false;
        }
        rule.held.stickX = static_cast<int>(x);
        rule.held.stickY = static_cast<int>(y);
        rule.setsStick = true;
        return true;
    }
    reason = "unknown token '" + token + "'";
    return false;
}

// Adds what a rule holds to a frame's state.
void Merge(InputState& state, const InputScript::Rule& rule)
{
    state.keys |= rule.held.keys;
    state.padButtons |= rule.held.padButtons;
    state.mouseDown = state.mouseDown || rule.held.mouseDown;
    state.closeRequested = state.closeRequested || rule.held.closeRequested;
    if (rule.setsStick) {
        state.stickX = rule.held.stickX;
        state.stickY = rule.held.stickY;
    }
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error)
{
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string where = "input script line " + std::to_string(number) + ": ";
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string range;
        if (!(words >> range)) continue;

        Rule rule;
        const std::size_t dash = range.find('-', 1);
        const std::string_view from = std::string_view(range).substr(0, dash);
        const bool fromOk = ParseInteger(from, rule.from);
        const bool toOk = dash == std::string::npos ? (rule.to = rule.from, true)
                                                    : ParseInteger(std::string_view(range).substr(dash + 1), rule.to);
        if (!fromOk || !toOk || rule.from < 0) {
            error = where + "bad frame range '" + range + "' (expected FROM or FROM-TO)";
            return std::nullopt;
        }
        if (rule.to < rule.from) {
            error = where + "frame range '" + range + "' ends before it starts";
            return std::nullopt;
        }
        std::string token;
        int tokens = 0;
        while (words >> token) {
            std::string reason;
            if (!ApplyToken(token, rule, reason)) {
                error = where + reason;
                return std::nullopt;
            }
            ++tokens;
        }
        if (tokens == 0) {
            error = where + "no input named after '" + range + "'";
            return std::nullopt;
        }
        script.rules.push_back(rule);
    }
    return script;
}

// Cuts the frame line into segments of constant input, so At is a binary search.
void InputScript::Compile() const
{
    std::map<std::int64_t, int> boundaries;   // frame -> unused
    for (const Rule& rule : rules) {
        boundaries[rule.from];
        boundaries[rule.to + 1];
    }
    std::vector<std::size_t> order(rules.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return rules[a].from < rules[b].from || (rules[a].from == rules[b].from && a < b);
    });

    segments.clear();
    std::vector<std::size_t> active;
    std::size_t next = 0;
    for (const auto& [frame, unused] : boundaries) {
        while (next < order.size() && rules[order[next]].from <= frame) active.push_back(order[next++]);
        std::erase_if(active, [&](std::size_t i) { return rules[i].to < frame; });
        std::sort(active.begin(), active.end());   // later rules win the stick
        Segment segment;
        segment.from = frame;
        for (const std::size_t i : active) Merge(segment.held, rules[i]);
        segments.push_back(segment);
    }
    compiledRules = rules.size();
}

InputState InputScript::At(std::int64_t frame) const
{
    if (compiledRules != rules.size()) Compile();
    const auto after = std::upper_bound(segments.begin(), segments.end(), frame,
                                        [](std::int64_t f, const Segment& s) { return f < s.from; });
    if (after == segments.begin()) return InputState{};
    return std::prev(after)->held;
}

std::string InputScript::ToText() const
{
    std::ostringstream text;
    for (const Rule& rule : rules) {
        text << rule.from;
        if (rule.to != rule.from) text << '-' << rule.to;
        for (const KeyToken& key : keyTokens)
            if (rule.held.keys[key.key]) text << ' ' << key.name;
        if (rule.held.padButtons[2]) text << " Pad3";
        if (rule.setsStick) text << " Stick:" << rule.held.stickX << ',' << rule.held.stickY;
        if (rule.held.mouseDown) text << " Click";
        if (rule.held.closeRequested) text << " Close";
        text << '\n';
    }
    return text.str();
}
