// Text in the game's default font (a Japanese-capable font found by
// fontconfig) at pixel sizes, rendered with SDL_ttf into textures. A line is
// rendered once and kept while it is drawn (captions are drawn every frame);
// lines not drawn for a while are dropped. Owned by SdlBackend; used on the
// thread holding the GL context.
#pragma once

#include "platform/platform.h"
#include "platform/sdl/GlHeaders.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

struct TextTexture {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    int offset = 0;           // the edge reaches this far left of and above the text's position
    std::uint64_t lastUsed = 0;
};

class TextRenderer {
public:
    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    void SetSize(int pixels);
    // The line's texture at the current size; null for empty text or no font.
    const TextTexture* Line(const std::string& utf8Text, Colour colour, std::optional<Colour> edge);
    // Counts a frame and drops lines left undrawn for a while.
    void EndFrame();
    void Release(bool haveContext);

private:
    TTF_Font* Font(int pixels);

    int size = 16;
    bool triedFont = false;
    std::string fontPath;
    std::map<int, TTF_Font*> fonts;
    std::unordered_map<std::string, TextTexture> lines;
    std::uint64_t frame = 0;
};
