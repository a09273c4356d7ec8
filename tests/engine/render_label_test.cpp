// Labels with a real TrueType font: measurement, line breaks and wrapping, alignment, outline, the
// rasterised pixels and their cache, and the errors for missing fonts.
#include <gtest/gtest.h>

#include "engine/base/Error.h"
#include "engine/render/Font.h"
#include "engine/scene/Label.h"
#include "render_test_util.h"
#include "support/TestPaths.h"

using namespace eng;

namespace {

class LabelTest : public rendertest::RenderTest {
protected:
    void TearDown() override {
        Label::setDefaultFontFile("");
        RenderTest::TearDown();
    }
    static Label* make(const std::string& text, float size = 24, Size dimensions = Size(),
                       TextHAlignment h = TextHAlignment::Left, TextVAlignment v = TextVAlignment::Top) {
        return Label::createWithTTF(text, qptest::kTestFontPath, size, dimensions, h, v);
    }
    static Font& font(float size = 24) {
        return *FontCache::getInstance()->getFont(qptest::kTestFontPath, size);
    }
    static float widthOf(const std::string& text) { return make(text)->getContentSize().width; }

    // The box of pixels with any coverage, in the label's node space (y up, design units), rasterised at
    // `scale` pixels per unit.
    static Rect inkBox(const Label* label, float scale = 1) {
        const LabelBitmap& b = label->rasterize(scale);
        int x0 = b.width, y0 = b.height, x1 = -1, y1 = -1;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                if (b.rgba[(size_t(y) * size_t(b.width) + size_t(x)) * 4 + 3] > 0) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        if (x1 < 0) return {};
        return Rect(b.offset.x + float(x0) / scale, b.offset.y + float(b.height - 1 - y1) / scale,
                    float(x1 - x0 + 1) / scale, float(y1 - y0 + 1) / scale);
    }
    // The coverage of all pixels, in pixels fully covered.
    static double inkOf(const LabelBitmap& b) {
        double sum = 0;
        for (size_t i = 3; i < b.rgba.size(); i += 4) sum += b.rgba[i] / 255.0;
        return sum;
    }
};

TEST_F(LabelTest, SizeIsMeasuredWithTheFontsAdvancesAndLineHeight) {
    Font& f = font();
    const GlyphMetrics& a = f.getGlyph(U'A');
    const GlyphMetrics& v = f.getGlyph(U'V');
    Label* label = make("AV");
    EXPECT_FLOAT_EQ(label->getContentSize().width, a.advance + f.getKerning(a.index, v.index) + v.advance);
    EXPECT_FLOAT_EQ(label->getContentSize().height, f.getAscender() - f.getDescender());
    EXPECT_GT(f.getLineHeight(), 20.f);

    EXPECT_LT(widthOf("A"), widthOf("AB"));
    EXPECT_LT(widthOf("AB"), widthOf("ABC"));
    EXPECT_LT(widthOf("あい"), widthOf("あいう"));
    EXPECT_GT(make("A", 48)->getContentSize().height, make("A", 24)->getContentSize().height);
    EXPECT_EQ(make("")->getContentSize(), Size(0, 0));

    // The outline widens the box by its width on every side.
    Label* outlined = make("AV");
    outlined->enableOutline(Color4B(0, 0, 0, 255), 3);
    EXPECT_FLOAT_EQ(outlined->getContentSize().width, label->getContentSize().width + 6);
    EXPECT_FLOAT_EQ(outlined->getContentSize().height, label->getContentSize().height + 6);
}

TEST_F(LabelTest, ExplicitLineBreaks) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"AB\r\nC", {"AB", "C"}},
        {"AB\nC", {"AB", "C"}},
        {"AB\rC", {"AB", "C"}},
        {"A\n\nB", {"A", "", "B"}},
        {"A\n", {"A", ""}},
        {"A\r\n\r\nB", {"A", "", "B"}},
        {"A\xff"
         "B",
         {"A\xff"
          "B"}},  // a stray byte stays in the text, shown as a replacement glyph
    };
    const float lh = font().getLineHeight();
    for (const Case& c : cases) {
        Label* label = make(c.text);
        EXPECT_EQ(label->getLines(), c.lines) << c.text;
        EXPECT_FLOAT_EQ(label->getContentSize().height, lh * float(c.lines.size())) << c.text;
    }
    EXPECT_FLOAT_EQ(make("AB\r\nC")->getContentSize().width, widthOf("AB"));

    Label* spaced = make("A\nB");
    spaced->setLineSpacing(7);
    EXPECT_FLOAT_EQ(spaced->getContentSize().height, 2 * lh + 7);
}

TEST_F(LabelTest, WrapsAtSpacesWithinTheWidth) {
    Label* label = make("the quick brown fox jumps over it");
    label->setMaxLineWidth(130);
    std::vector<std::string> lines = label->getLines();
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(widthOf(line), 130.f) << line;
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, "the quick brown fox jumps over it");  // breaks only between words
    EXPECT_LE(label->getContentSize().width, 130.f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, font().getLineHeight() * float(lines.size()));

    // Fixed dimensions wrap as well and fix the box.
    Label* boxed = make("the quick brown fox", 24, Size(130, 200));
    EXPECT_EQ(boxed->getContentSize(), Size(130, 200));
    EXPECT_GT(boxed->getStringNumLines(), 1u);

    // A word longer than the line is cut between characters rather than overflowing.
    Label* longWord = make("abcdefghijklmnopqrstuvwxyz");
    longWord->setMaxLineWidth(100);
    EXPECT_GT(longWord->getStringNumLines(), 2u);
    for (const std::string& line : longWord->getLines()) EXPECT_LE(widthOf(line), 100.f) << line;
}

TEST_F(LabelTest, CjkWrapsBetweenCharactersKeepingClosingMarksOffTheLineStart) {
    // Five characters fit a line; the sixth, "、", may not start one, so "は" moves down with it.
    Label* label = make("こんにちは、世界。あいうえおかきくけこ");
    label->setMaxLineWidth(5 * font().getGlyph(U'あ').advance);
    std::vector<std::string> lines = label->getLines();
    EXPECT_EQ(lines, (std::vector<std::string>{"こんにち", "は、世界。", "あいうえお", "かきくけこ"}));
    for (const std::string& line : lines) {
        EXPECT_NE(line.rfind("、", 0), 0u) << line;
        EXPECT_NE(line.rfind("。", 0), 0u) << line;
    }
    // Mixed text: Latin words stay whole next to CJK.
    Label* mixed = make("すしPUZZLEです");
    mixed->setMaxLineWidth(font().getGlyph(U'す').advance * 2 + widthOf("PUZZ"));
    EXPECT_EQ(mixed->getLines(), (std::vector<std::string>{"すし", "PUZZLEで", "す"}));
}

TEST_F(LabelTest, AlignmentPlacesTheInkInTheBox) {
    const Size box(300, 120);
    Rect left = inkBox(make("AB", 24, box, TextHAlignment::Left, TextVAlignment::Top));
    Rect centre = inkBox(make("AB", 24, box, TextHAlignment::Center, TextVAlignment::Center));
    Rect right = inkBox(make("AB", 24, box, TextHAlignment::Right, TextVAlignment::Bottom));
    EXPECT_LT(left.getMinX(), 5.f);
    EXPECT_GT(left.getMaxY(), 100.f);  // top: near the box's top edge (y up)
    EXPECT_NEAR(centre.getMidX(), 150.f, 3.f);
    EXPECT_NEAR(centre.getMidY(), 60.f, 6.f);
    EXPECT_GT(right.getMaxX(), 290.f);
    EXPECT_LT(right.getMinY(), 12.f);
    EXPECT_NEAR(left.size.width, right.size.width, 1.f);

    // Each line is aligned on its own.
    Label* lines = make("A\nABCD", 24, Size(), TextHAlignment::Right);
    Rect box2 = inkBox(lines);
    EXPECT_NEAR(box2.getMaxX(), lines->getContentSize().width, 3.f);
}

TEST_F(LabelTest, PixelsCarryTextAndOutlineColours) {
    Label* label = make("H", 40);
    label->setTextColor(Color4B(250, 200, 10, 255));
    label->enableOutline(Color4B(20, 30, 200, 255), 3);
    const LabelBitmap& b = label->rasterize();
    ASSERT_GT(b.width, 0);
    ASSERT_EQ(b.rgba.size(), size_t(b.width) * size_t(b.height) * 4);
    bool text = false, outline = false;
    for (size_t i = 0; i < b.rgba.size(); i += 4) {
        Color4B px(b.rgba[i], b.rgba[i + 1], b.rgba[i + 2], b.rgba[i + 3]);
        text |= px == Color4B(250, 200, 10, 255);
        outline |= px == Color4B(20, 30, 200, 255);
    }
    EXPECT_TRUE(text);
    EXPECT_TRUE(outline);
    // The bitmap covers the whole box (ink may reach beyond it, never the box beyond the bitmap).
    EXPECT_LE(b.offset.x, 0.f);
    EXPECT_LE(b.offset.y, 0.f);
    EXPECT_GE(b.offset.x + float(b.width), label->getContentSize().width);
    EXPECT_GE(b.offset.y + float(b.height), label->getContentSize().height);
}

TEST_F(LabelTest, RasterisesOnlyAfterAChangeAndNeverWhileDrawing) {
    Label* label = make("score 100");
    label->setPosition(200, 300);
    const LabelBitmap* first = &label->rasterize();
    unsigned version = first->version;
    EXPECT_EQ(label->getRasterizationCount(), 1u);
    EXPECT_EQ(&label->rasterize(), first);
    EXPECT_EQ(label->rasterize().version, version);
    EXPECT_EQ(label->getRasterizationCount(), 1u);

    // Node tint, opacity, position and an unchanged text cost nothing.
    label->setColor(Color3B::RED);
    label->setOpacity(100);
    label->setPosition(10, 10);
    label->setString("score 100");
    label->rasterize();
    EXPECT_EQ(label->getRasterizationCount(), 1u);

    // Drawing emits a Text command covering the bitmap and does not rasterise.
    label->setString("score 200");
    EXPECT_NE(label->getVersion(), version);
    DrawList list = rendertest::drawTree(label);
    EXPECT_EQ(label->getRasterizationCount(), 1u);
    ASSERT_EQ(list.commands.size(), 1u);
    const DrawCommand& c = list.commands[0];
    EXPECT_EQ(c.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(c.label, label);
    EXPECT_EQ(c.opacity, 100);
    EXPECT_EQ(c.quad[0].color, Color4B(Color3B::RED, 100));

    const LabelBitmap& second = label->rasterize();
    EXPECT_EQ(label->getRasterizationCount(), 2u);
    EXPECT_EQ(second.version, label->getVersion());
    Vec2 anchor = label->getAnchorPointInPoints();
    EXPECT_EQ(c.quad[0].position, Vec2(10, 10) - anchor + second.offset);
    EXPECT_EQ(c.quad[3].position,
              Vec2(10, 10) - anchor + second.offset + Vec2(float(second.width), float(second.height)));
    EXPECT_EQ(c.quad[0].texCoord, Vec2(0, 1));

    // Each kind of change makes new pixels once.
    label->setTextColor(Color4B(1, 2, 3, 255));
    label->enableOutline(Color4B(0, 0, 0, 255), 2);
    label->setDimensions(300, 0);
    label->rasterize();
    label->rasterize();
    EXPECT_EQ(label->getRasterizationCount(), 3u);
    EXPECT_TRUE(rendertest::drawTree(make("")).commands.empty());
}

TEST_F(LabelTest, AtAScreensScaleThePixelsGrowAndTheDesignBoxStays) {
    Label* label = make("たのしい Sushi\nいっぱい", 30, Size(200, 0));
    label->enableOutline(Color4B(0, 0, 0, 255), 2);
    const Size box = label->getContentSize();
    const std::vector<std::string> lines = label->getLines();
    const DrawList atDesign = rendertest::drawTree(label);
    const LabelBitmap design = label->rasterize();
    const Rect designInk = inkBox(label);
    const double designCoverage = inkOf(design);

    for (float scale : {2.f, 1.5f, 0.75f}) {
        SCOPED_TRACE(scale);
        const LabelBitmap& b = label->rasterize(scale);
        EXPECT_EQ(b.scale, scale);
        EXPECT_EQ(b.width, std::lround(float(design.width) * scale));
        EXPECT_EQ(b.height, std::lround(float(design.height) * scale));
        EXPECT_EQ(b.offset, design.offset);  // the same place in design units
        EXPECT_NEAR(inkOf(b) / (scale * scale), designCoverage, designCoverage * 0.12);
        const Rect ink = inkBox(label, scale);
        EXPECT_NEAR(ink.getMinX(), designInk.getMinX(), 1.5f);
        EXPECT_NEAR(ink.getMaxX(), designInk.getMaxX(), 1.5f);
        EXPECT_NEAR(ink.getMinY(), designInk.getMinY(), 1.5f);
        EXPECT_NEAR(ink.getMaxY(), designInk.getMaxY(), 1.5f);
        // Nothing in design units moves: the box, the line breaks and the quad drawn.
        EXPECT_EQ(label->getContentSize(), box);
        EXPECT_EQ(label->getLines(), lines);
        const DrawList drawn = rendertest::drawTree(label);
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_EQ(drawn.commands[0].quad[corner].position, atDesign.commands[0].quad[corner].position);
        // Asked again at the same scale, the pixels come from the cache.
        const unsigned made = label->getRasterizationCount();
        label->rasterize(scale);
        EXPECT_EQ(label->getRasterizationCount(), made);
    }

    // A texture size limit lowers the scale so the bitmap fits; it still covers the same box.
    const LabelBitmap& limited = label->rasterize(2, 100);
    EXPECT_LE(std::max(limited.width, limited.height), 100);
    EXPECT_LT(limited.scale, 2.f);
    EXPECT_EQ(limited.offset, design.offset);
}

TEST_F(LabelTest, FontErrorsNameTheFile) {
    try {
        Label::createWithTTF("x", "fonts/missing.ttf", 24);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), "fonts/missing.ttf");
    }
    writePng("notafont.ttf", 1, 1, [](int, int) { return Color4B(); });
    try {
        Label::createWithTTF("x", "notafont.ttf", 24);
        FAIL() << "no error";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.path(), dir / "notafont.ttf");
    }
    EXPECT_THROW(Label::createWithSystemFont("x", "Arial", 24), EngineError);  // no default font yet
    Label::setDefaultFontFile(qptest::kTestFontPath);
    Label* system = Label::createWithSystemFont("x", "Arial", 24);
    EXPECT_EQ(system->getFontFile(), qptest::kTestFontPath);
    EXPECT_FLOAT_EQ(system->getContentSize().width, widthOf("x"));
}

}  // namespace
