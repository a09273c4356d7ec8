// Speech frames and their stack: which picture a frame uses, when it grows, where frames sit and how
// the earlier ones are dimmed.
#include <gtest/gtest.h>

#include "TalkFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "talk/BaseCharacterTalkNode.h"
#include "talk/TalkFrameNode.h"
#include "talk/TalkScrollViewNode.h"

namespace talktest {
namespace {

using C = CharaActionTalk;

TalkFrameNode* frame(int frameType, int target, const std::string& text) {
    TalkFrameNode::TalkLabelData data;
    data.text = text;
    return TalkFrameNode::create(frameType, target, data);
}

TEST_F(TalkTest, AFrameUsesItsSidesPictureAndGrowsOnlyForATallText) {
    for (int target : {C::TARGET_ME, C::TARGET_BOTH, C::TARGET_EFFECT, C::TARGET_ME_WITH_OTHER})
        EXPECT_EQ(frame(1, target, "short")->getFrameContentSize(), kFrameSize) << "target " << target;
    EXPECT_EQ(frame(1, C::TARGET_OTHER, "short")->getFrameContentSize(), kOtherFrameSize);

    // Four lines at size 30 are taller than the picture's stretchable centre (120 - 60).
    TalkFrameNode* tall = frame(1, C::TARGET_ME, "one\r\ntwo\r\nthree\r\nfour");
    const float labelHeight = [] {
        TalkFrameNode* probe = frame(1, C::TARGET_ME, "");
        probe->getLabel()->setString("one\r\ntwo\r\nthree\r\nfour");
        return probe->getLabel()->getBoundingBox().size.height;
    }();
    ASSERT_GT(labelHeight, kFrameSize.height - 60);
    EXPECT_EQ(tall->getFrameContentSize(), eng::Size(kFrameSize.width, labelHeight + 60));
    EXPECT_EQ(tall->getString(), "") << "a frame opens empty";

    EXPECT_EQ(frame(4, C::TARGET_ME, "x")->getLabel()->getHorizontalAlignment(), eng::TextHAlignment::Center);
    EXPECT_EQ(frame(1, C::TARGET_ME, "x")->getLabel()->getHorizontalAlignment(), eng::TextHAlignment::Left);
}

TEST_F(TalkTest, TheNewestFrameSitsAtTheBottomAndOnlyTheOneBeforeItIsDimmedEachTime) {
    TalkScrollViewNode* view = mTalk->getScrollView();
    const float bottom = view->convertToWorldSpace(eng::Vec2(0, -350)).y;
    std::vector<TalkFrameNode*> frames;
    for (int i = 0; i < 3; ++i) {
        frames.push_back(frame(1, C::TARGET_ME, "x"));
        view->addTalkFrame(frames.back());
        const float height = kFrameSize.height + 50;
        EXPECT_FLOAT_EQ(frames.back()->convertToWorldSpaceAR(eng::Vec2(0, 0)).y, bottom + height / 2);
        EXPECT_FLOAT_EQ(view->getContainer()->getPositionY(), height * float(i + 1));
        for (int j = 0; j < i; ++j) {
            EXPECT_FLOAT_EQ(frames[j]->convertToWorldSpaceAR(eng::Vec2(0, 0)).y,
                            bottom + height / 2 + height * float(i - j))
                << "frame " << j << " moved up by one frame per newer one";
        }
    }
    EXPECT_EQ(frames[0]->getOpacity(), 204);
    EXPECT_EQ(frames[0]->getScale(), 0.8f);
    EXPECT_EQ(frames[1]->getOpacity(), 204);
    EXPECT_EQ(frames[2]->getOpacity(), 255);
    EXPECT_EQ(frames[2]->getScale(), 1.0f);
    EXPECT_EQ(frames[0]->getLabel()->getDisplayedOpacity(), 204) << "the dimming reaches the text";

    view->clearView();
    EXPECT_TRUE(view->getContainer()->getChildren().empty());
    EXPECT_EQ(view->getContainer()->getPositionY(), 0);
    EXPECT_EQ(view->getLastFrame(), nullptr);
}

TEST_F(TalkTest, AStoredLineBreakShowsAsABreakInTheFrame) {
    addTalk(300, {say(C::TARGET_ME, "first\\r\\nsecond", "10000")});
    startNormal(300);
    stepUntilPrompt();
    EXPECT_EQ(frameTexts(), std::vector<std::string>{"first\r\nsecond"});
    EXPECT_EQ(mTalk->getMyNode()->getCurrentFrame()->getLabel()->getStringNumLines(), 2u);
}

TEST_F(TalkTest, TypedTextGrowsFromWhereTheLineStarts) {
    // Where the text's ink starts (left, top) once the frame shows `text`.
    auto inkCorner = [this](TalkFrameNode* node, const std::string& text) {
        node->setString(text);
        mHarness->step();
        const auto commands = mHarness->commandsOf(node->getLabel());
        EXPECT_EQ(commands.size(), 1u) << text;
        return commands.empty() ? eng::Vec2() : commands.front()->quad[2].position;
    };
    const std::string line = "The first line types\r\nand so does a second";
    for (int frameType : {1, 4}) {
        SCOPED_TRACE("frame type " + std::to_string(frameType));
        TalkFrameNode* node = frame(frameType, C::TARGET_ME, line);
        mHarness->runningScene()->addChild(node);
        const eng::Vec2 whole = inkCorner(node, line);
        const eng::Vec2 typed = inkCorner(node, "The");
        EXPECT_NEAR(typed.y, whole.y, 4.0f) << "the first line stays at the top of the box";
        if (frameType == 1) {
            EXPECT_NEAR(typed.x, whole.x, 2.0f) << "the first letter stays where it is";
        }
        node->removeFromParent();
    }
}

}  // namespace
}  // namespace talktest
