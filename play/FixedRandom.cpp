/*
 * Each draw steps one state shared through Game, so the order of calls decides which caller gets
 * which number.
 */
#include "play/FixedRandom.h"

#include "core/GameState.h"

namespace {

constexpr std::uint32_t multiplier = 214013u;
constexpr std::uint32_t increment = 2531011u;
constexpr double drawRange = 32768.0;

}  // namespace

std::int32_t FixedRandom()
{
    // Unsigned arithmetic wraps modulo 2^32, which is the generator's modulus.
    Game.FixedRandomState = Game.FixedRandomState * multiplier + increment;
    // From state 1 the first step gives 2745024, so the first draw is 41.
    return static_cast<std::int32_t>((Game.FixedRandomState >> 16) & 0x7FFFu);
}

float FixedRandomBelow(std::int32_t n)
{
    const double draw = FixedRandom();
    return static_cast<float>(draw * n / drawRange);
}
