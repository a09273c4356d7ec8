// The renderer's batching and draw order, checked on the draw list a headless scene produces.
#include <gtest/gtest.h>

#include "engine/gles2/DrawBatcher.h"
#include "engine/headless/Harness.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/FixtureSheet.h"
#include "support/ScratchDir.h"
#include "support/TestPaths.h"

using namespace eng;
using gles2::Batch;
using gles2::DrawBatcher;

namespace {

class BatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // All three frames lie on one sheet and so share a texture, while the separate picture
        // below brings a second one.
        sheet = qptest::writeFixtureSheet(dir.path(), "cells.plist", {"a.png", "b.png", "c.png"}, 8, 8);
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        other = dir.writePng("other.png", 8, 8, Color4B(9, 9, 9, 255));
    }
    // The frame cache is shared by the whole process; emptying it keeps this sheet from reaching
    // the next test.
    void TearDown() override { SpriteFrameCache::getInstance()->removeSpriteFrames(); }

    // Builds the batches of the scene's next frame.
    const std::vector<Batch>& batchesOf(Scene* scene) {
        // The answer refers to the fixture's own batcher, so another build changes what an earlier
        // reference shows.
        harness.runScene(scene);
        batcher.build(harness.drawList());
        return batcher.batches();
    }

    // Siblings draw in the order they were added, so the order of these calls sets the draw order
    // the tests expect.
    Sprite* frame(const char* name, Node* parent) {
        Sprite* s = Sprite::createWithSpriteFrameName(name);
        parent->addChild(s);
        return s;
    }

    Harness harness;
    qptest::ScratchDir dir{"batcher"};
    std::string sheet, other;
    DrawBatcher batcher;
};

TEST_F(BatcherTest, ConsecutiveFramesOfOneSheetShareABatch) {
    Scene* scene = Scene::create();
    // The two frames alternate, so this passes only if batches are split by texture and not by
    // frame.
    for (int i = 0; i < 50; ++i) frame(i % 2 ? "a.png" : "b.png", scene);
    const auto& batches = batchesOf(scene);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].quadCount, 50u);
    EXPECT_EQ(batches[0].source, Batch::Source::Texture);
}

TEST_F(BatcherTest, AChangeOfTextureShaderUniformBlendOrClipStartsANewBatchInDrawOrder) {
    Scene* scene = Scene::create();
    frame("a.png", scene);
    frame("b.png", scene);
    scene->addChild(Sprite::create(other));  // another texture
    frame("c.png", scene);                   // back to the sheet: a new batch, order is kept
    // The sources can stay this bare, since the test compares the program's pointer and looks at
    // no pixels.
    RefPtr<ShaderProgram> grey(ShaderProgram::createWithSources("grey", "void main(){}", "void main(){}"));
    // The first two sprites agree in shader and uniform and share a batch; the third differs in
    // the uniform's value alone and needs its own.
    for (float rate : {0.0f, 0.0f, 1.0f}) {
        Sprite* s = frame("a.png", scene);
        s->setShaderProgram(grey.get());
        s->setShaderUniform("u_Rate", rate);
    }
    frame("a.png", scene)->setBlendFunc(BlendMode::Additive);
    auto* clip = ClippingRectangleNode::create(Rect(0, 0, 100, 100));
    scene->addChild(clip);
    frame("a.png", clip);
    frame("b.png", clip);
    auto* layer = LayerColor::create(Color4B(1, 2, 3, 255), 10, 10);
    scene->addChild(layer);
    scene->addChild(LayerColor::create(Color4B(4, 5, 6, 255), 10, 10));

    const auto& b = batchesOf(scene);
    ASSERT_EQ(b.size(), 8u);
    std::vector<uint32_t> counts;
    for (const Batch& batch : b) counts.push_back(batch.quadCount);
    // In order: a and b (2), the other picture (1), c (1), grey at rate 0 (2), grey at rate 1 (1),
    // the additive sprite (1), the clipped pair (2) and the two layers (2).
    EXPECT_EQ(counts, (std::vector<uint32_t>{2, 1, 1, 2, 1, 1, 2, 2}));
    EXPECT_NE(b[0].texture, b[1].texture);
    // Batches 0 and 2 use the same texture but stay apart, because merging them would move c under
    // the picture drawn between them.
    EXPECT_EQ(b[0].texture, b[2].texture);
    EXPECT_EQ(b[3].shader, grey.get());
    EXPECT_EQ(b[5].blend, (gles2::BlendFactors{1, 1}));
    EXPECT_TRUE(b[6].hasClip);
    EXPECT_EQ(b[7].source, Batch::Source::White);  // the two colour layers share the white picture
    // Batches follow each other over the vertices without gaps, in draw order.
    uint32_t next = 0;
    // Each batch must start where the last one ended; the counts add up to 12 quads, so with four
    // vertices a quad the batcher holds 48 vertices.
    for (const Batch& batch : b) {
        EXPECT_EQ(batch.firstQuad, next);
        next += batch.quadCount;
    }
    EXPECT_EQ(next * 4, batcher.vertices().size());
}

TEST_F(BatcherTest, LabelsDrawInTheirOwnBatchBetweenTheSpritesAroundThem) {
    Scene* scene = Scene::create();
    frame("a.png", scene);
    scene->addChild(Label::createWithTTF("text", qptest::kTestFontPath, 20));
    frame("b.png", scene);
    const auto& b = batchesOf(scene);
    // Both sprites come from one sheet, yet the label between them keeps them in separate batches.
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[1].source, Batch::Source::Label);
    EXPECT_NE(b[1].label, nullptr);
}

TEST_F(BatcherTest, VerticesComeOutPremultipliedAndInDesignUnits) {
    Scene* scene = Scene::create();
    Sprite* s = frame("a.png", scene);
    s->setPosition(100, 200);
    s->setColor(Color3B{200, 100, 50});
    s->setOpacity(128);
    // Called for its effect on the batcher; the vertices are read from there.
    batchesOf(scene);
    const auto& v = batcher.vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].x, 96);  // bottom-left of an 8 x 8 picture centred on (100, 200)
    EXPECT_FLOAT_EQ(v[0].y, 196);
    EXPECT_FLOAT_EQ(v[3].x, 104);  // top-right
    EXPECT_FLOAT_EQ(v[3].y, 204);
    // Each colour is scaled by the opacity: 200 * 128 / 255 is about 100.4 and is stored as 100,
    // and likewise 100 becomes 50 and 50 becomes 25. The alpha itself stays 128.
    EXPECT_EQ(v[0].r, 100);
    EXPECT_EQ(v[0].g, 50);
    EXPECT_EQ(v[0].b, 25);
    EXPECT_EQ(v[0].a, 128);
}

TEST_F(BatcherTest, ABatchNeverExceedsWhatSixteenBitIndicesAddress) {
    // The commands are identical copies, so nothing but the size limit can split them. With four
    // vertices a quad, 16-bit indices reach 65536 / 4 = 16384 quads at most.
    DrawList list;
    DrawCommand c;
    c.texture = std::make_shared<Texture>("t", 1, 1, std::vector<uint8_t>(4, 255));
    list.commands.assign(DrawBatcher::kMaxQuadsPerBatch + 10, c);
    batcher.build(list);
    ASSERT_EQ(batcher.batches().size(), 2u);
    EXPECT_EQ(batcher.batches()[0].quadCount, DrawBatcher::kMaxQuadsPerBatch);
    // The overflow starts a second batch and no quad is dropped.
    EXPECT_EQ(batcher.batches()[1].quadCount, 10u);
}

TEST(BlendFactors, PremultipliedColoursNeverApplyAlphaTwice) {
    DrawCommand c;
    c.blend = BlendMode::Alpha;
    // The colours already carry their alpha, so the source factor is 1; a factor of source alpha
    // would darken see-through pixels a second time.
    EXPECT_EQ(gles2::blendFactorsFor(c), (gles2::BlendFactors{1, 0x0303}));
    c.blend = BlendMode::Additive;
    EXPECT_EQ(gles2::blendFactorsFor(c), (gles2::BlendFactors{1, 1}));
    c.blend = BlendMode::Custom;
    c.blendSrc = 0x0302;  // SRC_ALPHA, ONE
    c.blendDst = 1;
    // The custom pair asks for source alpha, which becomes 1 for the same reason and so ends up
    // equal to the additive mode.
    EXPECT_EQ(gles2::blendFactorsFor(c), (gles2::BlendFactors{1, 1}));
    c.blendSrc = 0x0306;  // DST_COLOR, ZERO: a multiply stays as it is
    c.blendDst = 0;
    EXPECT_EQ(gles2::blendFactorsFor(c), (gles2::BlendFactors{0x0306, 0}));
}

}  // namespace
