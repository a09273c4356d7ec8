// Line breaking and glyph placement. Wrapping is greedy: a line takes characters while they fit and
// then breaks at the last opportunity (after a space, or next to a CJK character where Japanese line
// rules allow); a word wider than the whole line is broken between characters.
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Utf8.h"
#include "engine/render/Font.h"

namespace eng {

namespace {

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Characters that may break on either side: CJK ideographs, kana, CJK punctuation, full-width forms.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Closing marks, small kana and the prolonged sound mark never start a line.
bool mustNotStartLine(char32_t c) {
    static constexpr std::u32string_view kChars =
        U"、。，．・：；？！゛゜ヽヾゝゞ々ーぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ」』）］｝〕〉》"
        U"】〙〗〟’”｠»"
        U",.:;?!)]}…‥～";
    return kChars.find(c) != std::u32string_view::npos;
}

// Opening marks never end a line.
bool mustNotEndLine(char32_t c) {
    static constexpr std::u32string_view kChars = U"「『（［｛〔〈《【〘〖〝‘“｟«([{";
    return kChars.find(c) != std::u32string_view::npos;
}

// Needs i >= 1, as it looks at the character before. Spaces are tested first because U+3000 also
// lies in the CJK range. No break comes before a space, so spaces stay at the end of their line,
// and one always comes after, even before a closing mark. In "日本。" a break is allowed at 1 but not
// at 2, where "。" would start the line.
bool canBreakBefore(const std::vector<DecodedChar>& chars, size_t i) {
    char32_t prev = chars[i - 1].codePoint, cur = chars[i].codePoint;
    if (isSpace(cur)) return false;
    if (isSpace(prev)) return true;
    if (!isCjk(prev) && !isCjk(cur)) return false;
    return !mustNotStartLine(cur) && !mustNotEndLine(prev);
}

// Control characters other than tab get no width and no glyph, but they still count in their
// line's byte range.
bool isDrawn(char32_t c) {
    return c >= 0x20 || c == U'\t';
}

// Half-open: `end` is one past the last character, so an empty line has begin == end.
struct Run {
    size_t begin, end;  // character indices
};

}  // namespace

// Works in three passes: break into runs, measure the runs, place the glyphs. `lines` and
// `layout.lines` stay parallel, index for index, and the measuring and placing loops must add
// kerning and advances alike, or aligned lines would sit off their measured width.
TextLayout layoutText(Font& font, const std::string& text, const TextStyle& style) {
    std::vector<DecodedChar> chars = decodeUtf8(text);
    const float outline = float(std::max(style.outline, 0));
    const float boxWidth = style.dimensions.width > 0 ? style.dimensions.width : 0;
    float wrap = style.wrapWidth > 0 ? style.wrapWidth : 0;
    // The outline takes room on both sides: a box 200 wide with outline 3 leaves 194, and a
    // wrapWidth of 150 would still win as the smaller limit.
    if (boxWidth > 0) wrap = wrap > 0 ? std::min(wrap, boxWidth - 2 * outline) : boxWidth - 2 * outline;
    wrap = std::max(wrap, 0.f);
    // Kept apart from `wrap`, since a box no wider than its outlines gives wrap 0 and must still
    // wrap, while 0 without a box or wrapWidth means no limit.
    bool wrapping = style.wrapWidth > 0 || boxWidth > 0;

    auto glyphOf = [&](char32_t c) -> const GlyphMetrics& { return font.getGlyph(c == U'\t' ? U' ' : c); };

    // Paragraphs between explicit breaks, then wrapped lines within them.
    std::vector<Run> lines;
    size_t paragraphStart = 0;
    auto wrapParagraph = [&](size_t begin, size_t end) {
        // An empty paragraph still makes a line, so "a\n\nb" has three.
        if (begin == end) {
            lines.push_back({begin, end});
            return;
        }
        size_t start = begin;
        while (start < end) {
            float width = 0;
            unsigned previous = 0;
            size_t lastBreak = 0, i = start;
            for (; i < end; ++i) {
                char32_t c = chars[i].codePoint;
                // Noted before the width test, so the character that overflows can itself be the
                // first of the next line.
                if (i > start && canBreakBefore(chars, i)) lastBreak = i;
                if (!isDrawn(c)) continue;
                const GlyphMetrics& g = glyphOf(c);
                float advance = g.advance + font.getKerning(previous, g.index);
                // The first character is taken whatever its width, so every pass moves forward and
                // the loop ends. Spaces never overflow; they hang past the edge and are trimmed
                // when measuring. The 0.01 absorbs float rounding when a line fits exactly.
                if (wrapping && i > start && !isSpace(c) && width + advance > wrap + 0.01f) break;
                width += advance;
                previous = g.index;
            }
            // With advances of 10, no kerning and wrap 40, "ab cd" overflows at "d" (i = 4) with
            // lastBreak 3, so the line is "ab " and the next starts at "c". With no break noted,
            // the line ends right before the overflowing character.
            size_t stop = i == end ? end : (lastBreak > start ? lastBreak : i);
            lines.push_back({start, stop});
            start = stop;
            // A wrapped line does not begin with the spaces it broke at.
            while (start < end && stop != end && isSpace(chars[start].codePoint)) ++start;
        }
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i].codePoint;
        if (c != U'\n' && c != U'\r') continue;
        wrapParagraph(paragraphStart, i);
        // "\r\n" is one break, not two.
        if (c == U'\r' && i + 1 < chars.size() && chars[i + 1].codePoint == U'\n') ++i;
        paragraphStart = i + 1;
    }
    // Text that ends in a break gets a last empty line here; empty text gets no lines at all.
    if (!chars.empty()) wrapParagraph(paragraphStart, chars.size());

    // Measure each line without its trailing spaces.
    TextLayout layout;
    float widest = 0;
    for (Run& run : lines) {
        // Only wrapped layouts trim. Otherwise trailing spaces stay in the line and count in its
        // width, which shifts centred and right-aligned text.
        size_t end = run.end;
        while (end > run.begin && isSpace(chars[end - 1].codePoint) && wrapping) --end;
        run.end = end;
        float width = 0;
        unsigned previous = 0;
        for (size_t i = run.begin; i < run.end; ++i) {
            if (!isDrawn(chars[i].codePoint)) continue;
            const GlyphMetrics& g = glyphOf(chars[i].codePoint);
            width += g.advance + font.getKerning(previous, g.index);
            previous = g.index;
        }
        // A run may begin or end at the end of the text, where there is no character to take an
        // offset from.
        size_t byteBegin = run.begin < chars.size() ? chars[run.begin].byteOffset : text.size();
        size_t byteEnd = run.end < chars.size() ? chars[run.end].byteOffset : text.size();
        layout.lines.push_back({byteBegin, byteEnd, width});
        widest = std::max(widest, width);
    }

    const float lineHeight = font.getLineHeight();
    const size_t count = lines.size();
    // Spacing goes between lines only: three lines of height 20 with spacing 4 and outline 2 give
    // 60 + 8 + 4 = 72.
    float textHeight =
        count ? float(count) * lineHeight + float(count - 1) * style.lineSpacing + 2 * outline : 0;
    float textWidth = count ? widest + 2 * outline : 0;
    layout.size = Size(boxWidth > 0 ? boxWidth : textWidth,
                       style.dimensions.height > 0 ? style.dimensions.height : textHeight);

    // Place the glyphs: lines aligned in the box inset by the outline, baselines on whole pixels.
    float innerWidth = layout.size.width - 2 * outline;
    // textHeight already includes both outlines, so only the slack is added: text 72 high centred
    // in a box of 100 starts at 2 + 14 = 16. Text taller than the box makes the slack negative and
    // sticks out.
    float top = outline;
    if (style.vAlign == TextVAlignment::Center) top += (layout.size.height - textHeight) / 2;
    if (style.vAlign == TextVAlignment::Bottom) top += layout.size.height - textHeight;
    float minX = 0, minY = 0, maxX = layout.size.width, maxY = layout.size.height;
    for (size_t l = 0; l < count; ++l) {
        const TextLine& line = layout.lines[l];
        float x = outline;
        if (style.hAlign == TextHAlignment::Center) x += (innerWidth - line.width) / 2;
        if (style.hAlign == TextHAlignment::Right) x += innerWidth - line.width;
        // Rounded from the exact position of each line, so rounding errors do not add up down the
        // text.
        float baseline = std::round(top + float(l) * (lineHeight + style.lineSpacing) + font.getAscender());
        unsigned previous = 0;
        for (size_t i = lines[l].begin; i < lines[l].end; ++i) {
            char32_t c = chars[i].codePoint;
            if (!isDrawn(c)) continue;
            const GlyphMetrics& g = glyphOf(c);
            x += font.getKerning(previous, g.index);
            previous = g.index;
            // Spaces and glyphs without ink move the pen and take part in kerning, but are not
            // placed.
            if (!isSpace(c) && g.inkWidth > 0 && g.inkHeight > 0) {
                layout.glyphs.push_back({g.index, x, baseline});
                minX = std::min(minX, x + g.inkLeft - outline);
                maxX = std::max(maxX, x + g.inkLeft + g.inkWidth + outline);
                minY = std::min(minY, baseline - g.inkTop - outline);
                maxY = std::max(maxY, baseline - g.inkTop + g.inkHeight + outline);
            }
            x += g.advance;
        }
    }
    if (!layout.glyphs.empty()) {
        // A minX of -2.3 gives -4, and a maxX of 100 gives 101, so the width is 105.
        layout.boundsX = int(std::floor(minX)) - 1;
        layout.boundsY = int(std::floor(minY)) - 1;
        layout.boundsWidth = int(std::ceil(maxX)) + 1 - layout.boundsX;
        layout.boundsHeight = int(std::ceil(maxY)) + 1 - layout.boundsY;
    } else {
        layout.boundsWidth = int(std::ceil(layout.size.width));
        layout.boundsHeight = int(std::ceil(layout.size.height));
    }
    return layout;
}

}  // namespace eng
