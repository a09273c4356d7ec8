// Draws a small scene through the GPU renderer in a real window and checks pixels at known places:
// a sprite, a nine-slice sprite, a clipped child, an outlined label and greyscale sprites.
#include <gtest/gtest.h>

#include "ShotWindow.h"
#include "engine/headless/Harness.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/ScratchDir.h"
#include "support/TestPaths.h"

using namespace eng;

namespace {

using qptest::Shot;
using qptest::ShotWindow;

void expectNear(Color4B actual, Color4B expected, int tolerance, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setSearchPaths({QP_SOURCE_ASSETS});
        if (std::string why = shots.open("screenshot test"); !why.empty()) GTEST_SKIP() << why;
    }

    Shot render() { return shots.render(harness); }
    // Runs the scene and draws its first frame, which the renderer must draw without an error.
    Shot show(Scene* scene) {
        harness.runScene(scene);
        Shot shot = render();
        EXPECT_TRUE(shots.renderer().errors().empty()) << shots.renderer().errors().front();
        return shot;
    }

    Harness harness{Size(ShotWindow::kWidth, ShotWindow::kHeight)};
    qptest::ScratchDir dir{"screenshot"};
    ShotWindow shots;
};

TEST_F(ScreenshotTest, SceneDrawsEveryKindOfNodeWhereItBelongs) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 80, 255)));

    Sprite* sprite = Sprite::create(dir.writePng("red.png", 40, 40, Color4B(255, 0, 0, 255)));
    sprite->setPosition(150, 1100);
    scene->addChild(sprite);

    // A 30 px picture with a 10 px white frame round a green centre, stretched to 300 x 100.
    auto* nine = Scale9Sprite::create(
        dir.writeBorderedPng("frame.png", 30, 10, Color4B(255, 255, 255, 255), Color4B(0, 200, 0, 255)),
        Rect(10, 10, 10, 10));
    nine->setContentSize(Size(300, 100));
    nine->setPosition(375, 900);
    scene->addChild(nine);

    // A yellow layer larger than its clip: only the clip's 200 x 100 shows.
    auto* clip = ClippingRectangleNode::create(Rect(100, 500, 200, 100));
    auto* yellow = LayerColor::create(Color4B(255, 255, 0, 255), 400, 300);
    yellow->setPosition(0, 400);
    clip->addChild(yellow);
    scene->addChild(clip);

    Label* label = Label::createWithTTF("HH", qptest::kTestFontPath, 120);
    label->enableOutline(Color4B(0, 0, 0, 255), 2);
    label->setPosition(375, 300);
    scene->addChild(label);

    // Greyscale at rate 0 (grey), 0.5 (half way) and 1 (the normal colours).
    RefPtr<ShaderProgram> grey(
        ShaderProgram::createWithFiles("greyscale", "shader/glayscale.vert", "shader/glayscale.frag"));
    const float rates[3] = {0, 0.5f, 1};
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::create(dir.path() + "red.png");
        s->setShaderProgram(grey.get());
        s->setShaderUniform("u_Rate", rates[i]);
        s->setPosition(500 + 100 * i, 1100);
        scene->addChild(s);
    }
    const Shot shot = show(scene);

    expectNear(shot.at(375, 1250), Color4B(0, 0, 80, 255), 2, "background");
    expectNear(shot.at(150, 1100), Color4B(255, 0, 0, 255), 2, "sprite");
    expectNear(shot.at(190, 1100), Color4B(0, 0, 80, 255), 2, "beside the sprite");

    expectNear(shot.at(375, 900), Color4B(0, 200, 0, 255), 2, "nine-slice centre, stretched");
    expectNear(shot.at(231, 900), Color4B(255, 255, 255, 255), 2, "nine-slice left edge keeps its width");
    expectNear(shot.at(270, 900), Color4B(0, 200, 0, 255), 2, "inside the left edge");
    expectNear(shot.at(375, 946), Color4B(255, 255, 255, 255), 2, "nine-slice top edge");

    expectNear(shot.at(150, 550), Color4B(255, 255, 0, 255), 2, "clipped child inside the clip");
    expectNear(shot.at(350, 550), Color4B(0, 0, 80, 255), 2, "clipped child outside the clip");
    expectNear(shot.at(150, 450), Color4B(0, 0, 80, 255), 2, "below the clip");

    const int grey0 = int(0.299 * 255 + 0.5);
    expectNear(shot.at(500, 1100), Color4B(uint8_t(grey0), uint8_t(grey0), uint8_t(grey0), 255), 3,
               "u_Rate 0: grey");
    expectNear(shot.at(600, 1100),
               Color4B(uint8_t((255 + grey0) / 2), uint8_t(grey0 / 2), uint8_t(grey0 / 2), 255), 3,
               "u_Rate 0.5: half way");
    expectNear(shot.at(700, 1100), Color4B(255, 0, 0, 255), 2, "u_Rate 1: normal colours");

    // The label: white glyphs with a black outline round them, inside the label's box only.
    Rect box = label->getBoundingBox();
    int white = 0, black = 0;
    for (float y = box.getMinY(); y < box.getMaxY(); y += 2)
        for (float x = box.getMinX(); x < box.getMaxX(); x += 2) {
            Color4B c = shot.at(x, y);
            if (c.r > 240 && c.g > 240 && c.b > 240) ++white;
            if (c.r < 15 && c.g < 15 && c.b < 15) ++black;
        }
    EXPECT_GT(white, 100) << "glyph fill";
    EXPECT_GT(black, 30) << "outline";
    expectNear(shot.at(box.getMinX() - 20, box.getMidY()), Color4B(0, 0, 80, 255), 2, "left of the label");
}

TEST_F(ScreenshotTest, AlphaBlendsOverWhatIsBelowAndAdditiveAdds) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 200, 255)));
    Sprite* half = Sprite::create(dir.writePng("half.png", 40, 40, Color4B(255, 0, 0, 128)));
    half->setPosition(200, 667);
    scene->addChild(half);
    Sprite* faded = Sprite::create(dir.writePng("green.png", 40, 40, Color4B(0, 255, 0, 255)));
    faded->setOpacity(64);
    faded->setPosition(400, 667);
    scene->addChild(faded);
    Sprite* added = Sprite::create(dir.path() + "green.png");
    added->setBlendFunc(BlendMode::Additive);
    added->setPosition(600, 667);
    scene->addChild(added);
    harness.runScene(scene);
    Shot shot = render();

    expectNear(shot.at(200, 667), Color4B(128, 0, 100, 255), 3, "half-transparent red over blue");
    expectNear(shot.at(400, 667), Color4B(0, 64, 149, 255), 3, "opacity 64 of green over blue");
    expectNear(shot.at(600, 667), Color4B(0, 255, 200, 255), 2, "green added to blue");
}

TEST_F(ScreenshotTest, PictureDecodedInTheBackgroundBlendsTheSameAndStaysOnceItsPixelsAreFreed) {
    auto* cache = TextureCache::getInstance();
    cache->setBackgroundLoading(true);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 200, 255)));
    Sprite* half = Sprite::create(dir.writePng("half_bg.png", 40, 40, Color4B(255, 0, 0, 128)));
    half->setPosition(200, 667);
    scene->addChild(half);
    harness.runScene(scene);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 ? "the upload" : "drawn from the GPU copy");
        Shot shot = render();
        expectNear(shot.at(200, 667), Color4B(128, 0, 100, 255), 3, "half-transparent red over blue");
        EXPECT_FALSE(half->getTexture()->hasPixelCopy());
    }
    cache->setBackgroundLoading(false);
}

// The GPU copies of a scene gone are freed over frames within a budget: each call frees at least one, the
// last call answers that all are freed, and what is still drawn keeps its copy.
TEST_F(ScreenshotTest, GpuCopiesOfPicturesGoneAreFreedWithinABudgetAndWhatIsDrawnStays) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 200, 255)));
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 3; ++i) {
        const std::string file = "gone" + std::to_string(i) + ".png";
        Sprite* sprite = Sprite::create(dir.writePng(file, 40, 40, Color4B(255, 0, uint8_t(i * 100), 255)));
        sprite->setPosition(200 + 150 * float(i), 667);
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    show(scene);
    gles2::GlRenderer& renderer = shots.renderer();
    const size_t drawn = renderer.gpuTextureCount();
    sprites[1]->removeFromParent();
    sprites[2]->removeFromParent();
    harness.step();  // the pool lets the sprites go
    // The first purge after the pictures were asked for keeps them (a scene coming in may want them).
    TextureCache::getInstance()->purgeUnused();
    TextureCache::getInstance()->purgeUnused();

    EXPECT_FALSE(renderer.collectGarbage(std::chrono::nanoseconds(1)));
    EXPECT_EQ(renderer.gpuTextureCount(), drawn - 1);
    EXPECT_TRUE(renderer.collectGarbage());
    EXPECT_EQ(renderer.gpuTextureCount(), drawn - 2);
    expectNear(render().at(200, 667), Color4B(255, 0, 0, 255), 2, "the picture still drawn");
    EXPECT_EQ(renderer.gpuTextureCount(), drawn - 2);
}

TEST_F(ScreenshotTest, NestedClipsShowOnlyTheirOverlap) {
    Scene* scene = Scene::create();
    auto* outer = ClippingRectangleNode::create(Rect(100, 100, 300, 300));
    auto* inner = ClippingRectangleNode::create(Rect(250, 250, 300, 300));
    auto* red = LayerColor::create(Color4B(255, 0, 0, 255), 750, 1334);
    inner->addChild(red);
    outer->addChild(inner);
    scene->addChild(outer);
    harness.runScene(scene);
    Shot shot = render();

    expectNear(shot.at(300, 300), Color4B(255, 0, 0, 255), 2, "inside both clips");
    expectNear(shot.at(150, 150), Color4B(0, 0, 0, 255), 2, "inside the outer clip only");
    expectNear(shot.at(500, 500), Color4B(0, 0, 0, 255), 2, "inside the inner clip only");
}

TEST_F(ScreenshotTest, BatchesPastTheIndexRangeAndAlternatingPicturesDrawWhereTheyBelong) {
    // More quads of one picture than one batch holds, then pictures and blends that alternate: the
    // renderer keeps its attribute pointers, bound texture and blend factors across batches while it can,
    // so every batch must still find its own vertices and picture.
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 200, 255)));
    const std::string grey = dir.writePng("grey.png", 2, 2, Color4B(90, 90, 90, 255));
    for (int i = 0; i < 16500; ++i) {
        Sprite* filler = Sprite::create(grey);
        filler->setPosition(float(20 + i % 40), 20);
        scene->addChild(filler);
    }
    const std::string red = dir.writePng("red.png", 40, 40, Color4B(255, 0, 0, 255));
    const std::string green = dir.writePng("green.png", 40, 40, Color4B(0, 255, 0, 255));
    const struct {
        const std::string& file;
        float x;
        bool additive;
    } kSprites[] = {{green, 150, false}, {red, 300, false}, {green, 450, false}, {green, 600, true}};
    for (const auto& s : kSprites) {
        Sprite* sprite = Sprite::create(s.file);
        sprite->setPosition(s.x, 667);
        if (s.additive) sprite->setBlendFunc(BlendMode::Additive);
        scene->addChild(sprite);
    }
    const Shot shot = show(scene);

    expectNear(shot.at(30, 20), Color4B(90, 90, 90, 255), 2, "the fillers");
    expectNear(shot.at(150, 667), Color4B(0, 255, 0, 255), 2, "green after the fillers' second batch");
    expectNear(shot.at(300, 667), Color4B(255, 0, 0, 255), 2, "red");
    expectNear(shot.at(450, 667), Color4B(0, 255, 0, 255), 2, "green again");
    expectNear(shot.at(600, 667), Color4B(0, 255, 200, 255), 2, "green added to blue");
    EXPECT_GE(shots.renderer().stats().drawCalls, 6u);
}

TEST_F(ScreenshotTest, APictureTurnedInPerspectiveKeepsItsTextureOnTheTurnedSurface) {
    // A picture red on its left half and blue on its right, drawn 400 x 200 and turned 60 degrees about
    // the y axis with the eye 500 units in front: the left half comes nearer and shows taller and wider.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            rgba.insert(rgba.end(), {uint8_t(x < 32 ? 255 : 0), 0, uint8_t(x < 32 ? 0 : 255), 255});
    savePng(dir.path() + "halves.png", 64, 32, rgba);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 80, 0, 255)));
    Node* turned = Node::create();
    turned->setPosition(375, 667);
    turned->setRotation3D(Vec3(0, 60, 0));
    turned->setPerspective(500);
    Sprite* picture = Sprite::create(dir.path() + "halves.png");
    picture->setScale(6.25f);
    turned->addChild(picture);
    scene->addChild(turned);
    const Shot shot = show(scene);

    // The halves meet under the node's anchor, as on the turned surface; a texture spread evenly over
    // the drawn quad would put blue there, a quarter of the way into the near half.
    expectNear(shot.at(355, 667), Color4B(255, 0, 0, 255), 2, "just left of the anchor");
    expectNear(shot.at(340, 667), Color4B(255, 0, 0, 255), 2, "in the near half");
    expectNear(shot.at(395, 667), Color4B(0, 0, 255, 255), 2, "just right of the anchor");
    // The near edge is taller than the picture, the far edge shorter.
    expectNear(shot.at(375 - 140, 667 + 140), Color4B(255, 0, 0, 255), 2,
               "the near edge, above the flat height");
    expectNear(shot.at(375 + 60, 667 + 90), Color4B(0, 80, 0, 255), 2, "above the far edge");
}

}  // namespace
