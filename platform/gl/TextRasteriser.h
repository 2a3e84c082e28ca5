// How the renderer gets a line of text as a picture: the backend rasterises it
// with the fonts it has (SDL_ttf on the desktop). The renderer uploads the
// picture and keeps it while the line is drawn (TextTextures).
#pragma once

#include "platform/gl/Picture.h"
#include "platform/platform.h"

#include <optional>
#include <string>

struct RasterisedLine {
    Picture picture;
    int offset = 0;           // the edge reaches this far left of and above the text's position
};

class TextRasteriser {
public:
    virtual ~TextRasteriser() = default;
    // The line at size pixels, outlined in the edge colour when one is given;
    // nothing when there is no font or the line does not render.
    virtual std::optional<RasterisedLine> Rasterise(int size, const std::string& utf8Text, Colour colour,
                                                    std::optional<Colour> edge) = 0;
};
