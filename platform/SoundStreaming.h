// Which sounds the backends stream instead of decoding them whole: the long
// ones, the music. A streamed sound is read from its file as it plays and
// sounds once at a time; starting one stops any other streamed sound that was
// playing (the game never plays two music tracks at once). Shared by every
// backend, so that all of them agree on what SoundIsPlaying reports.
#pragma once

#include <cstdint>

// Sounds of at least this length are streamed.
constexpr double streamedSoundSeconds = 10.0;

// A length in samples as frames at 60 frames a second, rounded up.
constexpr std::int64_t SoundFrames(std::int64_t samples, int frequency)
{
    return (samples * 60 + frequency - 1) / frequency;
}
