// The header of a sound file, read before any decoder sees the file: its
// format (WAV or MP3, the two the game's sounds come in) and the longest the
// sound can last, so that a sound whose decoding would fill the memory is
// refused first. A WAV whose chunk sizes claim more than the file holds is
// refused too. Pure byte reading: no SDL. Effects and music alike.
#pragma once

#include "platform/AssetFile.h"

#include <optional>
#include <string>
#include <string_view>

struct SoundHeader {
    enum class Format { Wav, Mp3 };
    Format format = Format::Wav;
    double seconds = 0.0;    // at most this long once decoded
};

// The format and length, or nothing with the reason in failure.
std::optional<SoundHeader> ReadSoundHeader(std::string_view bytes, std::string& failure);

// Reads a sound file whole and checks its header against the sound limits.
AssetFile ReadSoundFile(const std::string& path);
