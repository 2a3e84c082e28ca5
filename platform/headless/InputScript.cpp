/*
 * Turns a text script into rules that hold inputs over frame ranges, answers which inputs are held
 * at a given frame, and does the reverse: gathers recorded input into rules and writes them out as
 * text. Lookups go through a cached sweep that walks the rules' starts and ends forward in time,
 * so asking for rising frames costs little, while going back rebuilds it. The const lookup methods
 * write to that sweep, so threads sharing one script need a lock around them.
 */
#include "platform/headless/InputScript.h"

#include "platform/headless/QuotedToken.h"
#include "platform/platform.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <sstream>
#include <string_view>

namespace {

struct KeyToken {
    const char* name;
    int key;
};

// Shared by ApplyToken and ToText, so a key added here can be both read and written. The table's
// order is the order in which ToText names the keys of a rule.
constexpr KeyToken keyTokens[] = {
    {"Left", KeyLeft},   {"Right", KeyRight},   {"Up", KeyUp},         {"Down", KeyDown},
    {"Num2", KeyNum2},   {"Num4", KeyNum4},     {"Num6", KeyNum6},     {"Num8", KeyNum8},
    {"Enter", KeyEnter}, {"Esc", KeyEscape},    {"Backspace", KeyBackspace},
    {"C", KeyC},         {"Space", KeySpace},
};

// Succeeds only when the whole text is one number: "12x" fails because parsing stops before the
// end, and a value too large for 64 bits fails through the error code. A minus sign is accepted,
// so callers check the range themselves.
bool ParseInteger(std::string_view text, std::int64_t& value)
{
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// Applies one token to a rule; false (with a reason) when it is not a token.
bool ApplyToken(std::string_view token, InputScript::Rule& rule, std::string& reason)
{
    for (const KeyToken& key : keyTokens) {
        if (token == key.name) {
            rule.held.keys.set(key.key);
            return true;
        }
    }
    if (token == "Pad3") {
        // Buttons are counted from one in the script and from zero in the set, so Pad3 is bit 2.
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
    if (token.starts_with("Stick:")) {
        const std::string_view values = token.substr(6);
        const std::size_t comma = values.find(',');
        std::int64_t x = 0;
        std::int64_t y = 0;
        if (comma == std::string_view::npos || !ParseInteger(values.substr(0, comma), x) ||
            !ParseInteger(values.substr(comma + 1), y)) {
            reason = "bad stick token " + QuotedToken(token) + " (expected Stick:X,Y)";
            return false;
        }
        // Checked while the values are still 64 bits wide, so the narrowing to int below cannot
        // change them.
        if (x < -1000 || x > 1000 || y < -1000 || y > 1000) {
            reason = "stick values out of range -1000..1000 in " + QuotedToken(token);
            return false;
        }
        rule.held.stickX = static_cast<int>(x);
        rule.held.stickY = static_cast<int>(y);
        // Kept apart from the values because Stick:0,0 is a real instruction: it lets a rule hold
        // the stick at the centre while another stick rule is running.
        rule.setsStick = true;
        return true;
    }
    reason = "unknown token " + QuotedToken(token);
    return false;
}

// The white-space separated words of a line, as a stream would read them.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        const std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Trailing white space leaves an empty word at the end of the line, which must not be
        // taken for a token.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// FROM or FROM-TO, both within 0..maxFrame and in order; false with a reason.
bool ParseRange(std::string_view range, InputScript::Rule& rule, std::string& reason)
{
    // The search starts at 1 so that a leading minus stays with the number: "-5" is read as a
    // single frame, -5, and then refused as negative instead of being split.
    const std::size_t dash = range.find('-', 1);
    const bool fromOk = ParseInteger(range.substr(0, dash), rule.from);
    const bool toOk = dash == std::string_view::npos ? (rule.to = rule.from, true)
                                                      : ParseInteger(range.substr(dash + 1), rule.to);
    if (!fromOk || !toOk || rule.from < 0) {
        reason = "bad frame range " + QuotedToken(range) + " (expected FROM or FROM-TO)";
        return false;
    }
    if (rule.from > InputScript::maxFrame || rule.to > InputScript::maxFrame) {
        reason = "frame range " + QuotedToken(range) + " goes beyond the last frame " +
                 std::to_string(InputScript::maxFrame);
        return false;
    }
    if (rule.to < rule.from) {
        reason = "frame range " + QuotedToken(range) + " ends before it starts";
        return false;
    }
    return true;
}

// The indices of the set bits of a key set, in rising order.
template <std::size_t Bits, typename Visit>
void ForEachSet(const std::bitset<Bits>& set, Visit visit)
{
    if (set.none()) return;
    // Masks each shifted set down to its low 64 bits, since to_ullong throws when a higher bit is
    // set. Bit 70, for example, is found in the round with base 64 as bit 6 and visited as 64 + 6.
    const std::bitset<Bits> word(~0ULL);
    for (std::size_t base = 0; base < Bits; base += 64) {
        for (std::uint64_t bits = ((set >> base) & word).to_ullong(); bits != 0; bits &= bits - 1)
            visit(base + static_cast<std::size_t>(std::countr_zero(bits)));
    }
}

}  // namespace

// Stops at the first bad line, giving its number and the reason in error; on success error is left
// untouched. Blank and comment-only lines are skipped but still counted, so the number matches the
// line in the text.
std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error)
{
    if (text.size() > maxScriptBytes) {
        error = "input script of " + std::to_string(text.size()) + " bytes is over the limit of " +
                std::to_string(maxScriptBytes) + " bytes";
        return std::nullopt;
    }
    InputScript script;
    const std::string_view all(text);
    std::size_t number = 0;
    for (std::size_t start = 0; start < all.size();) {
        // A last line without a newline ends at the end of the text.
        const std::size_t end = std::min(all.find('\n', start), all.size());
        std::string_view line = all.substr(start, end - start);
        start = end + 1;
        ++number;
        line = line.substr(0, line.find('#'));
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        const auto fail = [&](const std::string& reason) {
            error = "input script line " + std::to_string(number) + ": " + reason;
            return std::nullopt;
        };
        // Tested only once a line is known to hold words, so blank lines and comments after the
        // last permitted rule are still accepted.
        if (script.rules.size() == maxRules)
            return fail("more than " + std::to_string(maxRules) + " rules");

        Rule rule;
        std::string reason;
        if (!ParseRange(words[0], rule, reason)) return fail(reason);
        if (words.size() == 1) return fail("no input named after " + QuotedToken(words[0]));
        for (std::size_t i = 1; i < words.size(); ++i)
            if (!ApplyToken(words[i], rule, reason)) return fail(reason);
        script.rules.push_back(rule);
    }
    return script;
}

// Adds a starting rule to the counts, or takes an ending one away.
void InputScript::Count(const Rule& rule, bool starts) const
{
    // An input changes only when its count leaves or reaches zero, so overlapping rules don't
    // release each other's keys. With C held by 0-10 and 5-20, the count is 2 from frame 5, drops
    // to 1 at frame 11, and C is released at frame 21.
    const auto step = [&](std::uint32_t& count, auto set, auto reset) {
        if (starts && count++ == 0) set();
        if (!starts && --count == 0) reset();
    };
    ForEachSet(rule.held.keys, [&](std::size_t key) {
        step(sweep.keyCount[key], [&] { sweep.held.keys.set(key); }, [&] { sweep.held.keys.reset(key); });
    });
    ForEachSet(rule.held.padButtons, [&](std::size_t button) {
        step(sweep.buttonCount[button], [&] { sweep.held.padButtons.set(button); },
             [&] { sweep.held.padButtons.reset(button); });
    });
    if (rule.held.mouseDown)
        step(sweep.mouseCount, [&] { sweep.held.mouseDown = true; }, [&] { sweep.held.mouseDown = false; });
    if (rule.held.closeRequested)
        step(sweep.closeCount, [&] { sweep.held.closeRequested = true; }, [&] { sweep.held.closeRequested = false; });
}

// Sorts the rules' starts and ends afresh and goes back to before frame 0.
void InputScript::Restart() const
{
    sweep = Sweep{};
    const auto count = static_cast<std::uint32_t>(rules.size());
    sweep.byStart.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) sweep.byStart[i] = i;
    sweep.byEnd = sweep.byStart;
    // Stable, so rules starting on the same frame are started in script order.
    std::stable_sort(sweep.byStart.begin(), sweep.byStart.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return rules[a].from < rules[b].from; });
    std::stable_sort(sweep.byEnd.begin(), sweep.byEnd.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return rules[a].to < rules[b].to; });
    sweptRules = rules.size();
}

// Starts are handled before ends so that a rule lying wholly inside a jump is counted up before it
// is counted down: going from frame 3 to 20 over a rule 5-8 adds one and then takes it away. The
// other order would take one from an unsigned zero. It also keeps a key held without a break where
// one rule ends and the next begins. Frames must not go backwards here; At sees to that.
void InputScript::Advance(std::int64_t frame) const
{
    while (sweep.started < sweep.byStart.size() && rules[sweep.byStart[sweep.started]].from <= frame) {
        const std::uint32_t index = sweep.byStart[sweep.started++];
        Count(rules[index], true);
        if (rules[index].setsStick) sweep.sticks.push(index);
    }
    while (sweep.ended < sweep.byEnd.size() && rules[sweep.byEnd[sweep.ended]].to < frame)
        Count(rules[sweep.byEnd[sweep.ended++]], false);
    // The latest stick rule still running holds the stick; ended ones drop off the top.
    while (!sweep.sticks.empty() && rules[sweep.sticks.top()].to < frame) sweep.sticks.pop();
    const bool stickHeld = !sweep.sticks.empty();
    sweep.held.stickX = stickHeld ? rules[sweep.sticks.top()].held.stickX : 0;
    sweep.held.stickY = stickHeld ? rules[sweep.sticks.top()].held.stickY : 0;
    sweep.frame = frame;
}

// Starts the sweep afresh when the number of rules has changed or an earlier frame is asked for,
// since Advance can't undo its steps. Asking again for the same frame returns the held state as it
// is.
InputState InputScript::At(std::int64_t frame) const
{
    if (sweptRules != rules.size() || frame < sweep.frame) Restart();
    if (frame != sweep.frame) Advance(frame);
    return sweep.held;
}

// Looks through every rule because the ends need not be in script order. An empty script gives 0,
// as does one whose rules all end on frame 0.
std::int64_t InputScript::LastFrame() const
{
    std::int64_t last = 0;
    for (const Rule& rule : rules) last = std::max(last, rule.to);
    return last;
}

// Merges runs of equal input: C held on frames 10, 11 and 12 becomes one rule 10-12. Frames are
// meant to come in rising order, as only the frame right after the last rule's end can extend it.
// A frame with nothing held adds no rule and simply leaves a gap.
void InputScript::Append(std::int64_t frame, const InputState& held)
{
    if (!rules.empty() && rules.back().to + 1 == frame && rules.back().held == held) {
        rules.back().to = frame;
        return;
    }
    if (held == InputState{}) return;
    Rule rule;
    rule.from = rule.to = frame;
    rule.held = held;
    rule.setsStick = held.stickX != 0 || held.stickY != 0;
    rules.push_back(rule);
}

// Writes one line per rule in the form Parse reads, such as "10-12 C", with a single frame written
// as just its number.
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
