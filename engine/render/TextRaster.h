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
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // The bitmap's bottom-left corner in the label's node space (design units, y up).
    Vec2 offset;
    // The label version these pixels were made for.
    unsigned version = 0;
};

// Fills `out` (size, pixels and offset) for the layout's bounds. The outline, when `outlineWidth` > 0,
// is each glyph grown by that width in `outlineColor`, drawn under the text in `textColor`.
void rasterizeText(const Font& font, const TextLayout& layout, Color4B textColor, Color4B outlineColor,
                   int outlineWidth, LabelBitmap& out);

}  // namespace eng
