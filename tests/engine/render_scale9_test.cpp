// Nine-slice sprites: the piece rectangles at larger and smaller sizes, trimmed frames, and that each
// piece samples its own part of the picture (also from a rotated frame).
#include <gtest/gtest.h>

#include "engine/base/Error.h"
#include "engine/scene/Scale9Sprite.h"
#include "render_test_util.h"

using namespace eng;

namespace {

// A 30 x 30 picture whose 10 x 10 cells each have their own colour (cell index = row * 3 + column).
Color4B cellColor(int index) {
    return Color4B(uint8_t(20 + index * 25), uint8_t(240 - index * 20), uint8_t(index * 9), 255);
}
Color4B ninePatch(int x, int y) {
    return cellColor(y / 10 * 3 + x / 10);
}

class Scale9Test : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writePng("panel.png", 30, 30, ninePatch);
        // The same picture turned clockwise (stored pixel (29 - py, px)) in a 40 x 40 sheet at (5, 5).
        writePng("sheet.png", 40, 40, [](int x, int y) {
            int sx = x - 5, sy = y - 5;
            if (sx < 0 || sy < 0 || sx >= 30 || sy >= 30) return Color4B(0, 0, 0, 0);
            return ninePatch(sy, 29 - sx);
        });
        auto sheet = TextureCache::getInstance()->addImage("sheet.png");
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(sheet, Rect(5, 5, 30, 30), true),
                                                        "panel_rot.png");
    }
    static std::vector<Rect> dests(const Scale9Sprite* s) {
        std::vector<Rect> out;
        for (const auto& p : s->computePieces()) out.push_back(p.dest);
        return out;
    }
};

TEST_F(Scale9Test, CornersKeepTheirSizeEdgesAndCentreStretch) {
    Scale9Sprite* panel = Scale9Sprite::create("panel.png", Rect(10, 10, 10, 10));
    EXPECT_EQ(panel->getContentSize(), Size(30, 30));
    panel->setPreferredSize(Size(100, 50));
    EXPECT_EQ(panel->getContentSize(), Size(100, 50));
    EXPECT_EQ(dests(panel), (std::vector<Rect>{
                                {0, 40, 10, 10},
                                {10, 40, 80, 10},
                                {90, 40, 10, 10},  // top row
                                {0, 10, 10, 30},
                                {10, 10, 80, 30},
                                {90, 10, 10, 30},  // middle
                                {0, 0, 10, 10},
                                {10, 0, 80, 10},
                                {90, 0, 10, 10},  // bottom
                            }));
    auto pieces = panel->computePieces();
    EXPECT_EQ(pieces[0].source, Rect(0, 0, 10, 10));
    EXPECT_EQ(pieces[4].source, Rect(10, 10, 10, 10));
    EXPECT_EQ(pieces[8].source, Rect(20, 20, 10, 10));

    // Smaller than its caps: the caps shrink together and the stretching parts vanish.
    panel->setContentSize(Size(10, 30));
    EXPECT_EQ(
        dests(panel),
        (std::vector<Rect>{
            {0, 20, 5, 10}, {5, 20, 5, 10}, {0, 10, 5, 10}, {5, 10, 5, 10}, {0, 0, 5, 10}, {5, 0, 5, 10}}));
    // No insets: the middle third stretches.
    Scale9Sprite* plain = Scale9Sprite::create("panel.png");
    EXPECT_EQ(plain->getCapInsets(), Rect(10, 10, 10, 10));
}

TEST_F(Scale9Test, EachPieceSamplesItsCellAlsoFromARotatedFrame) {
    for (const char* source : {"panel.png", "panel_rot.png"}) {
        Scale9Sprite* panel = std::string(source) == "panel.png"
                                  ? Scale9Sprite::create(source, Rect(10, 10, 10, 10))
                                  : Scale9Sprite::createWithSpriteFrameName(source, Rect(10, 10, 10, 10));
        panel->setPreferredSize(Size(200, 120));
        panel->setColor(Color3B{10, 20, 30});
        DrawList list = rendertest::drawTree(panel);
        ASSERT_EQ(list.commands.size(), 9u) << source;
        for (size_t i = 0; i < 9; ++i) {
            const DrawCommand& c = list.commands[i];
            EXPECT_EQ(c.frameName, source);
            EXPECT_EQ(c.quad[0].color, Color4B(10, 20, 30, 255));
            Vec2 centre = (c.quad[0].texCoord + c.quad[3].texCoord) * 0.5f;
            EXPECT_EQ(rendertest::texelAt(*c.texture, centre), cellColor(int(i))) << source << " piece " << i;
            // Corners of the piece stay inside the cell too.
            for (const Vertex& v : c.quad)
                EXPECT_EQ(rendertest::texelAt(*c.texture, v.texCoord + (centre - v.texCoord) * 0.1f),
                          cellColor(int(i)))
                    << source << " piece " << i;
        }
    }
}

TEST_F(Scale9Test, TrimmedFrameDrawsOnlyWhatTheSheetKept) {
    auto texture = TextureCache::getInstance()->addImage("panel.png");
    // The middle 20 x 20 of a 30 x 30 original was kept (5 transparent pixels trimmed on each side).
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(5, 5, 20, 20), false, Vec2(), Size(30, 30));
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame, Rect(10, 10, 10, 10));
    panel->setPreferredSize(Size(100, 50));
    auto pieces = panel->computePieces();
    ASSERT_EQ(pieces.size(), 9u);
    EXPECT_EQ(pieces[0].source, Rect(5, 5, 5, 5));
    EXPECT_EQ(pieces[0].dest, Rect(5, 40, 5, 5));  // the corner keeps its place inside the cap
    EXPECT_EQ(pieces[4].dest, Rect(10, 10, 80, 30));
    EXPECT_EQ(pieces[8].dest, Rect(90, 5, 5, 5));

    EXPECT_THROW(Scale9Sprite::createWithSpriteFrameName("absent.png", Rect()), EngineError);
}

}  // namespace
