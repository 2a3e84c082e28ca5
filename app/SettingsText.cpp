/*
 * Reads a text of `name = value` lines into Settings, and writes settings back into that text
 * while leaving the player's comments, spacing and unknown lines as they stand. Both ways go
 * through Lines, which marks each value by its byte offsets, and through the fields table, which
 * pairs a name with a reader and a writer. Read takes the lines in order, puts a default where a
 * value fails, then settles keys or buttons that two actions share. Written replaces just the
 * values that no longer match and adds the missing names at the end. Neither changes the held
 * text.
 */
#include "app/SettingsText.h"

#include "app/KeyNames.h"
#include "platform/ParseNumber.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// ---------------------------------------------------------------- helpers

// More problems than this are summed up in one line.
constexpr std::size_t mostProblemLines = 12;
// A value or line shown in a message is cut to this many bytes.
constexpr std::size_t shownLength = 40;

// A newline is not among these, since Lines splits the text on newlines before it trims.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// The result is a view into the same bytes, not a copy. Lines depends on this when it turns the
// start of a value into an offset in the text.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Ignores case. Both ends are given to std::equal, so lengths count too: "on" does not match
// "one", and neither word is read past its end.
bool SameWord(std::string_view a, std::string_view b)
{
    // (std::ranges is not in every standard library the game is built with.)
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts are needed: a byte of a UTF-8 character can be a negative char, for which
        // tolower is undefined.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Text for a message, cut short where it is long (never inside a UTF-8 character).
std::string Shown(std::string_view text)
{
    if (text.size() <= shownLength) return std::string(text);
    // A cut on a continuation byte moves back to the start of its character. With a three-byte
    // character at bytes 39 to 41, text[40] is a continuation byte, so the cut becomes 39 and the
    // character is left out whole.
    std::size_t cut = shownLength;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

// The comma-separated words of a value, trimmed; an empty value has none.
std::vector<std::string_view> Words(std::string_view value)
{
    std::vector<std::string_view> words;
    // Without this an empty value would give one empty word. Empty words between commas do stay in
    // the list, and it is up to the reader of each word to refuse them.
    if (Trimmed(value).empty()) return words;
    for (;;) {
        const std::size_t comma = value.find(',');
        words.push_back(Trimmed(value.substr(0, comma)));
        if (comma == std::string_view::npos) return words;
        value.remove_prefix(comma + 1);
    }
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : ", ") + word;
    return text;
}

// The length of the UTF-8 character at text[at], or 0 where none starts.
std::size_t CharacterLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // The smallest code that needs this many bytes; a lower one was written longer than it has to
    // be and is refused at the end.
    unsigned lowest = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, lowest = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, lowest = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, lowest = 0x10000;
    else return 0;
    // Checked before the following bytes are read, so a character broken off at the end of the
    // text is refused without reading past it.
    if (at + length > text.size()) return 0;
    // The shift keeps the lead byte's own bits: 0x1F, 0x0F or 0x07 for two, three or four bytes.
    // For E3 81 82 the code goes from 0x3 to 0xC1 to 0x3042.
    unsigned code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Refuses, for example, E0 80 80 (code 0, below 0x800), ED A0 80 (0xD800, a surrogate) and F4
    // 90 80 80 (0x110000, past the last code).
    return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
}

// ---------------------------------------------------------------- the names

// Reads a value into settings: "" when it reads, otherwise why not, completing
// "music_volume = 55 ...".
using ReadValue = std::string (*)(std::string_view value, Settings& settings);
// The value as the file writes it.
using WriteValue = std::string (*)(const Settings& settings);

// The two functions of a name must agree: read has to accept whatever write gives. Read restores a
// default by reading the written default, and Written tells whether a value still holds by writing
// it again.
struct Field {
    const char* name;
    ReadValue read;
    WriteValue write;
};

// The member is a template argument, so each volume gets a plain function that fits the table's
// pointer type. A refused value leaves settings untouched.
template <int Settings::*volume>
std::string ReadVolume(std::string_view value, Settings& settings)
{
    int number = 0;
    if (!ParseNumber(value, number) || number < 0 || number > settingsVolumeFull)
        return "is not a whole number from 0 to " + std::to_string(settingsVolumeFull);
    if (number % settingsVolumeStep != 0) return "is not a step of " + std::to_string(settingsVolumeStep) + " (0, 10, 20 ... 100)";
    settings.*volume = number;
    return "";
}

template <int Settings::*volume>
std::string WriteVolume(const Settings& settings)
{
    return std::to_string(settings.*volume);
}

template <bool Settings::*flag>
std::string ReadSwitch(std::string_view value, Settings& settings)
{
    // The comma in the return sets the flag first and then gives "" as the answer, meaning the
    // value was read.
    for (const char* on : {"on", "yes", "true", "1"})
        if (SameWord(value, on)) return settings.*flag = true, "";
    for (const char* off : {"off", "no", "false", "0"})
        if (SameWord(value, off)) return settings.*flag = false, "";
    return "is neither on nor off";
}

template <bool Settings::*flag>
std::string WriteSwitch(const Settings& settings)
{
    return settings.*flag ? "on" : "off";
}

// The words of a list of bindings, each read by readOne; the same one twice
// counts once.
template <typename ReadOne>
std::string ReadBindings(std::string_view value, Settings::Bindings& bindings, const char* what, ReadOne readOne)
{
    const std::vector<std::string_view> words = Words(value);
    if (words.empty()) return std::string("names no ") + what;
    // Gathered apart and moved over only at the end, so one bad word or too long a list leaves the
    // old bindings whole.
    Settings::Bindings read;
    for (const std::string_view word : words) {
        const std::optional<int> binding = readOne(word);
        if (!binding) return "names no " + std::string(what) + " that can be used (" + Shown(word) + ")";
        if (std::find(read.begin(), read.end(), *binding) == read.end()) read.push_back(*binding);
    }
    // Counted after repeats are dropped, so a key named twice does not use up two places.
    if (read.size() > settingsMostBindings)
        return "names more than " + std::to_string(settingsMostBindings) + " of them";
    bindings = std::move(read);
    return "";
}

template <KeyAction action>
std::string ReadKeys(std::string_view value, Settings& settings)
{
    return ReadBindings(value, settings.keys[static_cast<std::size_t>(action)], "key", KeyOfName);
}

template <KeyAction action>
std::string WriteKeys(const Settings& settings)
{
    std::vector<std::string> names;
    for (const int key : settings.Keys(action)) names.push_back(NameOfKey(key));
    return Joined(names);
}

std::optional<int> ButtonOfNumber(std::string_view word)
{
    int number = 0;
    if (!ParseNumber(word, number) || number < 1 || number > settingsHighestPadButton) return std::nullopt;
    return number;
}

template <PadAction action>
std::string ReadButtons(std::string_view value, Settings& settings)
{
    const std::string why = ReadBindings(value, settings.padButtons[static_cast<std::size_t>(action)],
                                         "pad button", ButtonOfNumber);
    // The range is added to any refusal, so "0" reads: names no pad button that can be used (0);
    // buttons are numbered 1 to the highest.
    return why.empty() ? why : why + "; buttons are numbered 1 to " + std::to_string(settingsHighestPadButton);
}

template <PadAction action>
std::string WriteButtons(const Settings& settings)
{
    std::vector<std::string> numbers;
    for (const int button : settings.PadButtons(action)) numbers.push_back(std::to_string(button));
    return Joined(numbers);
}

// An empty value means the same as "system" here, so `language =` is no problem, while a list of
// bindings must name at least one.
std::string ReadLanguage(std::string_view value, Settings& settings)
{
    if (value.empty() || SameWord(value, "system")) settings.language.reset();
    else if (SameWord(value, "ja")) settings.language = Language::Japanese;
    else if (SameWord(value, "en")) settings.language = Language::English;
    else return "is none of ja, en and system";
    return "";
}

std::string WriteLanguage(const Settings& settings)
{
    if (!settings.language) return "system";
    return *settings.language == Language::Japanese ? "ja" : "en";
}

// The names a settings text knows, in the order a new file lists them.
constexpr Field fields[] = {
    {"music_volume", ReadVolume<&Settings::musicVolume>, WriteVolume<&Settings::musicVolume>},
    {"effects_volume", ReadVolume<&Settings::effectsVolume>, WriteVolume<&Settings::effectsVolume>},
    {"mute", ReadSwitch<&Settings::mute>, WriteSwitch<&Settings::mute>},
    {"full_screen", ReadSwitch<&Settings::fullScreen>, WriteSwitch<&Settings::fullScreen>},
    {"key_up", ReadKeys<KeyAction::Up>, WriteKeys<KeyAction::Up>},
    {"key_down", ReadKeys<KeyAction::Down>, WriteKeys<KeyAction::Down>},
    {"key_left", ReadKeys<KeyAction::Left>, WriteKeys<KeyAction::Left>},
    {"key_right", ReadKeys<KeyAction::Right>, WriteKeys<KeyAction::Right>},
    {"key_confirm", ReadKeys<KeyAction::Confirm>, WriteKeys<KeyAction::Confirm>},
    {"key_quit", ReadKeys<KeyAction::Quit>, WriteKeys<KeyAction::Quit>},
    {"pad_confirm", ReadButtons<PadAction::Confirm>, WriteButtons<PadAction::Confirm>},
    {"pad_quit", ReadButtons<PadAction::Quit>, WriteButtons<PadAction::Quit>},
    {"language", ReadLanguage, WriteLanguage},
    {"pause_when_unfocused", ReadSwitch<&Settings::pauseWhenUnfocused>, WriteSwitch<&Settings::pauseWhenUnfocused>},
    {"calm_effects", ReadSwitch<&Settings::calmEffects>, WriteSwitch<&Settings::calmEffects>},
};
// Where the key rows begin in fields, after the four names before them. SettleClashes adds an
// action's index to this, so the key rows must stay together and in the order of KeyAction; the
// pad rows must follow them directly, in the order of PadAction.
constexpr int firstKeyField = 4;
constexpr int firstPadField = firstKeyField + static_cast<int>(keyActionCount);

int FieldOfName(std::string_view name)
{
    for (std::size_t i = 0; i < std::size(fields); ++i)
        if (SameWord(name, fields[i].name)) return static_cast<int>(i);
    return -1;
}

// What a new text starts with, for the person who opens it.
constexpr const char* newTextHeading[] = {
    "# Velorin's settings: one `name = value` a line; lines that start with # are comments.",
    "# Volumes run from 0 to 100 in steps of 10. Keys are named Up, Enter, Escape, A, 1, Num8, F1, ...,",
    "# pad buttons by number; a setting may list a few, separated by commas.",
};

// ---------------------------------------------------------------- clashes

// Gives back its default to each action that shares a key (or button) with
// another, until none do: of the two, the one the player changed from the
// game's own, or else the later one. The defaults share nothing, so each
// round gives back a changed action and the rounds end. Says which, a line
// each. actions are settings' own, so settings shows them as they stand.
template <std::size_t count>
void SettleClashes(std::array<Settings::Bindings, count>& actions, const std::array<Settings::Bindings, count>& defaults,
                   int firstField, const std::vector<int>& lineOfField, const Settings& settings,
                   std::vector<std::string>& problems)
{
    const auto clash = [&](std::size_t a, std::size_t b) -> std::optional<int> {
        for (const int binding : actions[a])
            if (std::find(actions[b].begin(), actions[b].end(), binding) != actions[b].end()) return binding;
        return std::nullopt;
    };
    // Each return to defaults starts the search over, since it can clash with a pair already
    // passed. Say the defaults are P, Q, R and the text sets Q, R, R. The second and third share
    // R; the third is unchanged, so the second goes back to Q. Now the first and second share Q,
    // and the first goes back to P.
    for (bool settled = false; !settled;) {
        settled = true;
        for (std::size_t a = 0; a < count && settled; ++a) {
            for (std::size_t b = a + 1; b < count && settled; ++b) {
                const std::optional<int> shared = clash(a, b);
                if (!shared) continue;
                // If b still has its defaults, a must differ from its own, as two defaults share
                // nothing. A changed action was set by some line of the text, so there is a line
                // number to report for it.
                const std::size_t back = actions[b] != defaults[b] ? b : a;
                const std::size_t other = back == b ? a : b;
                const Field& field = fields[firstField + static_cast<int>(back)];
                const std::string value = field.write(settings);   // before it is given back
                const std::string bindingName = firstField == firstPadField ? "button " + std::to_string(*shared)
                                                                            : NameOfKey(*shared);
                actions[back] = defaults[back];
                problems.push_back("line " + std::to_string(lineOfField[static_cast<std::size_t>(firstField) + back]) +
                                   ": " + field.name + " = " + Shown(value) + " takes " + bindingName +
                                   ", which " + fields[firstField + static_cast<int>(other)].name +
                                   " has too; using " + field.write(Settings{}));
                settled = false;
            }
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- SettingsText

SettingsText::SettingsText(std::string text) : text(std::move(text))
{
}

// Walks the text one character at a time and names the first bad byte, counted from 0. An empty
// answer means the whole text is well-formed UTF-8 without stray control characters.
std::string SettingsText::Junk() const
{
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        // A carriage return passes only right before a newline; alone it is refused as a control
        // character.
        const bool lineEnd = c == '\n' || (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
        const bool control = (c < 0x20 && c != '\t' && !lineEnd) || c == 0x7F;
        const std::size_t length = control ? 0 : CharacterLength(text, at);
        if (length == 0) return "holds bytes that are not text, at byte " + std::to_string(at);
        at += length;
    }
    return "";
}

// Lines are kept as offsets into the text, not as copies, so that Written can put a new value
// exactly where the old one stood. An empty text has no lines, and a newline at the very end
// starts no further one.
std::vector<SettingsText::Line> SettingsText::Lines() const
{
    std::vector<Line> lines;
    // A byte order mark (Windows' Notepad writes one) belongs to no name.
    std::size_t begin = std::string_view(text).starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (begin < text.size()) {
        Line line;
        line.begin = begin;
        const std::size_t newline = text.find('\n', begin);
        line.end = newline == std::string::npos ? text.size() : newline;
        // The first test keeps an empty line from looking at the byte before it, which for the
        // first line would lie outside the text.
        if (line.end > begin && text[line.end - 1] == '\r') --line.end;
        begin = newline == std::string::npos ? text.size() : newline + 1;

        const std::string_view whole = Trimmed(std::string_view(text).substr(line.begin, line.end - line.begin));
        const std::size_t equals = whole.find('=');
        // A # makes a comment only at the start of a line: in `mute = on # night` the value is "on
        // # night", which is neither on nor off. Only the first = divides name from value.
        if (!whole.empty() && whole.front() != '#' && equals != std::string_view::npos) {
            line.setting = true;
            line.field = FieldOfName(Trimmed(whole.substr(0, equals)));
            const std::string_view value = Trimmed(whole.substr(equals + 1));
            // `mute = on` at the start of the text gives 7 and 9 as the value's bounds. `mute =`
            // gives 6 and 6, the spot right after the =, where Written can insert a value.
            line.valueBegin = value.empty() ? static_cast<std::size_t>(whole.data() - text.data()) + equals + 1
                                            : static_cast<std::size_t>(value.data() - text.data());
            line.valueEnd = line.valueBegin + value.size();
        }
        lines.push_back(line);
    }
    return lines;
}

std::string_view SettingsText::Value(const Line& line) const
{
    return std::string_view(text).substr(line.valueBegin, line.valueEnd - line.valueBegin);
}

// Starts from the defaults, so a name the text lacks keeps its default. When a name stands on
// several lines, the last one decides. The problems found are added after those already in the
// caller's list.
Settings SettingsText::Read(std::vector<std::string>& problems) const
{
    Settings settings;
    std::vector<std::string> found;
    // Counted from 1, with 0 for a name not met; of several lines with one name, the last is
    // remembered.
    std::vector<int> lineOfField(std::size(fields), 0);
    int number = 0;
    for (const Line& line : Lines()) {
        ++number;
        const std::string_view whole = Trimmed(std::string_view(text).substr(line.begin, line.end - line.begin));
        const std::string at = "line " + std::to_string(number) + ": ";
        if (!line.setting) {
            if (!whole.empty() && whole.front() != '#')
                found.push_back(at + "\"" + Shown(whole) + "\" is not `name = value`; it is kept as it is");
            continue;
        }
        const std::string_view name = Trimmed(whole.substr(0, whole.find('=')));
        if (line.field < 0) {
            found.push_back(at + Shown(name) + " is no setting of this game; the line is kept as it is");
            continue;
        }
        const Field& field = fields[line.field];
        lineOfField[static_cast<std::size_t>(line.field)] = number;
        if (const std::string why = field.read(Value(line), settings); !why.empty()) {
            // Reads the default back in, because an earlier line of the same name may have set
            // something else. After `mute = on` and then `mute = maybe`, mute has its default, not
            // on.
            field.read(field.write(Settings{}), settings);
            const std::string said = Value(line).empty() ? " has no value" : " = " + Shown(Value(line)) + " " + why;
            found.push_back(at + field.name + said + "; using " + field.write(Settings{}));
        }
    }
    const Settings defaults;
    // Settled only once all lines are read, so two actions may swap their keys: halfway through
    // the text both would seem to have the same one.
    SettleClashes(settings.keys, defaults.keys, firstKeyField, lineOfField, settings, found);
    SettleClashes(settings.padButtons, defaults.padButtons, firstPadField, lineOfField, settings, found);

    if (found.size() > mostProblemLines) {
        // The summing line takes one of the places itself. With 15 problems, 11 stay and the last
        // line says "and 4 more", 12 lines in all.
        const std::size_t more = found.size() - (mostProblemLines - 1);
        found.resize(mostProblemLines - 1);
        found.push_back("and " + std::to_string(more) + " more lines like these");
    }
    problems.insert(problems.end(), found.begin(), found.end());
    return settings;
}

// Copies the text piece by piece; copied is the offset up to which it has been taken over. Every
// line with a known name is looked at, so repeated names all end up with the same value.
std::string SettingsText::Written(const Settings& settings) const
{
    std::string written;
    std::size_t copied = 0;
    std::vector<bool> present(std::size(fields), false);
    for (const Line& line : Lines()) {
        if (line.field < 0) continue;
        const Field& field = fields[line.field];
        present[static_cast<std::size_t>(line.field)] = true;
        Settings asRead = settings;
        const std::string value = field.write(settings);
        // A value that already means the right thing keeps the player's spelling: with mute on,
        // `mute = yes` reads as on, writes as "on" and is left alone. A value that cannot be read
        // is replaced.
        if (field.read(Value(line), asRead).empty() && field.write(asRead) == value) continue;
        written.append(text, copied, line.valueBegin - copied);
        // Turns `mute =` into `mute = on` rather than `mute =on`.
        if (line.valueBegin == line.valueEnd && text[line.valueBegin - 1] == '=') written += ' ';
        written += value;
        copied = line.valueEnd;
    }
    // Takes over what follows the last replaced value, or the whole text when nothing was
    // replaced.
    written.append(text, copied, std::string::npos);

    // The names the text lacks, in its own line ends.
    const std::size_t firstNewline = text.find('\n');
    // The first newline decides for the whole text; a text without one gets plain newlines.
    const std::string lineEnd = firstNewline != std::string::npos && firstNewline > 0 && text[firstNewline - 1] == '\r'
                                    ? "\r\n" : "\n";
    // Blank space alone counts as a new text, so the heading is written only where the player has
    // nothing yet.
    const bool fresh = text.find_first_not_of(" \t\r\n") == std::string::npos;
    if (fresh)
        for (const char* heading : newTextHeading) written += heading + lineEnd;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (present[i]) continue;
        // A last line without a newline is ended first, or the added name would run on from its
        // value.
        if (!written.empty() && written.back() != '\n') written += lineEnd;
        written += std::string(fields[i].name) + " = " + fields[i].write(settings) + lineEnd;
    }
    return written;
}
