// Text rasterising: glyph coverage is gathered per layer (fill, outline), then the layers are composited
// once per pixel ("fill over outline") into straight-alpha RGBA.
#include "engine/render/TextRaster.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

namespace eng {

namespace {

// Places a glyph's coverage, its pen at (penX, baseline), into a layer, keeping the larger value where
// glyphs overlap.
void stamp(std::vector<uint8_t>& layer, int layerWidth, int layerHeight, const GlyphCoverage& glyph, int penX,
           int baseline) {
    const int x0 = penX + glyph.left, y0 = baseline - glyph.top;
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

void rasterizeText(const Font& rasterFont, const TextLayout& layout, Color4B textColor, Color4B outlineColor,
                   int outlineWidth, float scale, LabelBitmap& out) {
    const int w = int(std::lround(float(layout.boundsWidth) * scale));
    const int h = int(std::lround(float(layout.boundsHeight) * scale));
    out.width = w;
    out.height = h;
    out.offset = Vec2(float(layout.boundsX), layout.size.height - float(layout.boundsY + layout.boundsHeight));
    out.scale = scale;
    out.rgba.assign(size_t(std::max(w, 0)) * size_t(std::max(h, 0)) * 4, 0);
    if (w <= 0 || h <= 0) return;

    // Design units to bitmap pixels; the rounding of the size makes these differ from `scale` by less than
    // a pixel over the whole bitmap, so that the bitmap fills the bounds exactly.
    const float sx = float(w) / float(layout.boundsWidth), sy = float(h) / float(layout.boundsHeight);
    const long originX = std::lround(float(layout.boundsX) * sx), originY = std::lround(float(layout.boundsY) * sy);
    const float rasterOutline = float(outlineWidth) * scale;
    const size_t pixels = size_t(w) * size_t(h);
    std::vector<uint8_t> fill(pixels, 0);
    std::vector<uint8_t> outline(outlineWidth > 0 ? pixels : 0, 0);
    for (const PlacedGlyph& g : layout.glyphs) {
        // Whole-pixel pen positions keep hinted glyphs crisp.
        int penX = int(std::lround(g.penX * sx) - originX);
        int baseline = int(std::lround(g.baseline * sy) - originY);
        stamp(fill, w, h, rasterFont.render(g.index, 0), penX, baseline);
        if (outlineWidth > 0) stamp(outline, w, h, rasterFont.render(g.index, rasterOutline), penX, baseline);
    }

    const float textAlpha = textColor.a / 255.f, outlineAlpha = outlineColor.a / 255.f;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t coverFill = fill[i], coverOutline = outlineWidth > 0 ? outline[i] : 0;
        if (coverFill == 0 && coverOutline == 0) continue;  // most pixels: left transparent
        uint8_t* px = &out.rgba[i * 4];
        const float af = coverFill / 255.f * textAlpha;
        if (coverOutline == 0) {
            px[0] = textColor.r, px[1] = textColor.g, px[2] = textColor.b;
            px[3] = uint8_t(af * 255 + 0.5f);
            continue;
        }
        const float ao = coverOutline / 255.f * outlineAlpha * (1 - af);
        const float a = af + ao;
        if (a <= 0) continue;
        auto channel = [&](uint8_t f, uint8_t o) { return uint8_t((f * af + o * ao) / a + 0.5f); };
        px[0] = channel(textColor.r, outlineColor.r);
        px[1] = channel(textColor.g, outlineColor.g);
        px[2] = channel(textColor.b, outlineColor.b);
        px[3] = uint8_t(a * 255 + 0.5f);
    }
}

}  // namespace eng
