// Clipping rectangles: the world clip a subtree draws with, nesting, restoring it for siblings, and
// culling what lies wholly outside.
#include <gtest/gtest.h>

#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Sprite.h"
#include "render_test_util.h"

using namespace eng;

namespace {

class ClipTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writePng("dot.png", 10, 10, [](int, int) { return Color4B(); });
    }
    Sprite* spriteAt(Node* parent, float x, float y) {
        Sprite* s = Sprite::create("dot.png");
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(x, y);
        parent->addChild(s);
        return s;
    }
};

TEST_F(ClipTest, NestedClipsIntersectInWorldSpaceAndSiblingsAreUnclipped) {
    Node* root = Node::create();
    ClippingRectangleNode* outer = ClippingRectangleNode::create(Rect(0, 0, 100, 100));
    outer->setPosition(50, 50);
    outer->setScale(2);  // the clip rectangle is in the node's own space: 200 x 200 in the world
    root->addChild(outer);
    ClippingRectangleNode* inner = ClippingRectangleNode::create(Rect(60, 60, 100, 100));
    outer->addChild(inner);
    Sprite* deep = spriteAt(inner, 70, 70);
    Sprite* shallow = spriteAt(outer, 0, 0);
    Sprite* sibling = spriteAt(root, 0, 0);

    DrawList list = rendertest::drawTree(root);
    ASSERT_EQ(list.commands.size(), 3u);
    auto of = [&](const Node* n) -> const DrawCommand& {
        for (const auto& c : list.commands)
            if (c.node == n) return c;
        throw std::runtime_error("not drawn");
    };
    EXPECT_TRUE(of(shallow).hasClip);
    EXPECT_EQ(of(shallow).clip, Rect(50, 50, 200, 200));
    // Inner: (60..160) in outer space = world 170..370, cut by the outer's 50..250.
    EXPECT_TRUE(of(deep).hasClip);
    EXPECT_EQ(of(deep).clip, Rect(170, 170, 80, 80));
    EXPECT_FALSE(of(sibling).hasClip);

    // Disabled, the inner clip no longer narrows what the outer allows.
    inner->setClippingEnabled(false);
    DrawList unclipped = rendertest::drawTree(root);
    for (const auto& c : unclipped.commands) {
        if (c.node == deep) {
            EXPECT_EQ(c.clip, Rect(50, 50, 200, 200));
        }
    }
}

TEST_F(ClipTest, WhatLiesWhollyOutsideIsNotDrawn) {
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0, 0, 50, 50));
    Sprite* inside = spriteAt(clip, 45, 45);  // overlaps the corner
    spriteAt(clip, 50, 0);                    // touches the edge only
    spriteAt(clip, -100, 20);                 // far away
    DrawList list = rendertest::drawTree(clip);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].node, inside);

    // Disjoint nested clips leave nothing to draw.
    ClippingRectangleNode* nested = ClippingRectangleNode::create(Rect(100, 100, 10, 10));
    clip->addChild(nested);
    spriteAt(nested, 100, 100);
    EXPECT_EQ(rendertest::drawTree(clip).commands.size(), 1u);
}

}  // namespace
