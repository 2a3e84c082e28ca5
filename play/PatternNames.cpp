#include "play/PatternNames.h"

#include <array>

namespace {

// By pattern number (ObstaclePattern).
constexpr std::array<std::string_view, 12> patternNames = {
    "Grow", "Shrink", "Burst", "Rise", "Sink", "Swing", "Hop", "Circuit", "Fountain", "Spark", "Wander", "Bounce"};

}  // namespace

std::string PatternName(std::int32_t pattern)
{
    if (pattern < 0 || pattern >= static_cast<std::int32_t>(patternNames.size()))
        return "pattern " + std::to_string(pattern);
    return std::string(patternNames[static_cast<std::size_t>(pattern)]);
}

std::optional<std::int32_t> PatternNamed(std::string_view name)
{
    for (std::size_t i = 0; i < patternNames.size(); ++i)
        if (patternNames[i] == name) return static_cast<std::int32_t>(i);
    return std::nullopt;
}

std::string PatternNameList()
{
    std::string list;
    for (const std::string_view name : patternNames) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    return list;
}
