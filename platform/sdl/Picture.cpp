/*
 * Decodes image files through SDL_image into RGBA bytes with no gaps between rows, which can then
 * be tested for transparency or cut into smaller pictures. Loading from a path frees the surface
 * it opened; a surface passed in stays the caller's to free.
 */
#include "platform/sdl/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

std::optional<Picture> Picture::FromFile(const std::string& path)
{
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) return std::nullopt;
    std::optional<Picture> picture = FromSurface(surface);
    SDL_FreeSurface(surface);
    return picture;
}

std::optional<Picture> Picture::FromSurface(SDL_Surface* surface)
{
    if (!surface || surface->w <= 0 || surface->h <= 0) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return std::nullopt;
    Picture picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    picture.rgba.resize(rowBytes * static_cast<std::size_t>(picture.height));
    SDL_LockSurface(rgba);
    // SDL may pad its rows, so pitch can exceed rowBytes; copying row by row drops the padding.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(picture.rgba.data() + rowBytes * y, static_cast<const Uint8*>(rgba->pixels) + rgba->pitch * y,
                    rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

bool Picture::HasAlpha() const
{
    // Alpha is the fourth byte of each pixel; an empty picture has none and counts as opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return true;
    return false;
}

Picture Picture::Cut(int x, int y, int cutWidth, int cutHeight) const
{
    Picture cell;
    cell.width = cutWidth;
    cell.height = cutHeight;
    const std::size_t rowBytes = static_cast<std::size_t>(cutWidth) * 4;
    cell.rgba.resize(rowBytes * static_cast<std::size_t>(cutHeight));
    for (int row = 0; row < cutHeight; ++row) {
        // In a picture 10 wide, a cut at (2, 3) starts at byte (3 * 10 + 2) * 4 = 128.
        const std::size_t from = (static_cast<std::size_t>(y + row) * width + x) * 4;
        std::memcpy(cell.rgba.data() + rowBytes * row, rgba.data() + from, rowBytes);
    }
    return cell;
}
