// velorin-editor-patterns: writes the stage editor's list of the twelve
// obstacle patterns (editor_patterns.js, loaded by editor.html before
// editor.js) from the game's own names, so the page never types them again:
//   velorin-editor-patterns FILE
// Built and run by the page's build (node runs it), not shipped.
#include "play/PatternNames.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A JavaScript string of the text, in double quotes.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// The patterns in the game's order, as a JavaScript array of strings.
std::string NameArray()
{
    std::string array = "[";
    for (std::int32_t pattern = 0; pattern < PatternCount(); ++pattern) {
        if (pattern != 0) array += ", ";
        array += Quoted(PatternName(pattern));
    }
    return array + "]";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velorin-editor-patterns FILE\n");
        return 2;
    }
    const std::string script =
        "// The twelve obstacle patterns by the names a stage pack uses, in the game's\n"
        "// order: written by the build from the game's list (play/PatternNames), not by hand.\n"
        "globalThis.VelorinPatternNames = " + NameArray() + ";\n";
    std::ofstream file(argv[1], std::ios::binary);
    file << script;
    file.close();
    if (!file) {
        std::fprintf(stderr, "velorin-editor-patterns: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
