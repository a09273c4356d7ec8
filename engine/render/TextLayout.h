// Text layout: breaks UTF-8 text into lines (explicit breaks, and wrapping at spaces or between CJK
// characters within a width), measures them with a font's real metrics and places every glyph.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace eng {

class Font;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextStyle {
    float wrapWidth = 0;  // 0: lines break only at "\n", "\r\n" and "\r"
    Size dimensions;      // a fixed box; 0 on an axis means measured on that axis
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
    float lineSpacing = 0;  // extra space between lines (may be negative)
    int outline = 0;        // outline width in pixels; the text is inset by it on every side
};

// Coordinates below are pixels (= design units) from the box's top-left corner, y down.
struct PlacedGlyph {
    unsigned index;  // glyph in the font
    float penX;      // pen position on the baseline
    float baseline;
};

struct TextLine {
    size_t byteBegin, byteEnd;  // the line's text in the source string, without the break or trailing spaces
    float width;                // advances and kerning of the line
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    Size size;  // the box: the dimensions, or the measured text plus the outline on each side
    // The pixels the text may touch (the box united with every glyph's ink and outline, padded by one
    // pixel), in whole pixels, y down.
    int boundsX = 0, boundsY = 0, boundsWidth = 0, boundsHeight = 0;
};

TextLayout layoutText(Font& font, const std::string& text, const TextStyle& style);

}  // namespace eng
