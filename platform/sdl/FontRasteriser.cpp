/*
 * Turns a line of text into a picture with SDL_ttf. Rasterise gets a font from Font, which opens
 * each pixel size once and keeps it in a map, and which has FindFont look up the font file when
 * first needed. Release closes it all and allows a new search.
 */
#include "platform/sdl/FontRasteriser.h"

#include "platform/sdl/FontFinder.h"
#include "platform/sdl/PictureFile.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace {

SDL_Color ToSdl(Colour c)
{
    return SDL_Color{c.r, c.g, c.b, 255};
}

// The edge is a few pixels wide, growing with the text.
int EdgeWidth(int size)
{
    // Size 48 gives 2 pixels; size 20 divides to 0 and is raised to 1.
    return std::max(1, size / 24);
}

}  // namespace

FontRasteriser::~FontRasteriser()
{
    Release();
}

void FontRasteriser::FindFont()
{
    if (triedFont) return;
    // Set before the attempt, so a failed search is not repeated for every line of text, only
    // after Release.
    triedFont = true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        SDL_Log("TEXT: SDL_ttf does not start: %s", TTF_GetError());
        return;
    }
    fontPath = FontFinder::JapaneseFontPath();
    if (fontPath.empty()) SDL_Log("TEXT: fontconfig knows no font, text is not drawn");
}

TTF_Font* FontRasteriser::Font(int pixels)
{
    const auto found = fonts.find(pixels);
    if (found != fonts.end()) return found->second;
    // Found at the end of loading at the latest; fontconfig's start-up would
    // otherwise delay the first picture.
    FindFont();
    if (fontPath.empty()) return nullptr;
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), pixels);
    if (!font) SDL_Log("TEXT: could not open %s: %s", fontPath.c_str(), TTF_GetError());
    // A failed open is stored too, as null, so that size is neither retried nor logged again.
    fonts[pixels] = font;
    return font;
}

std::optional<RasterisedLine> FontRasteriser::Rasterise(int size, const std::string& utf8Text, Colour colour,
                                                        std::optional<Colour> edge)
{
    TTF_Font* font = Font(size);
    if (!font) return std::nullopt;
    SDL_Surface* inner = TTF_RenderUTF8_Blended(font, utf8Text.c_str(), ToSdl(colour));
    if (!inner) return std::nullopt;
    SDL_Surface* text = inner;
    int offset = 0;
    if (edge) {
        // The outline drawn in the edge colour, the text laid over it.
        offset = EdgeWidth(size);
        TTF_SetFontOutline(font, offset);
        SDL_Surface* outline = TTF_RenderUTF8_Blended(font, utf8Text.c_str(), ToSdl(*edge));
        // The font is shared through the map, so the outline must go back to 0 or later plain text
        // would come out outlined.
        TTF_SetFontOutline(font, 0);
        if (outline) {
            SDL_Rect place{offset, offset, inner->w, inner->h};
            SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(inner, nullptr, outline, &place);
            text = outline;
        } else {
            // Without an outline the plain text is still returned, and it starts at the picture's
            // own corner.
            offset = 0;
        }
    }
    std::optional<Picture> picture = PictureFromSurface(text);
    // When no outline was made, text is inner itself and must be freed only once.
    if (text != inner) SDL_FreeSurface(text);
    SDL_FreeSurface(inner);
    if (!picture) return std::nullopt;
    return RasterisedLine{std::move(*picture), offset};
}

void FontRasteriser::Release()
{
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (const auto& [pixels, font] : fonts)
        if (font) TTF_CloseFont(font);
    fonts.clear();
    if (TTF_WasInit()) TTF_Quit();
    triedFont = false;
}
