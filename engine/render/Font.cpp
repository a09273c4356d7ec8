// Fonts and their cache: what stays the same whatever decodes the face (caching of metrics and
// coverage, the lookup of files and sizes).
#include "engine/render/Font.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontFace.h"

namespace eng {

Font::Font(std::string path, float size, std::shared_ptr<const std::vector<uint8_t>> data)
    : mPath(std::move(path)), mSize(size), mData(std::move(data)), mFace(openFontFace(mPath, size, *mData)) {
    const FontFaceMetrics metrics = faceMetrics(*mFace);
    mAscender = metrics.ascender;
    mDescender = metrics.descender;
}

Font::~Font() = default;

const GlyphMetrics& Font::getGlyph(char32_t codePoint) {
    auto found = mGlyphs.find(codePoint);
    if (found != mGlyphs.end()) return found->second;
    return mGlyphs.emplace(codePoint, faceGlyph(*mFace, codePoint)).first->second;
}

float Font::getKerning(unsigned leftGlyph, unsigned rightGlyph) const {
    if (leftGlyph == 0 || rightGlyph == 0) return 0;
    return faceKerning(*mFace, leftGlyph, rightGlyph);
}

const GlyphCoverage& Font::render(unsigned glyphIndex, int outlineWidth) const {
    // Enough for every glyph of a few screens of Japanese text; past it the cache starts again.
    constexpr size_t kMaxCachedGlyphs = 4096;
    uint64_t key = (uint64_t(glyphIndex) << 32) | uint32_t(std::max(outlineWidth, 0));
    auto found = mCoverage.find(key);
    if (found != mCoverage.end()) return found->second;
    if (mCoverage.size() >= kMaxCachedGlyphs) mCoverage.clear();
    return mCoverage.emplace(key, faceRender(*mFace, glyphIndex, outlineWidth)).first->second;
}

FontCache* FontCache::getInstance() {
    static FontCache instance;
    return &instance;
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
    auto font = std::make_shared<Font>(full, size, data);
    mFonts.emplace(key, font);
    return font;
}

void FontCache::removeAll() {
    mFonts.clear();
    mFiles.clear();
}

}  // namespace eng
