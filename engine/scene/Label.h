// A text node: UTF-8 text in a TrueType font, measured with the font's real metrics, wrapped within a
// width, aligned in a box, optionally outlined. Its pixels are made on the CPU only when a backend asks
// for them, and only again after something that changes them.
#pragma once

#include <memory>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/render/TextRaster.h"
#include "engine/scene/Node.h"

namespace eng {

class Font;

class Label : public Node {
public:
    // A label in a font file found through FileUtils (FileError naming it when missing). `dimensions`
    // fixes the box (0 on an axis: measured); a width also wraps the text.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    // There are no system fonts: the label uses the default font file, whatever `fontName` says.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);
    // The font file for system-font labels (the game sets its packaged font).
    static void setDefaultFontFile(const std::string& file) { msDefaultFontFile = file; }
    static const std::string& getDefaultFontFile() { return msDefaultFontFile; }

    bool init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
              TextHAlignment hAlign, TextVAlignment vAlign);

    // ---- text and font
    void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return mFontFile; }
    void setFontSize(float size);
    float getFontSize() const { return mFontSize; }
    // The font in use (line height, ascender and descender for callers that place text themselves).
    const Font& getFont() const { return *mFont; }

    // ---- look
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return mTextColor; }
    // An outline `width` pixels wide round every glyph; 0 removes it.
    void enableOutline(const Color4B& color, int width);
    void disableOutline() { enableOutline(mOutlineColor, 0); }
    int getOutlineSize() const { return mStyle.outline; }
    const Color4B& getOutlineColor() const { return mOutlineColor; }

    // ---- box
    void setAlignment(TextHAlignment hAlign);
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    void setHorizontalAlignment(TextHAlignment hAlign) { setAlignment(hAlign, mStyle.vAlign); }
    void setVerticalAlignment(TextVAlignment vAlign) { setAlignment(mStyle.hAlign, vAlign); }
    TextHAlignment getHorizontalAlignment() const { return mStyle.hAlign; }
    TextVAlignment getVerticalAlignment() const { return mStyle.vAlign; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return mStyle.dimensions; }
    // Wraps lines longer than `width` without fixing the box width (0: no wrapping).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return mStyle.wrapWidth; }
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return mStyle.lineSpacing; }

    // ---- layout results
    size_t getStringNumLines() const { return mLayout.lines.size(); }
    // The text of each laid-out line (without breaks and wrapped-off spaces).
    std::vector<std::string> getLines() const;

    // ---- pixels
    // Incremented by every change that alters the pixels or the layout; colour and opacity of the node
    // tint at draw time and change nothing here.
    unsigned getVersion() const { return mVersion; }
    // The label's pixels at `scale` pixels per design unit (a renderer passes its design-to-pixel scale,
    // so text is drawn from pixels of the screen's own size; the layout and the quad drawn stay in design
    // units), made on the first call after a change or at a new scale and returned from the cache
    // otherwise. With `maxPixels` > 0 the scale is lowered where the bitmap would be wider or taller than
    // that (a GPU's texture size limit).
    const LabelBitmap& rasterize(float scale = 1, int maxPixels = 0) const;
    // Frees the rasterised pixels once a GPU holds them; rasterize() makes them again if asked.
    void releaseBitmap() const;
    // How many times the pixels were actually made (each change costs at most one).
    unsigned getRasterizationCount() const { return mRasterizations; }

    // Emits one Text command whose quad covers the bitmap; it does not rasterise.
    void draw(VisitContext& context, const Mat4& transform, uint8_t opacity, const Color3B& color) override;

    Label() = default;

private:
    void relayout();
    // The scale rasterize(scale, maxPixels) uses.
    float rasterScale(float scale, int maxPixels) const;

    static std::string msDefaultFontFile;

    std::string mText;
    std::string mFontFile;
    float mFontSize = 0;
    std::shared_ptr<Font> mFont;
    TextStyle mStyle;
    Color4B mTextColor{255, 255, 255, 255};
    Color4B mOutlineColor{0, 0, 0, 255};

    TextLayout mLayout;
    unsigned mVersion = 0;
    mutable LabelBitmap mBitmap;
    mutable std::shared_ptr<Font> mRasterFont;  // the face of the last rasterising, kept for the next
    mutable unsigned mRasterizations = 0;
};

}  // namespace eng
