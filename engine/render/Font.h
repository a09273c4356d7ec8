// TrueType faces: metrics for layout and glyph coverage for rasterising, one face per font file and
// size, shared by every label that uses them. The decoding itself is FontFace.h's.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// The layout metrics of one glyph, in pixels (= design units at the font's size).
struct GlyphMetrics {
    unsigned index = 0;  // the glyph in the face (0: the face has none for the character)
    float advance = 0;   // how far the pen moves
    // The ink box relative to the pen on the baseline, y up.
    float inkLeft = 0, inkTop = 0, inkWidth = 0, inkHeight = 0;
};

// 8-bit coverage of one rendered glyph; `left`/`top` place its top-left pixel relative to the pen on
// the baseline (x right, y up).
struct GlyphCoverage {
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<uint8_t> alpha;  // width * height, top row first
};

struct FontFace;
struct FontFaceDeleter {
    void operator()(FontFace* face) const;
};

class Font {
public:
    // Throws FormatError naming `path` when the bytes are not a font the decoder can read.
    Font(std::string path, float size, std::shared_ptr<const std::vector<uint8_t>> data);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& getPath() const { return mPath; }
    float getSize() const { return mSize; }
    float getAscender() const { return mAscender; }    // above the baseline, positive
    float getDescender() const { return mDescender; }  // below the baseline, negative
    float getLineHeight() const { return mAscender - mDescender; }

    // Metrics of a character, cached after the first use.
    const GlyphMetrics& getGlyph(char32_t codePoint);
    // The kerning between two glyphs (pixels, usually negative), 0 when the face has no kerning table.
    float getKerning(unsigned leftGlyph, unsigned rightGlyph) const;
    // A glyph's coverage; with `outlineWidth` > 0, the glyph grown by that many pixels all round. Kept
    // in a cache bounded in glyphs and bytes, since stroking an outline costs far more than copying the
    // result.
    const GlyphCoverage& render(unsigned glyphIndex, float outlineWidth) const;

private:
    std::string mPath;
    float mSize;
    std::shared_ptr<const std::vector<uint8_t>> mData;  // the decoder reads the face from this memory
    std::unique_ptr<FontFace, FontFaceDeleter> mFace;
    float mAscender = 0, mDescender = 0;
    std::unordered_map<char32_t, GlyphMetrics> mGlyphs;
    mutable std::unordered_map<uint64_t, GlyphCoverage> mCoverage;  // (glyph, outline in 1/64) -> pixels
    mutable size_t mCoverageBytes = 0;
};

class FontCache {
public:
    static FontCache* getInstance();
    // The font of a file found through FileUtils at a pixel size. Throws FileError naming the file when
    // it is missing and FormatError when it is not a font the decoder can read.
    std::shared_ptr<Font> getFont(const std::string& file, float size);
    // The face that draws text of `size` design units on a screen with `scale` pixels per unit (the font
    // at size x scale), for rasterising only: the layout keeps the metrics of getFont(file, size). A scale
    // of 1 is getFont itself. Held only while someone holds it, so faces of window sizes gone do not pile
    // up as the window is resized. Throws as getFont does.
    std::shared_ptr<Font> getRasterFont(const std::string& file, float size, float scale);
    // Forgets every face; labels keep the fonts they hold.
    void removeAll();

private:
    FontCache() = default;
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> mFiles;  // full path -> file bytes
    std::map<std::pair<std::string, float>, std::shared_ptr<Font>> mFonts;
    std::map<std::pair<std::string, float>, std::weak_ptr<Font>> mRasterFonts;  // by full path and pixel size
};

}  // namespace eng
