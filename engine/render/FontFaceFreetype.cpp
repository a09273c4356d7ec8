// Font faces through FreeType: loading from memory, metrics, kerning and (outlined) glyph rendering.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cmath>
#include <cstring>

#include "engine/base/Error.h"
#include "engine/render/FontFace.h"

namespace eng {

// Opens faces from memory on one shared FreeType library and turns their 26.6 fixed-point metrics
// and rendered bitmaps into the engine's floats and 8-bit coverage. Loading a glyph overwrites the
// face's single glyph slot, so faceGlyph and faceRender copy what they need before returning, and
// one face must not serve two threads at once. openFontFace has to set the size first, because
// metrics, kerning and rendering all depend on it.
struct FontFace {
    std::shared_ptr<FT_LibraryRec_> library;  // shared, so a face outliving others keeps it valid
    FT_Face face = nullptr;
    // This body runs before the members are destroyed, so the face is closed while its library is
    // still alive.
    ~FontFace() {
        if (face) FT_Done_Face(face);
    }
};

void FontFaceDeleter::operator()(FontFace* face) const {
    delete face;
}

namespace {

// Skipping embedded bitmaps keeps scalable glyphs as outlines, which the stroker needs. Metrics
// and rendering share these flags so that layout matches the pixels.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;

// 26.6 fixed point counts in 1/64 pixel: 96 is 1.5.
float fromFixed(FT_Pos v) {
    return float(v) / 64.f;
}

std::shared_ptr<FT_LibraryRec_> sharedLibrary() {
    // If initialisation throws, the static stays unset and the next call tries again.
    static std::shared_ptr<FT_LibraryRec_> library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l)) throw EngineError("FreeType could not be initialised");
        return std::shared_ptr<FT_LibraryRec_>(l, [](FT_Library done) { FT_Done_FreeType(done); });
    }();
    return library;
}

// Copies a gray bitmap (any pitch sign) into a coverage record.
GlyphCoverage coverageOf(const FT_Bitmap& bitmap, int left, int top) {
    GlyphCoverage out;
    out.width = int(bitmap.width);
    out.height = int(bitmap.rows);
    out.left = left;
    out.top = top;
    out.alpha.resize(size_t(out.width) * size_t(out.height));
    int pitch = bitmap.pitch;
    for (int y = 0; y < out.height; ++y) {
        // A negative pitch means the bottom row is stored first: with 3 rows and pitch -8, the top
        // row starts at byte 16.
        const unsigned char* row = pitch >= 0 ? bitmap.buffer + size_t(y) * size_t(pitch)
                                              : bitmap.buffer + size_t(out.height - 1 - y) * size_t(-pitch);
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // Only the width is copied, because a row may carry padding up to its pitch.
            std::memcpy(&out.alpha[size_t(y) * size_t(out.width)], row, size_t(out.width));
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            // One bit per pixel, highest bit first: x = 10 tests mask 0x20 of byte 1.
            for (int x = 0; x < out.width; ++x)
                out.alpha[size_t(y) * size_t(out.width) + size_t(x)] =
                    (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
    }
    return out;
}

}  // namespace

std::unique_ptr<FontFace, FontFaceDeleter> openFontFace(const std::string& path, float size,
                                                        const std::vector<uint8_t>& data) {
    // Owned before the face is opened, so the throws below release everything.
    std::unique_ptr<FontFace, FontFaceDeleter> out(new FontFace{sharedLibrary(), nullptr});
    FT_Error error = FT_New_Memory_Face(out->library.get(), data.data(), FT_Long(data.size()), 0, &out->face);
    if (error) throw FormatError(path, "not a font FreeType can read (error " + std::to_string(error) + ")");
    // At 72 dpi a point is a pixel, so size 12.5 is passed as 800; the width of 0 means the same
    // as the height.
    if (FT_Set_Char_Size(out->face, 0, FT_F26Dot6(std::lround(size * 64)), 72, 72))
        throw FormatError(path, "cannot use the font at size " + std::to_string(size));
    return out;
}

FontFaceMetrics faceMetrics(const FontFace& face) {
    return {fromFixed(face.face->size->metrics.ascender), fromFixed(face.face->size->metrics.descender)};
}

GlyphMetrics faceGlyph(FontFace& face, char32_t codePoint) {
    GlyphMetrics metrics;
    metrics.index = FT_Get_Char_Index(face.face, FT_ULong(codePoint));
    // Index 0 loads the face's missing-glyph shape, so an unknown character can still have an
    // advance. A failed load leaves the metrics at zero.
    if (FT_Load_Glyph(face.face, metrics.index, kLoadFlags) == 0) {
        const FT_GlyphSlot slot = face.face->glyph;
        metrics.advance = fromFixed(slot->advance.x);
        metrics.inkLeft = fromFixed(slot->metrics.horiBearingX);
        metrics.inkTop = fromFixed(slot->metrics.horiBearingY);
        metrics.inkWidth = fromFixed(slot->metrics.width);
        metrics.inkHeight = fromFixed(slot->metrics.height);
    }
    return metrics;
}

float faceKerning(const FontFace& face, unsigned leftGlyph, unsigned rightGlyph) {
    if (!FT_HAS_KERNING(face.face)) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(face.face, leftGlyph, rightGlyph, FT_KERNING_DEFAULT, &delta)) return 0;
    return fromFixed(delta.x);
}

GlyphCoverage faceRender(const FontFace& face, unsigned glyphIndex, float outlineWidth) {
    if (FT_Load_Glyph(face.face, glyphIndex, kLoadFlags)) return {};
    FT_GlyphSlot slot = face.face->glyph;
    // A glyph that is not an outline cannot be stroked, so it is rendered plain whatever the
    // width.
    if (outlineWidth <= 0 || slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return {};
        return coverageOf(slot->bitmap, slot->bitmap_left, slot->bitmap_top);
    }
    FT_Glyph glyph = nullptr;
    // This takes a copy out of the slot, which must be freed on every path from here on.
    if (FT_Get_Glyph(slot, &glyph)) return {};
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(face.library.get(), &stroker)) {
        FT_Done_Glyph(glyph);
        return {};
    }
    // The value is a radius, so the border lies the full outline width away from the contour.
    FT_Stroker_Set(stroker, FT_Fixed(std::lround(outlineWidth * 64)), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    // The outside border of the stroke, filled, is the glyph grown by the width.
    GlyphCoverage out;
    // Each successful call frees the glyph it was given and puts the new one in its place, so the
    // single FT_Done_Glyph below is right whether or not either step fails.
    if (FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1) == 0 &&
        FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        out = coverageOf(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top);
    }
    FT_Stroker_Done(stroker);
    FT_Done_Glyph(glyph);
    return out;
}

}  // namespace eng
