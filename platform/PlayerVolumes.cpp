#include "platform/PlayerVolumes.h"

#include "platform/SoundLevel.h"

#include <algorithm>

int PlayerMixerLevel(int gameVolume, const PlayerVolumes& player, SoundKind kind)
{
    const int level = MixerLevel(gameVolume);
    const int percent = std::clamp(kind == SoundKind::Music ? player.music : player.effects, 0, PlayerVolumes::full);
    if (player.muted || percent == 0 || level == 0) return 0;
    // Rounded to the nearest step, but never to silence: only the game and
    // the player's 0 % or mute silence a sound.
    const int scaled = (level * percent + PlayerVolumes::full / 2) / PlayerVolumes::full;
    return std::max(scaled, 1);
}

double PlayerMixerGain(int gameVolume, const PlayerVolumes& player, SoundKind kind)
{
    return static_cast<double>(PlayerMixerLevel(gameVolume, player, kind)) / mixerLevelFull;
}
