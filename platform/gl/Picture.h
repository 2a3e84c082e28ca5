// A decoded picture in memory: RGBA bytes, top row first. The backend decodes
// (it knows the image libraries); decoding needs no GL context, so any thread
// may load while another one draws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;    // width * height * 4 bytes

    // True when some pixel is not fully opaque.
    bool HasAlpha() const;
    // The rectangle at (x, y); the caller keeps it inside the picture.
    Picture Cut(int x, int y, int cutWidth, int cutHeight) const;
};

// The backend's decoder: the picture in a file; nothing when it does not decode.
using PictureLoader = std::optional<Picture> (*)(const std::string& path);
