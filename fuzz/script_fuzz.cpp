// libFuzzer target: the simulator's input script parser. A script either
// parses or gives a one-line message; a parsed script answers for any frame,
// and its text form parses again to the same input on every frame it names.
#include "platform/headless/InputScript.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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

    // The frames at both ends of every rule and those just outside it, asked
    // for in rising order as a run asks.
    std::vector<std::int64_t> frames;
    for (const InputScript::Rule& rule : script->rules) {
        if (rule.from < 0 || rule.to < rule.from || rule.to > InputScript::maxFrame) std::abort();
        frames.insert(frames.end(), {rule.from - 1, rule.from, rule.to, rule.to + 1});
    }
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    for (const std::int64_t frame : frames) {
        if (!(script->At(frame) == reparsed->At(frame))) std::abort();
    }
    return 0;
}
