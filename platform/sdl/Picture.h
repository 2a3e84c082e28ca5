// A decoded picture in memory: RGBA bytes, top row first. Decoding needs no
// GL context, so any thread may load while another one draws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SDL_Surface;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;    // width * height * 4 bytes

    // PNG, JPEG or anything else SDL_image reads; nothing when it does not decode.
    static std::optional<Picture> FromFile(const std::string& path);
    static std::optional<Picture> FromSurface(SDL_Surface* surface);
    // True when some pixel is not fully opaque.
    bool HasAlpha() const;
    // The rectangle at (x, y); the caller keeps it inside the picture.
    Picture Cut(int x, int y, int cutWidth, int cutHeight) const;
};
