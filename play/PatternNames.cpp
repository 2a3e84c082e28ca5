/*
 * Maps pattern numbers to names and back by position in the one Names table, so both directions
 * agree.
 */
#include "play/PatternNames.h"

#include "play/ObstaclePattern.h"

using ObstaclePattern::Names;

std::int32_t PatternCount()
{
    return ObstaclePattern::Count;
}

std::string PatternName(std::int32_t pattern)
{
    // Tested before the cast below, which would turn a negative number into a huge index.
    if (pattern < 0 || pattern >= ObstaclePattern::Count) return "pattern " + std::to_string(pattern);
    return std::string(Names[static_cast<std::size_t>(pattern)]);
}

std::optional<std::int32_t> PatternNamed(std::string_view name)
{
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<std::int32_t>(i);
    return std::nullopt;
}

std::string PatternNameList()
{
    std::string list;
    for (const std::string_view name : Names) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    return list;
}
