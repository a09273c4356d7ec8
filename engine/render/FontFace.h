// The decoder behind Font: a face opened from memory at one pixel size. FreeType implements it natively
// (FontFaceFreetype.cpp), stb_truetype in the browser (FontFaceStb.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Font.h"

namespace eng {

struct FontFaceMetrics {
    float ascender = 0;   // above the baseline, positive
    float descender = 0;  // below the baseline, negative
};

// Opens the face in `data`, which must outlive it; FormatError naming `path` when it cannot.
std::unique_ptr<FontFace, FontFaceDeleter> openFontFace(const std::string& path, float size,
                                                        const std::vector<uint8_t>& data);
FontFaceMetrics faceMetrics(const FontFace& face);
// A character's metrics; index 0 when the face has no glyph for it.
GlyphMetrics faceGlyph(FontFace& face, char32_t codePoint);
float faceKerning(const FontFace& face, unsigned leftGlyph, unsigned rightGlyph);
// A glyph's coverage; with outlineWidth > 0 the glyph grown by that many pixels (fractions too) all round.
GlyphCoverage faceRender(const FontFace& face, unsigned glyphIndex, float outlineWidth);

}  // namespace eng
