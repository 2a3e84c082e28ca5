/*
 * Looks up a font file for the captions through fontconfig, in up to two passes over its sorted
 * matches: first a regular Japanese sans-serif face that has every needed glyph, then any
 * sans-serif face with a file. Both passes share one configuration, loaded for the call and
 * destroyed after it; an empty string means neither found one.
 */
#include "platform/sdl/FontFinder.h"

#include <fontconfig/fontconfig.h>

namespace {

// Glyphs the captions need: kanji, katakana and hiragana.
constexpr FcChar32 neededGlyphs[] = {0x6B8B, 0x30B9, 0x3042};

bool HasJapaneseGlyphs(FcPattern* font)
{
    FcCharSet* glyphs = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &glyphs) != FcResultMatch) return false;
    for (const FcChar32 glyph : neededGlyphs)
        if (!FcCharSetHasChar(glyphs, glyph)) return false;
    return true;
}

std::string FilePath(FcPattern* font)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return {};
    // The characters belong to the pattern, so they are copied out and not freed here.
    return reinterpret_cast<const char*>(file);
}

// Fonts in fontconfig's order of preference for the pattern.
std::string FirstMatch(FcConfig* config, const char* pattern, bool needJapanese)
{
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!wanted) return {};
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    // FcFalse keeps the list untrimmed, so fonts adding no new characters stay in it.
    FcFontSet* fonts = FcFontSort(config, wanted, FcFalse, nullptr, &result);
    std::string path;
    if (fonts) {
        for (int i = 0; i < fonts->nfont && path.empty(); ++i) {
            FcPattern* font = fonts->fonts[i];
            if (needJapanese && !HasJapaneseGlyphs(font)) continue;
            // A font without a file leaves path empty, and the loop goes on to the next.
            path = FilePath(font);
        }
        FcFontSetDestroy(fonts);
    }
    FcPatternDestroy(wanted);
    return path;
}

}  // namespace

std::string FontFinder::JapaneseFontPath()
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string path = FirstMatch(config, "sans-serif:lang=ja:style=Regular", true);
    if (path.empty()) path = FirstMatch(config, "sans-serif", false);
    FcConfigDestroy(config);
    return path;
}
