// Fonts and their cache: what stays the same whatever decodes the face (caching of metrics and
// coverage, the lookup of files and sizes).
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontFace.h"

namespace eng {

// Answers layout and rasterising requests through an opened face, keeping each result so the
// decoder is not asked again while it is cached. FontCache shares Fonts by resolved path and pixel
// size: those from getFont stay until removeAll, while those from getRasterFont are tracked
// weakly. The constructor relies on member order, since the face is opened from mPath and mData
// after both parameters are moved from.
Font::Font(std::string path, float size, std::shared_ptr<const std::vector<uint8_t>> data)
    : mPath(std::move(path)), mSize(size), mData(std::move(data)), mFace(openFontFace(mPath, size, *mData)) {
    const FontFaceMetrics metrics = faceMetrics(*mFace);
    mAscender = metrics.ascender;
    mDescender = metrics.descender;
}

// Members are destroyed in reverse order, so mFace closes before mData releases the bytes it
// reads.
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

const GlyphCoverage& Font::render(unsigned glyphIndex, float outlineWidth) const {
    // Enough for every glyph of a few screens of Japanese text, also at the large sizes of a dense
    // screen; past it the cache starts again.
    constexpr size_t kMaxCachedGlyphs = 4096, kMaxCachedBytes = size_t(4) << 20;
    // Rendering uses the rounded width too, so a hit equals a fresh render: 1.5 becomes 96, while
    // 0.005 or a negative width becomes 0, no outline.
    const long outline64 = std::max(std::lround(outlineWidth * 64), 0L);
    uint64_t key = (uint64_t(glyphIndex) << 32) | uint32_t(outline64);
    auto found = mCoverage.find(key);
    if (found != mCoverage.end()) return found->second;
    // Clearing invalidates references returned earlier, so a caller must finish with one glyph's
    // coverage before asking for another.
    if (mCoverage.size() >= kMaxCachedGlyphs || mCoverageBytes >= kMaxCachedBytes) {
        mCoverage.clear();
        mCoverageBytes = 0;
    }
    GlyphCoverage& added =
        mCoverage.emplace(key, faceRender(*mFace, glyphIndex, float(outline64) / 64)).first->second;
    mCoverageBytes += added.alpha.size();
    return added;
}

FontCache* FontCache::getInstance() {
    static FontCache instance;
    return &instance;
}

std::shared_ptr<Font> FontCache::getFont(const std::string& file, float size) {
    if (file.empty()) throw FileError(file, "no font file named");
    // Written as a negation so that NaN is refused as well.
    if (!(size > 0)) throw EngineError(file + ": font size must be positive, not " + std::to_string(size));
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    if (full.empty()) throw FileError(file, "font not found in any search path");
    auto key = std::make_pair(full, size);
    if (auto found = mFonts.find(key); found != mFonts.end()) return found->second;
    auto& data = mFiles[full];
    // If the read throws, the entry stays null and the next call tries again.
    if (!data)
        data = std::make_shared<const std::vector<uint8_t>>(FileUtils::getInstance()->getDataFromFile(full));
    auto font = std::make_shared<Font>(full, size, data);
    mFonts.emplace(key, font);
    return font;
}

std::shared_ptr<Font> FontCache::getRasterFont(const std::string& file, float size, float scale) {
    if (scale == 1) return getFont(file, size);
    if (!(scale > 0)) throw EngineError(file + ": text scale must be positive, not " + std::to_string(scale));
    std::shared_ptr<Font> layoutFont = getFont(file, size);  // checks the file and size, loads the bytes
    auto key = std::make_pair(layoutFont->getPath(), size * scale);
    if (auto found = mFonts.find(key); found != mFonts.end()) return found->second;
    if (auto found = mRasterFonts.find(key); found != mRasterFonts.end())
        if (std::shared_ptr<Font> font = found->second.lock()) return font;
    std::erase_if(mRasterFonts, [](const auto& entry) { return entry.second.expired(); });
    // The getFont call above guarantees that mFiles holds this path's bytes, so they are shared
    // here.
    auto font = std::make_shared<Font>(key.first, key.second, mFiles[key.first]);
    mRasterFonts[key] = font;
    return font;
}

void FontCache::removeAll() {
    mFonts.clear();
    mRasterFonts.clear();
    mFiles.clear();
}

}  // namespace eng
