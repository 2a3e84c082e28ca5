#include "tools/sim/SimOptions.h"
#include "platform/ParseNumber.h"

#include <charconv>

namespace {

constexpr int stageCount = 30;

// "A-B" or a single stage "A", both within 0..29 and A <= B.
bool ParseStages(const std::string& text, int& first, int& last)
{
    const std::size_t dash = text.find('-');
    const std::string_view view(text);
    if (dash == std::string::npos) {
        if (!ParseNumber(view, first)) return false;
        last = first;
    } else if (!ParseNumber(view.substr(0, dash), first) || !ParseNumber(view.substr(dash + 1), last)) {
        return false;
    }
    return first >= 0 && last < stageCount && first <= last;
}

bool TakesValue(const std::string& name)
{
    return name == "--dir" || name == "--seed" || name == "--frames" || name == "--input" ||
           name == "--trace" || name == "--stages" || name == "--record" || name == "--replay";
}

}  // namespace

std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& arguments, std::string& error)
{
    SimOptions options;
    bool stagesGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--autoplay") {
            options.autoplay = true;
            continue;
        }
        if (!TakesValue(name)) {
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
            if (!ParseNumber(std::string_view(value), options.seed)) {
                error = "--seed needs a non-negative integer, not '" + value + "'";
                return std::nullopt;
            }
            options.seedGiven = true;
        } else if (name == "--frames") {
            if (!ParseNumber(std::string_view(value), options.frames) || options.frames < 0) {
                error = "--frames needs a non-negative integer, not '" + value + "'";
                return std::nullopt;
            }
        } else if (name == "--input" || name == "--replay") {
            if (!options.inputFile.empty()) {
                error = "give one of --input and --replay, once";
                return std::nullopt;
            }
            options.inputFile = value;
            options.replay = name == "--replay";
        } else if (name == "--trace") {
            options.traceFile = value;
        } else if (name == "--stages") {
            if (!ParseStages(value, options.firstStage, options.lastStage)) {
                error = "--stages needs A-B with 0 <= A <= B <= 29, not '" + value + "'";
                return std::nullopt;
            }
            stagesGiven = true;
        } else {
            options.recordFile = value;
        }
    }
    if (!options.autoplay && (stagesGiven || !options.recordFile.empty())) {
        error = std::string(stagesGiven ? "--stages" : "--record") + " works only with --autoplay";
        return std::nullopt;
    }
    if (options.autoplay && !options.inputFile.empty()) {
        error = std::string("--autoplay makes its own input and takes no ") + (options.replay ? "--replay" : "--input");
        return std::nullopt;
    }
    return options;
}
