// Display and text helpers.
#include <gtest/gtest.h>

#include "display/NodeUtil.h"
#include "display/Util.h"
#include "engine/headless/Harness.h"
#include "engine/scene/Node.h"
#include "text/StringUtil.h"

// Checks the display and text helpers against values worked out by hand. Each screen case starts a
// headless engine of one size inside its own block, so that engine is gone before the next size
// starts. The node case builds a small tree without a scene, and the string cases are plain calls
// that need no engine.
TEST(Util, SceneScaleAndDesignOffsetFollowTheVisibleWidth) {
    {
        eng::Harness design(eng::Size(750, 1334));
        EXPECT_FLOAT_EQ(Util::getSceneScaleY(), 1.0f);
        EXPECT_EQ(Util::getResolution0X(), 0);
        EXPECT_FALSE(Util::isWidthLongerScreen());
        EXPECT_EQ(Util::getDisplayCenterPos(), eng::Vec2(375, 667));
    }
    {
        eng::Harness tablet(eng::Size(1536, 2048));  // 3:4, wider than the design
        EXPECT_LT(Util::getSceneScaleY(), 1.0f);
        EXPECT_TRUE(Util::isWidthLongerScreen());
        // Half of the visible width 1001 is 500.5; taking off 375, half of the design width,
        // leaves 125.5, which the cast cuts to 125.
        EXPECT_EQ(Util::getResolution0X(), int(1001 * 0.5f - 375));
        EXPECT_EQ(Util::getDisplayVisibleSize(), eng::Size(1001, 1334));
    }
    {
        eng::Harness tall(eng::Size(900, 2000));  // 9:20, narrower: show-all keeps 750
        EXPECT_FLOAT_EQ(Util::getSceneScaleY(), 1.0f);
        EXPECT_EQ(eng::Director::getInstance()->getVisibleSize().width, 750);
    }
}

TEST(NodeUtil, VisibleOnlyWhenEveryAncestorIsVisible) {
    eng::Node* root = eng::Node::create();
    eng::Node* mid = eng::Node::create();
    eng::Node* leaf = eng::Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    EXPECT_TRUE(NodeUtil::isVisibleOnDisplay(leaf));
    // Only the middle node's own flag changes: the leaf below it stops counting as visible, the
    // root above it does not.
    mid->setVisible(false);
    EXPECT_FALSE(NodeUtil::isVisibleOnDisplay(leaf));
    EXPECT_TRUE(NodeUtil::isVisibleOnDisplay(root));
    // No harness steps frames here, so the test empties the autorelease pool by hand once it is
    // done with the nodes.
    eng::AutoreleasePool::getInstance().clear();
}

TEST(StringUtil, ReplaceSplitEraseAndNewLines) {
    EXPECT_EQ(StringUtil::replace("aaa", "a", "aa"), "aaaaaa");  // continues after the inserted text
    EXPECT_EQ(StringUtil::replace("abcabc", "bc", ""), "aa");
    // The input spells each escape as a backslash and a letter; the result holds the real carriage
    // return and line feed.
    EXPECT_EQ(StringUtil::replaceNewLine("one\\r\\ntwo"), "one\r\ntwo");
    EXPECT_EQ(StringUtil::replaceNewLine("a\\b\\rc\\r\\"), "a\\b\\rc\\r\\");  // lone escapes stay
    EXPECT_EQ(StringUtil::erase("1,0,1", ','), "101");
    EXPECT_EQ(StringUtil::to_string(int64_t(-9000000000LL)), "-9000000000");
    using V = std::vector<std::string>;
    // A separator at the very end adds no empty last part, while an empty part between two
    // separators is kept, as in "a;;b".
    EXPECT_EQ(StringUtil::split("1.0.1;", ';'), V{"1.0.1"});
    EXPECT_EQ(StringUtil::split("", ';'), V{});
    EXPECT_EQ(StringUtil::split("a;;b", ';'), (V{"a", "", "b"}));
    EXPECT_EQ(StringUtil::split("0,3,1", ','), (V{"0", "3", "1"}));
}

TEST(StringUtil, CodePointsEncodeAsUtf8) {
    EXPECT_EQ(StringUtil::convertUnicodeToUtf8(0x41), "A");
    EXPECT_EQ(StringUtil::convertUnicodeToUtf8(0xE9), "\xC3\xA9");
    EXPECT_EQ(StringUtil::convertUnicodeToUtf8(0x3042), "\xE3\x81\x82");
    EXPECT_EQ(StringUtil::convertUnicodeToUtf8(0x1F363), "\xF0\x9F\x8D\xA3");
    // 0x200000 needs 22 bits, one more than a four-byte sequence can carry, so a question mark
    // takes its place.
    EXPECT_EQ(StringUtil::convertUnicodeToUtf8(0x200000), "?");
}
