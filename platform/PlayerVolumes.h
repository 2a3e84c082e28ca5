// The player's own volumes: music, effects and mute, as the settings keep
// them. They are the player's, not the game's: the backends apply them in
// their mixer on top of the volume the game last asked of each sound, the
// game never reads them, and input records and traces never carry them.
// Set from the main thread (the settings), at any time: a change reaches the
// sounds already playing at once.
#pragma once

enum class SoundKind { Music, Effect };   // music: the long, streamed sounds

struct PlayerVolumes {
    static constexpr int full = 100;

    int music = full;      // percent, 0..100 (the settings offer steps of 10)
    int effects = full;    // percent, 0..100
    bool muted = false;    // silence, whatever the percentages

    bool operator==(const PlayerVolumes&) const = default;
};

// The mixer level (0..mixerLevelFull, see SoundLevel.h) of a sound the game
// set to gameVolume (0..255), as the player hears it. The player's percentage
// scales the game's level linearly in amplitude: 100 % gives the game's level
// exactly, 50 % half of it (6 dB down), 0 % and mute silence. A sound the game
// left audible stays audible at any percentage above 0, so the game's fades
// reach silence where they always did. Percentages outside 0..100 are clamped.
int PlayerMixerLevel(int gameVolume, const PlayerVolumes& player, SoundKind kind);
// The same level as a gain, 0..1 (Web Audio).
double PlayerMixerGain(int gameVolume, const PlayerVolumes& player, SoundKind kind);

// Hands the player's volumes to the backend in use (nothing without one).
// Not a game call: the settings make it.
void PlatformSetPlayerVolumes(const PlayerVolumes& volumes);
