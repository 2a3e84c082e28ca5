// The loudness curve every backend gives the game's sound volume (0..255):
// decibels follow the logarithm of the value, so each halving takes 3 dB off;
// 0 or less is silence, 255 (or more) full. The desktop mixer takes the level
// in steps of 0..128, Web Audio as a gain.
#pragma once

constexpr int mixerLevelFull = 128;

// The level in steps of 0..mixerLevelFull; any audible volume gives at least 1.
int MixerLevel(int volume);
// The same level as a gain, 0..1.
double MixerGain(int volume);
