// The talk controller played through the headless engine: entrance, line groups handed to the right
// speaker, taps, skip, the yes/no question, automatic groups, the end callbacks and analytics.
#include <gtest/gtest.h>

#include "TalkFixture.h"
#include "data/UserDefaultManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "talk/BaseCharacterTalkNode.h"
#include "ui/TouchSprite.h"

namespace talktest {
namespace {

using C = CharaActionTalk;
using S = BaseCharacterTalkNode;
const eng::Color3B kDark(180, 180, 180);

TEST_F(TalkTest, ATalkPlaysFromStartToEndWithBothSpeakers) {
    addTalk(100,
            {say(C::TARGET_ME, "Hi!"), act(C::TARGET_OTHER, C::ACT_JUMP), act(C::TARGET_OTHER, C::ACT_WAIT),
             say(C::TARGET_OTHER, "やあ"), say(C::TARGET_BOTH, "Bye")});
    startNormal(100);
    EXPECT_EQ(mTalk->getState(), TalkController::STATE_ENTER);
    EXPECT_TRUE(mTalk->getRootNode()->isVisible());

    stepUntilState(TalkController::STATE_WAIT);
    mHarness->step(14);
    EXPECT_EQ(mTalk->getState(), TalkController::STATE_WAIT) << "the pause lasts 15 frame steps";
    mHarness->step(1);
    ASSERT_EQ(mTalk->getState(), TalkController::STATE_TALK);
    EXPECT_EQ(mTalk->getTalkIndex(), 0);
    EXPECT_EQ(mTalk->getMyNode()->getState(), S::TALK);
    EXPECT_EQ(mTalk->getMyNode()->getSprite()->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(mTalk->getOtherNode()->getSprite()->getColor(), kDark);
    EXPECT_EQ(frameTexts(), std::vector<std::string>{""}) << "the line appears only by typing";

    // A tap while typing completes the line without advancing; the next one advances.
    mHarness->step(6);
    EXPECT_EQ(frameTexts(), std::vector<std::string>{"H"});
    tapScreen();
    EXPECT_EQ(frameTexts(), std::vector<std::string>{"Hi!"});
    EXPECT_EQ(mTalk->getState(), TalkController::STATE_TALK);
    EXPECT_EQ(buttonSounds(), 0);
    stepUntilPrompt();
    tapScreen();
    EXPECT_EQ(mTalk->getState(), TalkController::STATE_WAIT);
    EXPECT_FALSE(promptShown());
    EXPECT_EQ(buttonSounds(), 1);

    // The other speaker's group: two actions, then its line. Taps while it acts are ignored.
    stepUntilState(TalkController::STATE_TALK);
    EXPECT_EQ(mTalk->getTalkIndex(), 3);
    EXPECT_EQ(mTalk->getOtherNode()->getState(), S::ACTION);
    EXPECT_EQ(mTalk->getMyNode()->getSprite()->getColor(), kDark);
    mHarness->step(20);
    tapScreen();
    EXPECT_EQ(mTalk->getOtherNode()->getState(), S::ACTION);
    EXPECT_EQ(frameTexts().size(), 1u);
    ASSERT_TRUE(mHarness->stepUntil([&] { return mTalk->getOtherNode()->getState() == S::TALK; }));
    stepUntilPrompt();
    EXPECT_EQ(frameTexts(), (std::vector<std::string>{"Hi!", "やあ"}));
    tapScreen();

    // Both speakers say the last line, each in its own frame.
    stepUntilPrompt();
    EXPECT_EQ(frameTexts(), (std::vector<std::string>{"Hi!", "やあ", "Bye", "Bye"}));
    EXPECT_EQ(mTalk->getMyNode()->getSprite()->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(mTalk->getOtherNode()->getSprite()->getColor(), eng::Color3B::WHITE);
    tapScreen();
    stepUntilState(TalkController::STATE_EXIT);
    EXPECT_FALSE(mHarness->isOnScreen(mTalk->getSkipButton()));
    EXPECT_EQ(mNormalEnds, 0) << "the end is reported once the speakers have left";
    stepUntilState(TalkController::STATE_END);
    EXPECT_EQ(mNormalEnds, 1);
    EXPECT_FALSE(mTalk->getRootNode()->isVisible());
    mHarness->step(30);
    EXPECT_EQ(mNormalEnds, 1);
}

TEST_F(TalkTest, TheSkipButtonShowsAfterTheEntranceOnlyForSkippableNormalTalks) {
    addTalk(101, {say(C::TARGET_ME, "line")});
    struct Case {
        bool confirm;
        bool canSkip;
        bool shown;
    } cases[] = {{false, true, true}, {false, false, false}, {true, false, false}};
    for (const Case& c : cases) {
        if (c.confirm) {
            startConfirm(101);
        } else {
            startNormal(101, c.canSkip);
        }
        EXPECT_FALSE(mHarness->isOnScreen(mTalk->getSkipButton())) << "not while the speakers enter";
        stepUntilState(TalkController::STATE_WAIT);
        EXPECT_EQ(mHarness->isOnScreen(mTalk->getSkipButton()), c.shown)
            << "confirm " << c.confirm << ", can skip " << c.canSkip;
    }
}

TEST_F(TalkTest, SkippingDuringAnActionStopsItAtOnceAndEndsTheTalk) {
    addTalk(102, {act(C::TARGET_ME, C::ACT_WALK_OUT), say(C::TARGET_ME, "never said")});
    startNormal(102);
    stepToFirstGroup();
    mHarness->step(30);
    BaseCharacterTalkNode* me = mTalk->getMyNode();
    ASSERT_EQ(me->getState(), S::ACTION);

    tapButton(mTalk->getSkipButton());
    EXPECT_EQ(mTalk->getState(), TalkController::STATE_EXIT);
    EXPECT_EQ(me->getNumberOfRunningActionsByTag(S::kTagAction), 0u);
    const float x = me->getPositionX();
    mHarness->step(10);
    EXPECT_EQ(me->getPositionX(), x) << "the walk stopped where it was";
    EXPECT_TRUE(frameTexts().empty());
    stepUntilState(TalkController::STATE_END);
    EXPECT_EQ(mNormalEnds, 1);
}

TEST_F(TalkTest, NoAnswersFalseAfterTheExitYesAnswersTrueAtOnce) {
    addTalk(103, {say(C::TARGET_OTHER, "Shall we?", "10")});
    startConfirm(103);
    stepUntilState(TalkController::STATE_CONFIRM);
    EXPECT_TRUE(mHarness->isOnScreen(mTalk->getYesButton()));
    EXPECT_TRUE(mHarness->isOnScreen(mTalk->getNoButton()));
    EXPECT_FALSE(promptShown());

    tapButton(mTalk->getNoButton());
    EXPECT_EQ(mTalk->getState(), TalkController::STATE_EXIT);
    EXPECT_TRUE(mAnswers.empty()) << "no answer before the speakers have left";
    EXPECT_FALSE(mHarness->isOnScreen(mTalk->getYesButton()));
    stepUntilState(TalkController::STATE_END);
    EXPECT_EQ(mAnswers, std::vector<bool>{false});

    mAnswers.clear();
    startConfirm(103);
    stepUntilState(TalkController::STATE_CONFIRM);
    tapButton(mTalk->getYesButton());
    EXPECT_EQ(mAnswers, std::vector<bool>{true});
    EXPECT_EQ(mTalk->getState(), TalkController::STATE_CONFIRM);
    EXPECT_TRUE(mHarness->isOnScreen(mTalk->getNoButton())) << "the buttons stay while the owner leaves";
    // Only the first answer counts: neither a second yes nor a no reports again.
    tapButton(mTalk->getYesButton());
    tapButton(mTalk->getNoButton());
    mHarness->step(60);
    EXPECT_EQ(mAnswers, std::vector<bool>{true});
    EXPECT_EQ(mTalk->getState(), TalkController::STATE_CONFIRM);
}

TEST_F(TalkTest, AutoNextPlaysTheWholeTalkWithoutTapsOrPrompt) {
    addTalk(104, {say(C::TARGET_ME, "one", "10"), act(C::TARGET_OTHER, C::ACT_BOUNCE),
                  say(C::TARGET_OTHER, "two", "10"), effect("effect:2", "10"),
                  say(C::TARGET_BOTH, "three", "10")});
    startNormal(104);
    bool prompted = false;
    ASSERT_TRUE(mHarness->stepUntil([&] {
        prompted = prompted || promptShown();
        return mTalk->getState() == TalkController::STATE_END;
    }));
    EXPECT_FALSE(prompted);
    EXPECT_EQ(mNormalEnds, 1);
    EXPECT_EQ(frameTexts(), (std::vector<std::string>{"one", "two", "three", "three"}));
}

TEST_F(TalkTest, ATalkWithoutRowsEndsAfterTheEntranceAndThePause) {
    for (bool confirm : {false, true}) {
        if (confirm) {
            startConfirm(999);
        } else {
            startNormal(999);
        }
        stepUntilState(TalkController::STATE_WAIT);
        mHarness->step(15);
        EXPECT_EQ(mTalk->getState(), confirm ? TalkController::STATE_CONFIRM : TalkController::STATE_EXIT);
    }
    EXPECT_EQ(mNormalEnds, 0) << "the second start took over before the first had left";
    EXPECT_TRUE(mHarness->isOnScreen(mTalk->getYesButton()));
}

TEST_F(TalkTest, ARowForNobodyWaitsForATap) {
    addTalk(105, {say(7, "nobody says this"), say(C::TARGET_ME, "me")});
    startNormal(105);
    stepUntilPrompt();
    EXPECT_TRUE(frameTexts().empty());
    tapScreen();
    stepUntilPrompt();
    EXPECT_EQ(frameTexts(), std::vector<std::string>{"me"});
}

TEST_F(TalkTest, OnlyTheFirstThreeNormalTalksAreReported) {
    addTalk(106, {say(C::TARGET_ME, "x")});
    startConfirm(106);
    for (int i = 0; i < 5; ++i) startNormal(106);
    EXPECT_EQ(mHost.described(), (std::vector<std::string>{R"(sendLogBase("TalkShow", "count", 1))",
                                                           R"(sendLogBase("TalkShow", "count", 2))",
                                                           R"(sendLogBase("TalkShow", "count", 3))"}));
    EXPECT_EQ(UserDefaultManager::getInstance()->getInt(UserDefaultManager::TALK_SHOW_COUNT), 3);
}

TEST_F(TalkTest, ANewTalkStartsWithFreshFramesAndSpeakers) {
    addTalk(107, {act(C::TARGET_ME, C::ACT_BOUNCE, "", "1000000"), say(C::TARGET_ME, "first")});
    addTalk(108, {say(C::TARGET_OTHER, "second")});
    startNormal(107);
    stepUntilPrompt();
    ASSERT_EQ(mTalk->getMyNode()->getNumberOfRunningActionsByTag(S::kTagLoopAction), 1u);

    startNormal(108);
    EXPECT_EQ(mTalk->getState(), TalkController::STATE_ENTER);
    EXPECT_EQ(mTalk->getTalkIndex(), -1);
    EXPECT_TRUE(frameTexts().empty());
    EXPECT_FALSE(promptShown());
    EXPECT_EQ(mTalk->getMyNode()->getNumberOfRunningActionsByTag(S::kTagLoopAction), 0u)
        << "the old talk's loop does not go on in the new one";
    stepUntilPrompt();
    EXPECT_EQ(frameTexts(), std::vector<std::string>{"second"});
    tapScreen();
    stepUntilState(TalkController::STATE_END);
    EXPECT_EQ(mNormalEnds, 1);
}

TEST_F(TalkTest, TheEndCallbackMayStartTheNextTalk) {
    addTalk(109, {say(C::TARGET_ME, "again", "10")});
    int ends = 0;
    std::function<void()> onEnd = [&] {
        if (++ends == 1) mTalk->startNormal(109, kOther, kMe, true, onEnd);
    };
    mTalk->startNormal(109, kOther, kMe, true, onEnd);
    stepUntilState(TalkController::STATE_EXIT);
    stepUntilState(TalkController::STATE_ENTER);
    EXPECT_TRUE(mTalk->getRootNode()->isVisible());
    stepUntilState(TalkController::STATE_END);
    EXPECT_EQ(ends, 2);
}

TEST_F(TalkTest, TheRootOutlivesTheControllerWithItsTouchesDisconnected) {
    addTalk(110, {say(C::TARGET_ME, "x")});
    startNormal(110);
    stepUntilPrompt();
    eng::RefPtr<TouchSprite> skip(mTalk->getSkipButton());
    eng::Node* root = mTalk->getRootNode();
    mScene->unschedule("talk");
    mTalk.reset();

    EXPECT_EQ(root->getParent(), mScene) << "the owner's tree keeps the root";
    tapScreen();
    mHarness->tap(skip->convertToWorldSpaceAR(eng::Vec2(0, 0)));
    mHarness->step(30);
    EXPECT_EQ(mNormalEnds, 0);
}

}  // namespace
}  // namespace talktest
