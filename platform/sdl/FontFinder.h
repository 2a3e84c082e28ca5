// Finds the file of the game's default font with fontconfig: a font that
// has Japanese glyphs (the captions are Japanese), else any font at all.
#pragma once

#include <string>

class FontFinder {
public:
    // The font file's path; empty when fontconfig knows no font.
    static std::string JapaneseFontPath();
};
