// Sprites: the quad each one emits (placement, texture coordinates of trimmed and rotated frames, flips,
// tint, blending, shaders) and the errors for pictures that are not there.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/base/Error.h"
#include "engine/scene/Sprite.h"
#include "render_test_util.h"

using namespace eng;

namespace {

constexpr Color4B kTopLeft{255, 0, 0, 255}, kTopRight{0, 255, 0, 255}, kBottomLeft{0, 0, 255, 255},
    kBottomRight{255, 255, 255, 255};

// An 8 x 4 picture with a colour per quadrant, so texture coordinates can be checked by what they hit.
Color4B quadrant(int x, int y) {
    if (y < 2) return x < 4 ? kTopLeft : kTopRight;
    return x < 4 ? kBottomLeft : kBottomRight;
}

class SpriteTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writePng("pic.png", 8, 4, quadrant);
        // A 32 x 16 sheet: the picture upright at (0,0), turned clockwise at (16,0) (4 wide, 8 tall), and
        // upright again at (24,2) as the trimmed middle of a 12 x 10 original.
        writePng("sheet.png", 32, 16, [](int x, int y) {
            if (x < 8 && y < 4) return quadrant(x, y);
            if (x >= 16 && x < 20 && y < 8) return quadrant(y, 3 - (x - 16));  // stored (h-1-py, px)
            if (x >= 24 && y >= 2 && y < 6) return quadrant(x - 24, y - 2);
            return Color4B(0, 0, 0, 0);
        });
        auto sheet = TextureCache::getInstance()->addImage("sheet.png");
        auto* frames = SpriteFrameCache::getInstance();
        frames->addSpriteFrame(SpriteFrame::create(sheet, Rect(0, 0, 8, 4)), "up.png");
        frames->addSpriteFrame(SpriteFrame::create(sheet, Rect(16, 0, 8, 4), true), "rot.png");
        // Trimmed: in the 12 x 10 original the pixels sit at (1, 5), so the centre offset is (-1, -2).
        frames->addSpriteFrame(
            SpriteFrame::create(sheet, Rect(24, 2, 8, 4), false, Vec2(-1, -2), Size(12, 10)), "trim.png");
    }

    static DrawCommand only(const DrawList& list) {
        EXPECT_EQ(list.commands.size(), 1u);
        return list.commands.at(0);
    }

    // The colours the quad's corners show (bl, br, tl, tr), sampled a little inside each corner.
    static std::array<Color4B, 4> cornerColors(const DrawCommand& c) {
        Vec2 centre = (c.quad[0].texCoord + c.quad[3].texCoord) * 0.5f;
        std::array<Color4B, 4> out;
        for (int i = 0; i < 4; ++i)
            out[size_t(i)] =
                rendertest::texelAt(*c.texture, c.quad[i].texCoord + (centre - c.quad[i].texCoord) * 0.2f);
        return out;
    }
};

using Corners = std::array<Color4B, 4>;
const Corners kUpright{kBottomLeft, kBottomRight, kTopLeft, kTopRight};

TEST_F(SpriteTest, PlainImageQuadIsPlacedByAnchorAndPosition) {
    Sprite* sprite = Sprite::create("pic.png");
    sprite->setPosition(100, 50);
    const DrawCommand& c = only(rendertest::drawTree(sprite));
    EXPECT_EQ(c.kind, DrawCommand::Kind::Quad);
    EXPECT_EQ(c.node, sprite);
    EXPECT_EQ(c.frameName, "pic.png");
    EXPECT_EQ(c.texture->getPath(), dir / "pic.png");
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    EXPECT_EQ(c.quad[0].position, Vec2(96, 48));
    EXPECT_EQ(c.quad[1].position, Vec2(104, 48));
    EXPECT_EQ(c.quad[2].position, Vec2(96, 52));
    EXPECT_EQ(c.quad[3].position, Vec2(104, 52));
    EXPECT_EQ(c.quad[0].texCoord, Vec2(0, 1));  // v = 0 is the top row
    EXPECT_EQ(c.quad[3].texCoord, Vec2(1, 0));
    EXPECT_EQ(cornerColors(c), kUpright);
}

TEST_F(SpriteTest, FramesShowTheirUprightPictureUnderEveryFlip) {
    struct Case {
        const char* frame;
        bool flipX, flipY;
        Corners expected;
    };
    const Case cases[] = {
        {"up.png", false, false, kUpright},
        {"rot.png", false, false, kUpright},
        {"trim.png", false, false, kUpright},
        {"up.png", true, false, {kBottomRight, kBottomLeft, kTopRight, kTopLeft}},
        {"rot.png", true, false, {kBottomRight, kBottomLeft, kTopRight, kTopLeft}},
        {"rot.png", false, true, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
        {"rot.png", true, true, {kTopRight, kTopLeft, kBottomRight, kBottomLeft}},
        {"trim.png", true, true, {kTopRight, kTopLeft, kBottomRight, kBottomLeft}},
    };
    for (const Case& k : cases) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(k.frame);
        sprite->setFlippedX(k.flipX);
        sprite->setFlippedY(k.flipY);
        const DrawCommand& c = only(rendertest::drawTree(sprite));
        EXPECT_EQ(c.frameName, k.frame);
        EXPECT_EQ(cornerColors(c), k.expected) << k.frame << " flipX " << k.flipX << " flipY " << k.flipY;
    }
}

TEST_F(SpriteTest, TrimmedFrameKeepsTheOriginalSizeAndDrawsAtItsOffset) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("trim.png");
    sprite->setAnchorPoint(Vec2(0, 0));
    EXPECT_EQ(sprite->getContentSize(), Size(12, 10));
    // Centred in 12 x 10 the 8 x 4 pixels would start at (2, 3); the offset moves them by (-1, -2).
    EXPECT_EQ(sprite->getDrawnRect(), Rect(1, 1, 8, 4));
    const DrawCommand& c = only(rendertest::drawTree(sprite));
    EXPECT_EQ(c.quad[0].position, Vec2(1, 1));
    EXPECT_EQ(c.quad[3].position, Vec2(9, 5));
    // Flipped, the pixels mirror about the centre of the original.
    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    EXPECT_EQ(sprite->getDrawnRect(), Rect(3, 5, 8, 4));
    const DrawCommand& flipped = only(rendertest::drawTree(sprite));
    EXPECT_EQ(flipped.quad[0].position, Vec2(3, 5));
}

TEST_F(SpriteTest, TintOpacityBlendAndShaderReachTheCommand) {
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    Sprite* sprite = Sprite::create("pic.png");
    sprite->setColor(Color3B{200, 100, 50});
    sprite->setOpacity(255);
    sprite->setBlendFunc(BlendMode::Additive);
    ShaderProgram* grey = ShaderProgram::createWithSources("grey", "uniform float u_Rate;", "");
    sprite->setShaderProgram(grey);
    sprite->setShaderUniform("u_Rate", 0.25f);
    parent->addChild(sprite);
    const DrawCommand& c = only(rendertest::drawTree(parent));
    EXPECT_EQ(c.opacity, 128);
    EXPECT_EQ(c.color, (Color3B{200, 100, 50}));
    for (const Vertex& v : c.quad) EXPECT_EQ(v.color, Color4B(200, 100, 50, 128));
    EXPECT_EQ(c.blend, BlendMode::Additive);
    EXPECT_EQ(c.shader, grey);
    EXPECT_EQ(c.uniforms.at("u_Rate"), 0.25f);

    sprite->setBlendFunc(1u, 0x0303u);
    EXPECT_EQ(only(rendertest::drawTree(parent)).blend, BlendMode::Custom);
    EXPECT_EQ(only(rendertest::drawTree(parent)).blendDst, 0x0303u);
}

TEST_F(SpriteTest, ChangingThePicture) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("up.png");
    SpriteFrame* rot = SpriteFrameCache::getInstance()->getSpriteFrameByName("rot.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("up.png")));
    sprite->setSpriteFrame("rot.png");
    EXPECT_EQ(sprite->getSpriteFrame(), rot);
    EXPECT_TRUE(sprite->isFrameDisplayed(rot));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getFrameName(), "rot.png");

    // A part of a plain image: the content size follows the rect, the name stays the image's.
    sprite->setTexture("pic.png");
    sprite->setTextureRect(Rect(4, 0, 4, 2));
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    EXPECT_FALSE(sprite->isFrameDisplayed(rot));
    const DrawCommand& c = only(rendertest::drawTree(sprite));
    EXPECT_EQ(c.frameName, "pic.png");
    EXPECT_EQ(c.quad[0].texCoord, Vec2(0.5f, 0.5f));
    EXPECT_EQ(c.quad[3].texCoord, Vec2(1, 0));
    for (const Color4B& color : cornerColors(c)) EXPECT_EQ(color, kTopRight);
}

TEST_F(SpriteTest, EmptySpriteDrawsNothingUntilItHasARect) {
    Sprite* sprite = Sprite::create();
    EXPECT_TRUE(rendertest::drawTree(sprite).commands.empty());
    sprite->setTextureRect(Rect(0, 0, 30, 20));
    sprite->setColor(Color3B::RED);
    const DrawCommand& c = only(rendertest::drawTree(sprite));
    EXPECT_EQ(c.kind, DrawCommand::Kind::Solid);  // a plain coloured rectangle
    EXPECT_EQ(c.quad[3].position - c.quad[0].position, Vec2(30, 20));
    EXPECT_EQ(c.quad[0].color, Color4B(Color3B::RED, 255));
}

TEST_F(SpriteTest, MissingPicturesAreErrorsNamingThem) {
    try {
        Sprite::createWithSpriteFrameName("chara_99.png");
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("\"chara_99.png\""), std::string::npos) << e.what();
    }
    Sprite* sprite = Sprite::createWithSpriteFrameName("up.png");
    EXPECT_THROW(sprite->setSpriteFrame("nope.png"), EngineError);
    EXPECT_EQ(sprite->getFrameName(), "up.png");  // unchanged
    try {
        Sprite::create("image/missing.png");
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), "image/missing.png");
    }
}
TEST_F(SpriteTest, APerspectiveNodeDrawsItsTurnedPictureWithTheNearEdgeTaller) {
    // An 8 x 4 picture drawn 100 x 50 on a node at (200, 300), turned 60 degrees about the y axis, with
    // the eye 400 units in front of the node: its left edge comes 43.3 units nearer, its right edge as
    // far away, so the left edge shows taller and the right shorter, both about the node's anchor.
    Node* turned = Node::create();
    turned->setPosition(200, 300);
    turned->setRotation3D(Vec3(0, 60, 0));
    turned->setPerspective(400);
    Sprite* sprite = Sprite::create("pic.png");
    sprite->setScale(12.5f);
    turned->addChild(sprite);

    const DrawCommand c = only(rendertest::drawTree(turned));
    const float depth = 50 * std::sqrt(3.0f) / 2;  // 43.3
    const float nearWeight = 1 - depth / 400, farWeight = 1 + depth / 400;
    EXPECT_NEAR(c.quad[0].position.x, 200 - 25 / nearWeight, 1e-3);  // bottom-left
    EXPECT_NEAR(c.quad[0].position.y, 300 - 25 / nearWeight, 1e-3);
    EXPECT_NEAR(c.quad[3].position.x, 200 + 25 / farWeight, 1e-3);  // top-right
    EXPECT_NEAR(c.quad[3].position.y, 300 + 25 / farWeight, 1e-3);
    EXPECT_NEAR(c.quad[2].weight, nearWeight, 1e-5);
    EXPECT_NEAR(c.quad[1].weight, farWeight, 1e-5);
    EXPECT_EQ(cornerColors(c), kUpright);  // the texture is not turned with it

    // Flat, the same node draws as without a perspective; hit tests never see one.
    turned->setRotation3D(Vec3(0, 0, 0));
    const DrawCommand flat = only(rendertest::drawTree(turned));
    EXPECT_EQ(flat.quad[0].position, Vec2(150, 275));
    EXPECT_EQ(flat.quad[3].weight, 1.0f);
    turned->setRotation3D(Vec3(0, 60, 0));
    EXPECT_NEAR(sprite->convertToWorldSpace(Vec2(0, 0)).x, 200 - 25, 1e-3);
}

TEST_F(SpriteTest, ShaderProgramsLoadTheirSourcesAndListUniforms) {
    std::ofstream(dir / "grey.vert")
        << "attribute vec4 a_position;\nuniform mat4 u_MVP; // not: uniform float x;\n";
    std::ofstream(dir / "grey.frag")
        << "precision mediump float;\n/* uniform int hidden; */\n"
           "uniform lowp float u_Rate;\nuniform vec2 u_a, u_b[2];\nuniform mat4 u_MVP;\n";
    ShaderProgram* program = ShaderProgram::createWithFiles("grey", "grey.vert", "grey.frag");
    EXPECT_EQ(program->getName(), "grey");
    EXPECT_EQ(program->getUniformNames(), (std::vector<std::string>{"u_MVP", "u_Rate", "u_a", "u_b"}));
    EXPECT_TRUE(program->hasUniform("u_Rate"));
    EXPECT_NE(program->getFragmentSource().find("u_Rate"), std::string::npos);
    EXPECT_EQ(program->getFragmentFile(), "grey.frag");

    try {
        ShaderProgram::createWithFiles("bad", "grey.vert", "shader/none.frag");
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), "shader/none.frag");
    }

    ShaderCache::getInstance()->add(program);
    EXPECT_EQ(ShaderCache::getInstance()->get("grey"), program);
    EXPECT_EQ(ShaderCache::getInstance()->get("other"), nullptr);
    ShaderProgram* replacement = ShaderProgram::createWithSources("grey", "", "");
    ShaderCache::getInstance()->add(replacement);
    EXPECT_EQ(ShaderCache::getInstance()->get("grey"), replacement);
}

}  // namespace
