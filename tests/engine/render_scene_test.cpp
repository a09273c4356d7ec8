// Drawing nodes in a running scene: the director's frame lists sprites, nine-slices and labels in
// draw order with their clips, and a frame never rasterises a label.
#include <gtest/gtest.h>

#include "engine/headless/Harness.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "render_test_util.h"
#include "support/FixtureSheet.h"
#include "support/TestPaths.h"

using namespace eng;

namespace {

// Runs one scene through the headless harness and reads back the draw list of its frame. The scene
// holds a nine-slice, a clipped list with two icons and a label, added with z-orders 0, 1 and 2.
// That order is what lets the checks address commands by index: nine panel pieces first, then the
// one icon inside the clip, then the title.
class SceneDrawTest : public rendertest::RenderTest {};

TEST_F(SceneDrawTest, AFrameListsEveryKindInDrawOrderWithClips) {
    Harness harness;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        qptest::writeFixtureSheet(dir.path(), "ui.plist", {"panel.png", "icon.png"}, 30, 30));

    Scene* scene = Scene::create();
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameName("panel.png", Rect(10, 10, 10, 10));
    panel->setPreferredSize(Size(300, 200));
    panel->setPosition(375, 667);
    scene->addChild(panel, 0);
    ClippingRectangleNode* list = ClippingRectangleNode::create(Rect(0, 0, 300, 100));
    list->setPosition(225, 600);
    scene->addChild(list, 1);
    Sprite* icon = Sprite::createWithSpriteFrameName("icon.png");
    icon->setPosition(20, 50);
    list->addChild(icon);
    Sprite* scrolledAway = Sprite::createWithSpriteFrameName("icon.png");
    // In scene units the centre lands at y 600 + 400 = 1000, so the 30 unit tall icon spans 985 to
    // 1015, wholly above the clip's top edge at 700.
    scrolledAway->setPosition(20, 400);
    list->addChild(scrolledAway);
    Label* title = Label::createWithTTF("おしながき", qptest::kTestFontPath, 32);
    title->setPosition(375, 800);
    scene->addChild(title, 2);
    harness.runScene(scene);

    const auto& commands = harness.drawList().commands;
    // Fatal on a mismatch, because the checks below index up to commands[10].
    ASSERT_EQ(commands.size(), 9u + 1u + 1u);
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(commands[i].node, panel);
    EXPECT_EQ(commands[9].node, icon);
    EXPECT_TRUE(commands[9].hasClip);
    EXPECT_EQ(commands[9].clip, Rect(225, 600, 300, 100));
    EXPECT_EQ(commands[9].frameName, "icon.png");
    EXPECT_TRUE(harness.commandsOf(scrolledAway).empty());  // outside the list's clip
    EXPECT_EQ(commands[10].kind, DrawCommand::Kind::Text);
    EXPECT_FALSE(commands[10].hasClip);
    EXPECT_EQ(Harness::textOf(commands[10].label), "おしながき");

    // Three more frames go by with the title on screen, so a count of zero covers repeated frames
    // too.
    harness.step(3);
    EXPECT_EQ(title->getRasterizationCount(), 0u);  // pixels are the backend's to ask for
}

}  // namespace
