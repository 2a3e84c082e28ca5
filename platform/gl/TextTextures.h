// The textures of text lines, kept while they are drawn (captions are drawn
// every frame): a line is rasterised by the backend once, uploaded here, and
// found again by its size, colours and text; lines not drawn for a while are
// dropped. Owned by GlRenderer; used on the thread holding the GL context.
#pragma once

#include "platform/gl/GlHeaders.h"
#include "platform/gl/Picture.h"
#include "platform/platform.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

struct TextTexture {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    int offset = 0;           // the edge reaches this far left of and above the text's position
    std::uint64_t lastUsed = 0;
};

class TextTextures {
public:
    TextTextures() = default;
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // What tells one line from another.
    static std::string Key(int size, const std::string& text, Colour colour, std::optional<Colour> edge);
    // The line kept under key, marked as drawn this frame; null when it is not kept.
    const TextTexture* Find(const std::string& key);
    // Uploads the rasterised line and keeps it under key.
    const TextTexture* Add(const std::string& key, const Picture& picture, int offset);
    // Counts a frame and drops lines left undrawn for a while.
    void EndFrame();
    void Release(bool haveContext);

private:
    std::unordered_map<std::string, TextTexture> lines;
    std::uint64_t frame = 0;
};
