/*
 * Turns lines of text into GL textures and caches them. Line looks for the text under a key of
 * size, colours and wording; on a miss it gets the font, renders a surface, adds an edge if asked
 * and uploads the result. EndFrame advances the frame counter that ages the cached lines, so it
 * belongs once in each frame.
 */
#include "platform/sdl/TextRenderer.h"

#include "platform/sdl/FontFinder.h"
#include "platform/sdl/ImageStore.h"
#include "platform/sdl/Picture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int minimumSize = 1;
constexpr int maximumSize = 400;
// Lines not drawn for this many frames give their texture back.
constexpr std::uint64_t keepFrames = 120;
constexpr std::size_t keepLines = 512;

SDL_Color ToSdl(Colour c)
{
    return SDL_Color{c.r, c.g, c.b, 255};
}

// Holds what tells one rendered line from another. Size 24 and the text Hi without an edge give
// 24|, three colour bytes, then n|Hi. The text comes last, so a | inside it cannot make two
// different lines share a key.
std::string CacheKey(int size, const std::string& text, Colour colour, std::optional<Colour> edge)
{
    std::string key;
    key.reserve(text.size() + 16);
    key += std::to_string(size);
    key += '|';
    for (const std::uint8_t c : {colour.r, colour.g, colour.b}) key += static_cast<char>(c);
    key += edge ? 'e' : 'n';
    if (edge)
        for (const std::uint8_t c : {edge->r, edge->g, edge->b}) key += static_cast<char>(c);
    key += '|';
    key += text;
    return key;
}

// The edge is a few pixels wide, growing with the text.
int EdgeWidth(int size)
{
    // Size 16 divides to 0 and gets 1, 72 gets 3, and the largest size, 400, gets 16.
    return std::max(1, size / 24);
}

}  // namespace

TextRenderer::~TextRenderer()
{
    // Textures are not deleted on this path; that takes a Release(true) while the context is still
    // there.
    Release(false);
}

void TextRenderer::SetSize(int pixels)
{
    size = std::clamp(pixels, minimumSize, maximumSize);
}

TTF_Font* TextRenderer::Font(int pixels)
{
    const auto found = fonts.find(pixels);
    if (found != fonts.end()) return found->second;
    if (!triedFont) {
        // Found on first use: fontconfig's start-up would otherwise delay the first picture.
        triedFont = true;
        if (!TTF_WasInit() && TTF_Init() != 0) {
            SDL_Log("TEXT: SDL_ttf does not start: %s", TTF_GetError());
            return nullptr;
        }
        fontPath = FontFinder::JapaneseFontPath();
        if (fontPath.empty()) SDL_Log("TEXT: fontconfig knows no font, text is not drawn");
    }
    if (fontPath.empty()) return nullptr;
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), pixels);
    if (!font) SDL_Log("TEXT: could not open %s: %s", fontPath.c_str(), TTF_GetError());
    // A failed open is stored as null too, so later lines at this size do not try the file again.
    fonts[pixels] = font;
    return font;
}

const TextTexture* TextRenderer::Line(const std::string& utf8Text, Colour colour, std::optional<Colour> edge)
{
    if (utf8Text.empty()) return nullptr;
    const std::string key = CacheKey(size, utf8Text, colour, edge);
    const auto found = lines.find(key);
    if (found != lines.end()) {
        found->second.lastUsed = frame;
        return &found->second;
    }

    TTF_Font* font = Font(size);
    if (!font) return nullptr;
    SDL_Surface* inner = TTF_RenderUTF8_Blended(font, utf8Text.c_str(), ToSdl(colour));
    if (!inner) return nullptr;
    SDL_Surface* text = inner;
    int offset = 0;
    if (edge) {
        // The outline drawn in the edge colour, the text laid over it.
        offset = EdgeWidth(size);
        TTF_SetFontOutline(font, offset);
        SDL_Surface* outline = TTF_RenderUTF8_Blended(font, utf8Text.c_str(), ToSdl(*edge));
        // The font is shared by later lines of this size, so the outline must not stay on.
        TTF_SetFontOutline(font, 0);
        if (outline) {
            SDL_Rect place{offset, offset, inner->w, inner->h};
            SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(inner, nullptr, outline, &place);
            text = outline;
        } else {
            offset = 0;
        }
    }
    const std::optional<Picture> picture = Picture::FromSurface(text);
    if (text != inner) SDL_FreeSurface(text);
    SDL_FreeSurface(inner);
    if (!picture) return nullptr;

    if (lines.size() >= keepLines) {
        // A flood of one-off lines: start over.
        for (const auto& [oldKey, old] : lines) glDeleteTextures(1, &old.texture);
        // A pointer from Line is good only until a later Line or EndFrame drops its entry.
        lines.clear();
    }
    TextTexture& line = lines[key];
    line.texture = CreateTexture(picture->width, picture->height, picture->rgba.data());
    line.width = picture->width;
    line.height = picture->height;
    line.offset = offset;
    line.lastUsed = frame;
    return &line;
}

void TextRenderer::EndFrame()
{
    ++frame;
    for (auto it = lines.begin(); it != lines.end();) {
        // A line last drawn in frame 10 stays through frame 130 and goes at 131.
        if (frame - it->second.lastUsed > keepFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = lines.erase(it);
        } else {
            ++it;
        }
    }
}

void TextRenderer::Release(bool haveContext)
{
    if (haveContext)
        for (const auto& [key, line] : lines) glDeleteTextures(1, &line.texture);
    lines.clear();
    // Fonts have to be closed while SDL_ttf still runs, so before TTF_Quit.
    for (const auto& [pixels, font] : fonts)
        if (font) TTF_CloseFont(font);
    fonts.clear();
    if (TTF_WasInit()) TTF_Quit();
    triedFont = false;
}
