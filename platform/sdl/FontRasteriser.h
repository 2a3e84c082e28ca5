// Text in the game's default font (a Japanese-capable font found by
// fontconfig) at pixel sizes, rasterised with SDL_ttf into pictures for the
// GL renderer, which keeps their textures. Owned by SdlBackend; used on the
// thread holding the GL context.
#pragma once

#include "platform/gl/TextRasteriser.h"

#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

class FontRasteriser : public TextRasteriser {
public:
    FontRasteriser() = default;
    ~FontRasteriser() override;
    FontRasteriser(const FontRasteriser&) = delete;
    FontRasteriser& operator=(const FontRasteriser&) = delete;

    std::optional<RasterisedLine> Rasterise(int size, const std::string& utf8Text, Colour colour,
                                            std::optional<Colour> edge) override;
    // Finds the font now (fontconfig's start-up takes a while) rather than on the first line.
    void FindFont();
    // Closes the fonts and SDL_ttf; the next line finds the font again.
    void Release();

private:
    TTF_Font* Font(int pixels);

    bool triedFont = false;
    std::string fontPath;
    std::map<int, TTF_Font*> fonts;
};
