// Pictures decoded by SDL_image (PNG, JPEG and the rest it reads) and SDL
// surfaces (rendered text) turned into the renderer's RGBA pictures. Needs no
// GL context: any thread may decode.
#pragma once

#include "platform/gl/Picture.h"

#include <optional>
#include <string>

struct SDL_Surface;

// The picture in the file: a PNG or JPEG within the picture limits
// (platform/AssetLimits.h). Nothing when it is refused or does not decode,
// and then one line on standard error says why.
std::optional<Picture> LoadPicture(const std::string& path);
// The surface's pixels as RGBA; nothing for an empty surface.
std::optional<Picture> PictureFromSurface(SDL_Surface* surface);
