// FreeType faces: loading from memory, metrics, kerning and (outlined) glyph rendering.
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Error.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {

constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;

float fromFixed(FT_Pos v) {
    return float(v) / 64.f;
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
        const unsigned char* row = pitch >= 0 ? bitmap.buffer + size_t(y) * size_t(pitch)
                                              : bitmap.buffer + size_t(out.height - 1 - y) * size_t(-pitch);
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(&out.alpha[size_t(y) * size_t(out.width)], row, size_t(out.width));
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int x = 0; x < out.width; ++x)
                out.alpha[size_t(y) * size_t(out.width) + size_t(x)] =
                    (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
    }
    return out;
}

}  // namespace

Font::Font(std::string path, float size, std::shared_ptr<const std::vector<uint8_t>> data,
           std::shared_ptr<FT_LibraryRec_> library)
    : mPath(std::move(path)), mSize(size), mData(std::move(data)), mLibrary(std::move(library)) {
    FT_Face face = nullptr;
    FT_Error error = FT_New_Memory_Face(mLibrary.get(), mData->data(), FT_Long(mData->size()), 0, &face);
    if (error) throw FormatError(mPath, "not a font FreeType can read (error " + std::to_string(error) + ")");
    mFace = face;
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(size * 64)), 72, 72)) {
        FT_Done_Face(face);
        throw FormatError(mPath, "cannot use the font at size " + std::to_string(size));
    }
    mAscender = fromFixed(face->size->metrics.ascender);
    mDescender = fromFixed(face->size->metrics.descender);
}

Font::~Font() {
    if (mFace) FT_Done_Face(mFace);
}

const GlyphMetrics& Font::getGlyph(char32_t codePoint) {
    auto found = mGlyphs.find(codePoint);
    if (found != mGlyphs.end()) return found->second;
    GlyphMetrics metrics;
    metrics.index = FT_Get_Char_Index(mFace, FT_ULong(codePoint));
    if (FT_Load_Glyph(mFace, metrics.index, kLoadFlags) == 0) {
        const FT_GlyphSlot slot = mFace->glyph;
        metrics.advance = fromFixed(slot->advance.x);
        metrics.inkLeft = fromFixed(slot->metrics.horiBearingX);
        metrics.inkTop = fromFixed(slot->metrics.horiBearingY);
        metrics.inkWidth = fromFixed(slot->metrics.width);
        metrics.inkHeight = fromFixed(slot->metrics.height);
    }
    return mGlyphs.emplace(codePoint, metrics).first->second;
}

float Font::getKerning(unsigned leftGlyph, unsigned rightGlyph) const {
    if (!FT_HAS_KERNING(mFace) || leftGlyph == 0 || rightGlyph == 0) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(mFace, leftGlyph, rightGlyph, FT_KERNING_DEFAULT, &delta)) return 0;
    return fromFixed(delta.x);
}

const GlyphCoverage& Font::render(unsigned glyphIndex, int outlineWidth) const {
    // Enough for every glyph of a few screens of Japanese text; past it the cache starts again.
    constexpr size_t kMaxCachedGlyphs = 4096;
    uint64_t key = (uint64_t(glyphIndex) << 32) | uint32_t(std::max(outlineWidth, 0));
    auto found = mCoverage.find(key);
    if (found != mCoverage.end()) return found->second;
    if (mCoverage.size() >= kMaxCachedGlyphs) mCoverage.clear();
    return mCoverage.emplace(key, renderUncached(glyphIndex, outlineWidth)).first->second;
}

GlyphCoverage Font::renderUncached(unsigned glyphIndex, int outlineWidth) const {
    if (FT_Load_Glyph(mFace, glyphIndex, kLoadFlags)) return {};
    FT_GlyphSlot slot = mFace->glyph;
    if (outlineWidth <= 0 || slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return {};
        return coverageOf(slot->bitmap, slot->bitmap_left, slot->bitmap_top);
    }
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph)) return {};
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(mLibrary.get(), &stroker)) {
        FT_Done_Glyph(glyph);
        return {};
    }
    FT_Stroker_Set(stroker, FT_Fixed(outlineWidth) * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                   0);
    // The outside border of the stroke, filled, is the glyph grown by the width.
    GlyphCoverage out;
    if (FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1) == 0 &&
        FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        out = coverageOf(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top);
    }
    FT_Stroker_Done(stroker);
    FT_Done_Glyph(glyph);
    return out;
}

FontCache* FontCache::getInstance() {
    static FontCache instance;
    return &instance;
}

FontCache::FontCache() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) throw EngineError("FreeType could not be initialised");
    mLibrary = std::shared_ptr<FT_LibraryRec_>(library, [](FT_Library l) { FT_Done_FreeType(l); });
}

std::shared_ptr<Font> FontCache::getFont(const std::string& file, float size) {
    if (file.empty()) throw FileError(file, "no font file named");
    if (!(size > 0)) throw EngineError(file + ": font size must be positive, not " + std::to_string(size));
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    if (full.empty()) throw FileError(file, "font not found in any search path");
    auto key = std::make_pair(full, size);
    if (auto found = mFonts.find(key); found != mFonts.end()) return found->second;
    auto& data = mFiles[full];
    if (!data)
        data = std::make_shared<const std::vector<uint8_t>>(FileUtils::getInstance()->getDataFromFile(full));
    auto font = std::make_shared<Font>(full, size, data, mLibrary);
    mFonts.emplace(key, font);
    return font;
}

void FontCache::removeAll() {
    mFonts.clear();
    mFiles.clear();
}

}  // namespace eng
