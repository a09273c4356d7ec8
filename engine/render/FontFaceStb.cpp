// Font faces through stb_truetype (the browser build, where FreeType is not available as source). The
// numbers follow FreeType's at the same size: the em is `size` pixels, the line metrics are whole pixels,
// advances and kerning (from the 'kern' table only, as FreeType reads it) are rounded to whole pixels.
// An outlined glyph is the coverage of the glyph grown by the width, taken from its signed distance field.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"
#include "engine/render/FontFace.h"

namespace eng {

struct FontFace {
    stbtt_fontinfo info{};
    float scale = 1;
};

void FontFaceDeleter::operator()(FontFace* face) const {
    delete face;
}

std::unique_ptr<FontFace, FontFaceDeleter> openFontFace(const std::string& path, float size,
                                                        const std::vector<uint8_t>& data) {
    std::unique_ptr<FontFace, FontFaceDeleter> out(new FontFace);
    const int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&out->info, data.data(), offset))
        throw FormatError(path, "not a font stb_truetype can read");
    out->scale = stbtt_ScaleForMappingEmToPixels(&out->info, size);
    if (!(out->scale > 0)) throw FormatError(path, "cannot use the font at size " + std::to_string(size));
    return out;
}

FontFaceMetrics faceMetrics(const FontFace& face) {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
    return {std::ceil(float(ascent) * face.scale), std::floor(float(descent) * face.scale)};
}

GlyphMetrics faceGlyph(FontFace& face, char32_t codePoint) {
    GlyphMetrics metrics;
    metrics.index = unsigned(stbtt_FindGlyphIndex(&face.info, int(codePoint)));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, int(metrics.index), &advance, &bearing);
    metrics.advance = std::round(float(advance) * face.scale);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (stbtt_GetGlyphBox(&face.info, int(metrics.index), &x0, &y0, &x1, &y1)) {
        metrics.inkLeft = float(x0) * face.scale;
        metrics.inkTop = float(y1) * face.scale;
        metrics.inkWidth = float(x1 - x0) * face.scale;
        metrics.inkHeight = float(y1 - y0) * face.scale;
    }
    return metrics;
}

float faceKerning(const FontFace& face, unsigned leftGlyph, unsigned rightGlyph) {
    if (!face.info.kern) return 0;
    return std::round(float(stbtt__GetGlyphKernInfoAdvance(&face.info, int(leftGlyph), int(rightGlyph))) *
                      face.scale);
}

GlyphCoverage faceRender(const FontFace& face, unsigned glyphIndex, float outlineWidth) {
    GlyphCoverage out;
    const int glyph = int(glyphIndex);
    if (outlineWidth <= 0) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&face.info, glyph, face.scale, face.scale, &x0, &y0, &x1, &y1);
        if (x1 <= x0 || y1 <= y0) return out;
        out.width = x1 - x0;
        out.height = y1 - y0;
        out.left = x0;
        out.top = -y0;
        out.alpha.resize(size_t(out.width) * size_t(out.height));
        stbtt_MakeGlyphBitmap(&face.info, out.alpha.data(), out.width, out.height, out.width, face.scale,
                              face.scale, glyph);
        return out;
    }
    // The field holds 128 on the outline and falls by `perPixel` for each pixel outwards, down to 0 at
    // one pixel beyond the grown edge; the coverage is a one-pixel ramp at distance `outlineWidth`.
    const int padding = int(std::ceil(outlineWidth)) + 1;
    const float perPixel = 128.f / float(padding);
    int width = 0, height = 0, xoff = 0, yoff = 0;
    unsigned char* field = stbtt_GetGlyphSDF(&face.info, face.scale, glyph, padding, 128, perPixel, &width,
                                             &height, &xoff, &yoff);
    if (!field) return out;
    out.width = width;
    out.height = height;
    out.left = xoff;
    out.top = -yoff;
    out.alpha.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < out.alpha.size(); ++i) {
        const float distance = (float(field[i]) - 128.f) / perPixel;  // > 0 inside the glyph
        const float coverage = std::clamp(distance + outlineWidth + 0.5f, 0.f, 1.f);
        out.alpha[i] = uint8_t(std::lround(coverage * 255.f));
    }
    stbtt_FreeSDF(field, nullptr);
    return out;
}

}  // namespace eng
