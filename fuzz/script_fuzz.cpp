// libFuzzer target: the simulator's input script parser. A script either
// parses or gives a one-line message; a parsed script answers for any frame,
// and its text form parses again to the same input on every frame it names.
#include "platform/headless/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<InputScript> script = InputScript::Parse(text, error);
    if (!script) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    std::string again;
    const std::optional<InputScript> reparsed = InputScript::Parse(script->ToText(), again);
    if (!reparsed) std::abort();
    for (const InputScript::Rule& rule : script->rules) {
        // The frames at both ends of the rule and those just outside it.
        constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
        constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
        const std::int64_t before = rule.from > lowest ? rule.from - 1 : rule.from;
        const std::int64_t after = rule.to < highest ? rule.to + 1 : rule.to;
        for (const std::int64_t frame : {before, rule.from, rule.to, after}) {
            if (!(script->At(frame) == reparsed->At(frame))) std::abort();
        }
    }
    return 0;
}
