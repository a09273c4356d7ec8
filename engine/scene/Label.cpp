// Labels: every setter that changes the result re-lays the text out at once (so the content size is
// always measured) and bumps the version; pixels wait for rasterize().
#include "engine/scene/Label.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "engine/render/Font.h"
#include "engine/render/FrameQuad.h"

namespace eng {

std::string Label::msDefaultFontFile;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createAutoreleased<Label>(text, fontFile, fontSize, dimensions, hAlign, vAlign);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    // The requested name serves only the error message. Stopping here names the label's font,
    // where an empty path would fail later in the font lookup.
    if (msDefaultFontFile.empty())
        throw EngineError("label font \"" + fontName +
                          "\": no default font file is set (Label::setDefaultFontFile)");
    return createWithTTF(text, msDefaultFontFile, fontSize, dimensions, hAlign, vAlign);
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                 TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The font must be set before relayout(), which dereferences it.
    mFont = FontCache::getInstance()->getFont(fontFile, fontSize);
    mFontFile = fontFile;
    mFontSize = fontSize;
    mText = text;
    mStyle.dimensions = dimensions;
    mStyle.hAlign = hAlign;
    mStyle.vAlign = vAlign;
    relayout();
    return true;
}

void Label::relayout() {
    mLayout = layoutText(*mFont, mText, mStyle);
    // The new version is what makes rasterize() treat its cached pixels as stale.
    ++mVersion;
    setContentSize(mLayout.size);
}

void Label::setString(const std::string& text) {
    // Setting the same text again keeps the version, so the cached bitmap stays valid; the other
    // setters guard themselves the same way.
    if (text == mText) return;
    mText = text;
    relayout();
}

void Label::setFontFile(const std::string& fontFile) {
    if (fontFile == mFontFile) return;
    // The font is fetched before any member changes, so if the lookup throws, the label keeps its
    // old font, name and layout.
    mFont = FontCache::getInstance()->getFont(fontFile, mFontSize);
    mFontFile = fontFile;
    relayout();
}

void Label::setFontSize(float size) {
    if (size == mFontSize) return;
    mFont = FontCache::getInstance()->getFont(mFontFile, size);
    mFontSize = size;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    if (color == mTextColor) return;
    mTextColor = color;
    // The layout does not depend on colour, but the colour is drawn into the bitmap, so the
    // version has to move.
    relayout();
}

void Label::enableOutline(const Color4B& color, int width) {
    // A negative width counts as 0, no outline. A new colour at width 0 is still stored, and bumps
    // the version.
    width = std::max(width, 0);
    if (color == mOutlineColor && width == mStyle.outline) return;
    mOutlineColor = color;
    mStyle.outline = width;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlign) {
    setAlignment(hAlign, mStyle.vAlign);
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    if (hAlign == mStyle.hAlign && vAlign == mStyle.vAlign) return;
    mStyle.hAlign = hAlign;
    mStyle.vAlign = vAlign;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // Negative sizes become 0, which leaves that axis measured: (-5, 40) fixes only the height, at
    // 40.
    Size dimensions(std::max(width, 0.f), std::max(height, 0.f));
    if (dimensions == mStyle.dimensions) return;
    mStyle.dimensions = dimensions;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    // Kept apart from the box width in the style, so lines can wrap while the box still fits the
    // text.
    width = std::max(width, 0.f);
    if (width == mStyle.wrapWidth) return;
    mStyle.wrapWidth = width;
    relayout();
}

void Label::setLineSpacing(float spacing) {
    if (spacing == mStyle.lineSpacing) return;
    mStyle.lineSpacing = spacing;
    relayout();
}

std::vector<std::string> Label::getLines() const {
    std::vector<std::string> lines;
    // Line limits are byte offsets into the UTF-8 text with the end excluded: begin 3 and end 5
    // yield two bytes.
    for (const TextLine& line : mLayout.lines)
        lines.push_back(mText.substr(line.byteBegin, line.byteEnd - line.byteBegin));
    return lines;
}

float Label::rasterScale(float scale, int maxPixels) const {
    // Written as a negated test so that NaN, like zero and negative scales, falls back to 1.
    if (!(scale > 0)) scale = 1;
    const int side = std::max(mLayout.boundsWidth, mLayout.boundsHeight);
    // The longer side decides. Bounds of 3000x100 at scale 2 would need 6000 pixels; with a limit
    // of 4096 the scale drops to about 1.365. A limit of 0 or less means none.
    if (maxPixels > 0 && side > 0 && float(side) * scale > float(maxPixels)) scale = float(maxPixels) / float(side);
    return scale;
}

const LabelBitmap& Label::rasterize(float scale, int maxPixels) const {
    // The cache is compared by the lowered scale, so two requests that hit the same limit share
    // one bitmap.
    scale = rasterScale(scale, maxPixels);
    if (mBitmap.version != mVersion || mBitmap.scale != scale) {
        // At scale 1 the layout font itself serves. Other scales use a raster face, while glyph
        // positions still come from the one layout, so line breaks do not shift with the screen.
        mRasterFont = scale == 1 ? nullptr : FontCache::getInstance()->getRasterFont(mFontFile, mFontSize, scale);
        rasterizeText(mRasterFont ? *mRasterFont : *mFont, mLayout, mTextColor, mOutlineColor, mStyle.outline,
                      scale, mBitmap);
        mBitmap.version = mVersion;
        ++mRasterizations;
    }
    return mBitmap;
}

void Label::releaseBitmap() const {
    // Layout and version stay, so draw() goes on working; the next rasterize() makes the pixels
    // again and counts it. References returned by rasterize() see the emptied bitmap, since they
    // refer to this member.
    mBitmap = LabelBitmap();
    mBitmap.version = ~0u;  // matches no version of the label
}

void Label::draw(VisitContext& context, const Mat4& transform, uint8_t opacity, const Color3B& color) {
    // Text without glyphs, such as an empty string, emits no command.
    if (!context.list || mLayout.glyphs.empty()) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.node = this;
    c.label = this;
    c.transform = transform;
    c.opacity = opacity;
    c.color = color;
    c.hasClip = context.hasClip;
    c.clip = context.clip;
    // The quad is where rasterize()'s bitmap goes; it is known from the layout alone.
    float w = float(mLayout.boundsWidth), h = float(mLayout.boundsHeight);
    // The layout measures down from the top and node space goes up from the bottom. With height
    // 40, boundsY 8 and h 30, the quad's lower edge is at 2.
    Rect dest(float(mLayout.boundsX), mLayout.size.height - float(mLayout.boundsY) - h, w, h);
    FrameRegion whole{nullptr, Rect(0, 0, w, h), false};
    setFrameQuad(c, transform, dest, whole, Rect(0, 0, w, h), false, false, Color4B(color, opacity));
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    // There is no sheet texture behind the region, so the corners are set to span the whole
    // bitmap, with v running downwards from its top row.
    for (int i = 0; i < 4; ++i) c.quad[i].texCoord = uv[i];
    // Tested only now because the check needs the finished quad and clip.
    if (isOutsideClip(c)) return;
    fillCommandShader(c);
    context.list->commands.push_back(std::move(c));
}

}  // namespace eng
