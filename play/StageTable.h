// The obstacles of every stage: one row per obstacle, grouped by stage in
// ascending order. A stage build creates its rows' obstacles in table order,
// which fixes each obstacle's place in the field (Burst and Circuit use it).
#pragma once

#include <array>
#include <cstdint>

constexpr std::int32_t stageCount = 30;   // stages 0..29

struct StageObstacle {
    std::int32_t stage;
    float x;
    float y;
    float z;
    std::int32_t pattern;                 // an ObstaclePattern value
};

constexpr std::size_t stageObstacleRows = 127;

extern const std::array<StageObstacle, stageObstacleRows> stageObstacleTable;
