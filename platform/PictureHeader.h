// The header of a picture file, read before any decoder sees the file: its
// format (PNG or JPEG, the two the game's pictures come in) and its size, so
// that a picture too large for the game is refused before its pixels would be
// allocated. Pure byte reading: no SDL.
#pragma once

#include "platform/AssetFile.h"

#include <optional>
#include <string>
#include <string_view>

struct PictureHeader {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    int width = 0;
    int height = 0;
};

// The format and size, or nothing with the reason in failure.
std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes, std::string& failure);

// Reads a picture file whole and checks its header against the picture limits.
AssetFile ReadPictureFile(const std::string& path);
