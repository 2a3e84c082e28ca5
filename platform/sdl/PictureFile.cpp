/*
 * Reads a picture file into memory, decodes those bytes with SDL_image and repacks the surface as
 * RGBA rows without padding. The repacking also takes surfaces made elsewhere, which it does not
 * free.
 */
#include "platform/sdl/PictureFile.h"

#include "platform/LoadReport.h"
#include "platform/PictureHeader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

std::optional<Picture> LoadPicture(const std::string& path)
{
    const AssetFile file = ReadPictureFile(path);
    if (!file.Read()) {
        ReportLoadFailure(path, file.failure);
        return std::nullopt;
    }
    // The stream reads file.bytes in place, so file must outlive the decode; the final 1 has
    // SDL_image close the stream, even on failure.
    SDL_Surface* surface = IMG_Load_RW(SDL_RWFromConstMem(file.bytes.data(), int(file.bytes.size())), 1);
    if (!surface) {
        ReportLoadFailure(path, std::string("does not decode: ") + IMG_GetError());
        return std::nullopt;
    }
    std::optional<Picture> picture = PictureFromSurface(surface);
    SDL_FreeSurface(surface);
    return picture;
}

std::optional<Picture> PictureFromSurface(SDL_Surface* surface)
{
    if (!surface || surface->w <= 0 || surface->h <= 0) return std::nullopt;
    // RGBA32 means R, G, B, A in memory order on any endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return std::nullopt;
    Picture picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    picture.rgba.resize(rowBytes * static_cast<std::size_t>(picture.height));
    SDL_LockSurface(rgba);
    // Source rows step by pitch, which may include padding; a 3-pixel row is stored here as
    // exactly 12 bytes.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(picture.rgba.data() + rowBytes * y, static_cast<const Uint8*>(rgba->pixels) + rgba->pitch * y,
                    rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}
