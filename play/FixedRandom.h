// The fixed-seed generator that picks Wander targets and Bounce velocities: a
// 32-bit linear congruential generator whose state (Game.FixedRandomState) is 1
// when the game starts and is never reseeded, so every run draws the same
// sequence. Everything else random uses the platform's RandomInclusive.
#pragma once

#include <cstdint>

// One draw, 0..32767; advances Game.FixedRandomState.
std::int32_t FixedRandom();

// One draw scaled to [0, n): draw * n / 32768 in double precision, as a float.
float FixedRandomBelow(std::int32_t n);
