// The twelve movement patterns an obstacle keeps in its `state`, by number,
// and their names (the ones stage packs are written in, reports print and the
// stage editor offers) in the same order: a pattern's name is Names[pattern].
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ObstaclePattern {
constexpr std::int32_t Grow = 0;
constexpr std::int32_t Shrink = 1;
constexpr std::int32_t Burst = 2;
constexpr std::int32_t Rise = 3;
constexpr std::int32_t Sink = 4;
constexpr std::int32_t Swing = 5;
constexpr std::int32_t Hop = 6;
constexpr std::int32_t Circuit = 7;
constexpr std::int32_t Fountain = 8;
constexpr std::int32_t Spark = 9;
constexpr std::int32_t Wander = 10;
constexpr std::int32_t Bounce = 11;
constexpr std::int32_t Count = 12;

constexpr auto Names = std::to_array<std::string_view>(
    {"Grow", "Shrink", "Burst", "Rise", "Sink", "Swing", "Hop", "Circuit", "Fountain", "Spark", "Wander", "Bounce"});
static_assert(Names.size() == Count && Bounce == Count - 1, "one name for every pattern, in the order of their numbers");
}  // namespace ObstaclePattern
