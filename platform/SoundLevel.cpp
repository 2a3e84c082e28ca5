/*
 * Converts volume to a mixer level, settling both ends before the logarithm.
 */
#include "platform/SoundLevel.h"

#include <algorithm>
#include <cmath>

int MixerLevel(int volume)
{
    if (volume <= 0) return 0;
    if (volume >= 255) return mixerLevelFull;
    // 10 log10(v / 255) decibels: each halving of the value takes 3 dB off.
    const double decibels = 10.0 * std::log10(volume / 255.0);
    // This equals the square root of volume / 255: 128 gives about 0.7085, hence level 91.
    const double amplitude = std::pow(10.0, decibels / 20.0);
    return std::clamp(static_cast<int>(std::lround(amplitude * mixerLevelFull)), 1, mixerLevelFull);
}

double MixerGain(int volume)
{
    return static_cast<double>(MixerLevel(volume)) / mixerLevelFull;
}
