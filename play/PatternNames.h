// The twelve movement patterns by the names players and level designers use
// ("Grow", "Shrink", ... "Bounce"), in the order of their numbers: the names a
// stage pack is written in, the ones reports print and the ones the stage
// editor's page offers (it asks PatternCount and PatternName for them). The
// list itself is ObstaclePattern::Names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How many patterns there are; their numbers are 0 .. PatternCount() - 1.
std::int32_t PatternCount();

// The pattern's name; "pattern N" for a number that is none of the twelve.
std::string PatternName(std::int32_t pattern);

// The pattern of that exact name (case matters), or nothing.
std::optional<std::int32_t> PatternNamed(std::string_view name);

// "Grow, Shrink, Burst, ..., Bounce": every name, for a message.
std::string PatternNameList();
