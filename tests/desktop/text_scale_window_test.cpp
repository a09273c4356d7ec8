// Text in a real window twice the design size: the renderer rasterises labels at the window's own pixel
// size, so glyph edges are as sharp as at the design size, where a design-size bitmap magnified twice
// (how text used to be drawn) has edges twice as wide. The text covers the same design box either way,
// and a resize rasterises the labels again at the new size.
#include <gtest/gtest.h>

#include "ShotWindow.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/TestPaths.h"

using namespace eng;

namespace {

using qptest::Shot;
using qptest::ShotWindow;

// What a region of white-on-black text looks like: its ink, how many pixels are part-covered (the edges'
// width, summed over every edge) and the box of everything lit, in frame pixels.
struct TextLook {
    double ink = 0;
    int edgePixels = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

TextLook lookAt(const Shot& shot, int x0, int y0, int x1, int y1) {
    TextLook look;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int v = shot.pixel(x, y).r;
            look.ink += v / 255.0;
            if (v > 40 && v < 215) ++look.edgePixels;
            if (v > 40) {
                look.minX = std::min(look.minX, x - x0), look.maxX = std::max(look.maxX, x - x0);
                look.minY = std::min(look.minY, y - y0), look.maxY = std::max(look.maxY, y - y0);
            }
        }
    return look;
}

TEST(TextScaleWindowTest, TextIsRasterisedAtTheWindowsScaleInItsDesignBox) {
    ShotWindow shots(1500, 2668);
    if (std::string why = shots.open("text scale test"); !why.empty()) GTEST_SKIP() << why;
    Harness harness{shots.size()};

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    Label* label = Label::createWithTTF("Hill すし", qptest::kTestFontPath, 40);
    label->setPosition(200, 900);
    scene->addChild(label);
    // The same text as it used to be drawn: the design-size bitmap, stretched by the view.
    const LabelBitmap design = label->rasterize();  // a copy: the renderer frees the label's own
    auto texture = std::make_shared<Texture>("design-size text", design.width, design.height, design.rgba);
    Sprite* old = Sprite::createWithTexture(texture);
    old->setAnchorPoint(Vec2(0, 0));
    constexpr float kApart = 300;
    old->setPosition(label->getPosition() - label->getAnchorPointInPoints() + design.offset + Vec2(kApart, 0));
    scene->addChild(old);
    harness.runScene(scene);

    Shot shot = shots.render(harness);
    ASSERT_TRUE(shots.renderer().errors().empty()) << shots.renderer().errors().front();
    // One label image, twice the design bitmap's size on each side.
    EXPECT_EQ(shots.renderer().stats().labelUploads, 1u);
    EXPECT_EQ(shots.renderer().stats().labelPixels,
              (unsigned long long)(design.width * 2) * (unsigned long long)(design.height * 2));

    // The label's design box in frame pixels (scale 2, y down), with a margin; the old copy lies beside it.
    const Rect box = label->getBoundingBox();
    const int x0 = int(box.getMinX() * 2) - 8, x1 = int(box.getMaxX() * 2) + 8;
    const int y0 = int((1334 - box.getMaxY()) * 2) - 8, y1 = int((1334 - box.getMinY()) * 2) + 8;
    const TextLook sharp = lookAt(shot, x0, y0, x1, y1);
    const int shift = int(kApart * 2);
    const TextLook soft = lookAt(shot, x0 + shift, y0, x1 + shift, y1);
    ASSERT_GT(soft.ink, 500) << "the old path's text is on screen";

    // Edges about half as wide, with the same amount of ink over the same box.
    EXPECT_LT(sharp.edgePixels, soft.edgePixels * 0.7)
        << "part-covered pixels: " << sharp.edgePixels << " rasterised at scale 2, " << soft.edgePixels
        << " magnified";
    EXPECT_NEAR(sharp.ink, soft.ink, soft.ink * 0.12);
    EXPECT_NEAR(sharp.minX, soft.minX, 3);
    EXPECT_NEAR(sharp.maxX, soft.maxX, 3);
    EXPECT_NEAR(sharp.minY, soft.minY, 3);
    EXPECT_NEAR(sharp.maxY, soft.maxY, 3);

    // Unchanged frames upload nothing; after the surface shrinks to the design size the label is
    // rasterised again at scale 1, and the text still fills its box.
    shots.render(harness);
    EXPECT_EQ(shots.renderer().stats().labelUploads, 0u);
    harness.embedding().resize(Size(750, 1334));
    shots.render(harness);
    EXPECT_EQ(shots.renderer().stats().labelUploads, 1u);
    EXPECT_EQ(shots.renderer().stats().labelPixels,
              (unsigned long long)(design.width) * (unsigned long long)(design.height));
}

}  // namespace
