// CPU rasterisation of laid-out text into an RGBA image, with an optional outline beneath the glyphs.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Geometry.h"

namespace eng {

class Font;
struct TextLayout;

// A label's pixels: RGBA, 8 bits a channel, straight alpha, top row first.
struct LabelBitmap {
    int width = 0, height = 0;  // pixels
    std::vector<uint8_t> rgba;
    // The bitmap's bottom-left corner in the label's node space (design units, y up). Whatever the
    // scale, the bitmap covers the layout's bounds there.
    Vec2 offset;
    // Pixels per design unit the text was rasterised at.
    float scale = 1;
    // The label version these pixels were made for.
    unsigned version = 0;
};

// Fills `out` (size, pixels and offset) for the layout's bounds at `scale` pixels per design unit: the
// bounds times the scale, rounded to whole pixels, with each glyph at its laid-out place. `rasterFont` is
// the layout's font at its size times the scale (FontCache::getRasterFont). The outline, when
// `outlineWidth` (design units) > 0, is each glyph grown by that width in `outlineColor`, drawn under the
// text in `textColor`.
void rasterizeText(const Font& rasterFont, const TextLayout& layout, Color4B textColor, Color4B outlineColor,
                   int outlineWidth, float scale, LabelBitmap& out);

}  // namespace eng
