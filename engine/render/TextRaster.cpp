// Text rasterising: glyph coverage is gathered per layer (fill, outline), then the layers are composited
// once per pixel ("fill over outline") into straight-alpha RGBA.
#include "engine/render/TextRaster.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

namespace eng {

namespace {

// Places a glyph's coverage into a layer, keeping the larger value where glyphs overlap.
void stamp(std::vector<uint8_t>& layer, int layerWidth, int layerHeight, const GlyphCoverage& glyph, int x0,
           int y0) {
    for (int y = 0; y < glyph.height; ++y) {
        int ly = y0 + y;
        if (ly < 0 || ly >= layerHeight) continue;
        for (int x = 0; x < glyph.width; ++x) {
            int lx = x0 + x;
            if (lx < 0 || lx >= layerWidth) continue;
            uint8_t& dst = layer[size_t(ly) * size_t(layerWidth) + size_t(lx)];
            dst = std::max(dst, glyph.alpha[size_t(y) * size_t(glyph.width) + size_t(x)]);
        }
    }
}

}  // namespace

void rasterizeText(const Font& font, const TextLayout& layout, Color4B textColor, Color4B outlineColor,
                   int outlineWidth, LabelBitmap& out) {
    const int w = layout.boundsWidth, h = layout.boundsHeight;
    out.width = w;
    out.height = h;
    out.offset = Vec2(float(layout.boundsX), layout.size.height - float(layout.boundsY + h));
    out.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    if (w <= 0 || h <= 0) return;

    const size_t pixels = size_t(w) * size_t(h);
    std::vector<uint8_t> fill(pixels, 0);
    std::vector<uint8_t> outline(outlineWidth > 0 ? pixels : 0, 0);
    for (const PlacedGlyph& g : layout.glyphs) {
        // Whole-pixel pen positions keep hinted glyphs crisp.
        int penX = int(std::lround(g.penX)) - layout.boundsX;
        int baseline = int(std::lround(g.baseline)) - layout.boundsY;
        GlyphCoverage glyph = font.render(g.index, 0);
        stamp(fill, w, h, glyph, penX + glyph.left, baseline - glyph.top);
        if (outlineWidth > 0) {
            GlyphCoverage grown = font.render(g.index, float(outlineWidth));
            stamp(outline, w, h, grown, penX + grown.left, baseline - grown.top);
        }
    }

    for (size_t i = 0; i < pixels; ++i) {
        float af = fill[i] / 255.f * (textColor.a / 255.f);
        float ao = outlineWidth > 0 ? outline[i] / 255.f * (outlineColor.a / 255.f) : 0.f;
        float a = af + ao * (1 - af);
        uint8_t* px = &out.rgba[i * 4];
        if (a <= 0) continue;
        auto channel = [&](uint8_t f, uint8_t o) {
            return uint8_t(std::lround((f * af + o * ao * (1 - af)) / a));
        };
        px[0] = channel(textColor.r, outlineColor.r);
        px[1] = channel(textColor.g, outlineColor.g);
        px[2] = channel(textColor.b, outlineColor.b);
        px[3] = uint8_t(std::lround(a * 255));
    }
}

}  // namespace eng
