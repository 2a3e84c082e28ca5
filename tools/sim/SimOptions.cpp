#include "tools/sim/SimOptions.h"

#include <charconv>

namespace {

template <typename Number>
bool ParseNumber(const std::string& text, Number& value)
{
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

}  // namespace

std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& arguments, std::string& error)
{
    SimOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name != "--dir" && name != "--seed" && name != "--frames" && name != "--input" && name != "--trace") {
            error = "unknown option '" + name + "'";
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            error = "option " + name + " needs a value";
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        if (name == "--dir") {
            options.dir = value;
        } else if (name == "--seed") {
            if (!ParseNumber(value, options.seed)) {
                error = "--seed needs a non-negative integer, not '" + value + "'";
                return std::nullopt;
            }
        } else if (name == "--frames") {
            if (!ParseNumber(value, options.frames) || options.frames < 0) {
                error = "--frames needs a non-negative integer, not '" + value + "'";
                return std::nullopt;
            }
        } else if (name == "--input") {
            options.inputFile = value;
        } else {
            options.traceFile = value;
        }
    }
    return options;
}
