/*
 * Translates between key names and scan codes through one table, read in both directions. Both
 * lookups walk it from the top and stop at the first match, so order matters where a key has two
 * names: KeyEscape is written as "Escape", while "Esc" is still read.
 */
#include "app/KeyNames.h"

#include "platform/platform.h"

#include <cctype>

namespace {

struct KeyName {
    const char* name;
    int key;
};

// The first name of a key is the one written; later ones are only read.
constexpr KeyName keyNames[] = {
    {"Up", KeyUp}, {"Down", KeyDown}, {"Left", KeyLeft}, {"Right", KeyRight},
    {"Enter", KeyEnter}, {"Escape", KeyEscape}, {"Esc", KeyEscape}, {"Backspace", KeyBackspace},
    {"Space", KeySpace}, {"Tab", 0x0F},
    {"A", 0x1E}, {"B", 0x30}, {"C", KeyC}, {"D", 0x20}, {"E", 0x12}, {"F", 0x21}, {"G", 0x22},
    {"H", 0x23}, {"I", 0x17}, {"J", 0x24}, {"K", 0x25}, {"L", 0x26}, {"M", 0x32}, {"N", 0x31},
    {"O", 0x18}, {"P", 0x19}, {"Q", 0x10}, {"R", 0x13}, {"S", 0x1F}, {"T", 0x14}, {"U", 0x16},
    {"V", 0x2F}, {"W", 0x11}, {"X", 0x2D}, {"Y", 0x15}, {"Z", 0x2C},
    {"1", 0x02}, {"2", 0x03}, {"3", 0x04}, {"4", 0x05}, {"5", 0x06},
    {"6", 0x07}, {"7", 0x08}, {"8", 0x09}, {"9", 0x0A}, {"0", 0x0B},
    {"Num0", 0x52}, {"Num1", 0x4F}, {"Num2", KeyNum2}, {"Num3", 0x51}, {"Num4", KeyNum4},
    {"Num5", 0x4C}, {"Num6", KeyNum6}, {"Num7", 0x47}, {"Num8", KeyNum8}, {"Num9", 0x49},
    {"NumEnter", 0x9C}, {"NumPlus", 0x4E}, {"NumMinus", 0x4A}, {"NumMultiply", 0x37},
    {"NumDivide", 0xB5}, {"NumPeriod", 0x53},
    {"F1", 0x3B}, {"F2", 0x3C}, {"F3", 0x3D}, {"F4", 0x3E}, {"F5", 0x3F}, {"F6", 0x40},
    {"F7", 0x41}, {"F8", 0x42}, {"F9", 0x43}, {"F10", 0x44}, {"F11", 0x57}, {"F12", 0x58},
    {"Minus", 0x0C}, {"Equals", 0x0D}, {"LeftBracket", 0x1A}, {"RightBracket", 0x1B},
    {"Semicolon", 0x27}, {"Apostrophe", 0x28}, {"Grave", 0x29}, {"Backslash", 0x2B},
    {"Comma", 0x33}, {"Period", 0x34}, {"Slash", 0x35},
    {"LeftShift", 0x2A}, {"RightShift", 0x36}, {"LeftCtrl", 0x1D}, {"RightCtrl", 0x9D},
    {"LeftAlt", 0x38}, {"RightAlt", 0xB8},
    {"Home", 0xC7}, {"End", 0xCF}, {"PageUp", 0xC9}, {"PageDown", 0xD1}, {"Insert", 0xD2}, {"Delete", 0xD3},
};

bool SameName(std::string_view a, std::string_view b)
{
    // Equal lengths let the loop index both names, and keep "Num" from matching "Num8".
    if (a.size() != b.size()) return false;
    // The casts matter for bytes above 127: as negative values they would be undefined input to
    // tolower.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

// For "esc", the entry "Escape" fails on length and "Esc" matches, giving KeyEscape. An empty name
// matches no entry.
std::optional<int> KeyOfName(std::string_view name)
{
    for (const KeyName& entry : keyNames)
        if (SameName(name, entry.name)) return entry.key;
    return std::nullopt;
}

// The code must match exactly: 0x9C gives "NumEnter", not "Enter".
std::string NameOfKey(int key)
{
    for (const KeyName& entry : keyNames)
        if (entry.key == key) return entry.name;
    return "";
}
