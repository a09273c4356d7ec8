// The effect layer inside a talk: particles, the free picture's show, move, fade, shake and hide, rows
// that finish in their own frame step against rows that hold the group, the layer's draw order, and
// what a skip leaves behind.
#include <gtest/gtest.h>

#include "TalkFixture.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "talk/BaseCharacterTalkNode.h"
#include "talk/EffectTalkNode.h"

namespace talktest {
namespace {

using C = CharaActionTalk;
using E = EffectTalkNode;
const eng::Color3B kDark(180, 180, 180);
const std::string kShow = std::string("effect:100|image:") + kEffectPicture;

class EffectTest : public TalkTest {
protected:
    E* effects() const { return mTalk->getEffectNode(); }
    eng::Sprite* picture() const { return effects()->getPicture(); }
    // Plays the rows as one talk up to its first group.
    void play(int talkId, const std::vector<Row>& rows) {
        addTalk(talkId, rows);
        startNormal(talkId);
        stepToFirstGroup();
    }
    // Frame steps until the tap prompt shows.
    int stepsToPrompt() {
        int steps = 0;
        while (!promptShown() && steps < 1000) {
            mHarness->step(1);
            ++steps;
        }
        return steps;
    }
};

TEST_F(EffectTest, ParticlesStartWhereTheRowSaysAndHoldTheGroupHalfASecond) {
    struct Case {
        std::string params;
        bool light;
        eng::Vec2 (*where)(TalkController&);
    } cases[] = {
        {"effect:0|position_type:POS|x:-100|y:200", true,
         [](TalkController&) { return eng::Vec2(275, 640); }},
        {"effect:0|position_type:MY", true, [](TalkController& t) { return t.getMyNode()->getPosition(); }},
        {"effect:5|position_type:OTHER", false,
         [](TalkController& t) { return t.getOtherNode()->getPosition(); }},
    };
    int talkId = 400;
    for (const Case& c : cases) {
        play(talkId++, {effect(c.params)});
        eng::ParticleSystem* system = c.light ? effects()->getLightParticle() : effects()->getSaltParticle();
        ASSERT_NE(system, nullptr) << c.params;
        EXPECT_TRUE(system->isActive()) << c.params;
        EXPECT_EQ(system->getPosition(), c.where(*mTalk)) << c.params;
        EXPECT_EQ(system->getScale(), c.light ? 1.5f : 1.0f) << c.params;
        EXPECT_EQ(system->getParent(), effects());
        EXPECT_TRUE(effects()->getFlags() & (c.light ? E::FLAG_LIGHT : E::FLAG_SALT)) << c.params;
        // The wait ends after 30 steps, and with it the group of one row.
        EXPECT_EQ(stepsToPrompt(), 30) << c.params;
        mHarness->step(20);
        EXPECT_GT(system->getParticleCount(), 0u) << c.params;
    }
    EXPECT_EQ(effects()->getChildrenCount(), 3u) << "each system is made once: the picture and two systems";
}

TEST_F(EffectTest, APictureMovesAndFadesInOverOneSharedDuration) {
    play(410, {effect(kShow + "|position:0,300|move:200,100|fadein:1|duration:1|scale:1.5|flip:1")});
    const eng::Vec2 origin = effects()->getOrigin();
    EXPECT_EQ(origin, eng::Vec2(375, 440));
    EXPECT_TRUE(picture()->isVisible());
    EXPECT_EQ(picture()->getFrameName(), kEffectPicture);
    EXPECT_EQ(picture()->getPosition(), origin + eng::Vec2(0, 300));
    EXPECT_EQ(picture()->getOpacity(), 0);
    EXPECT_EQ(picture()->getScale(), 1.5f);
    EXPECT_TRUE(picture()->isFlippedX());
    EXPECT_TRUE(effects()->getFlags() & E::FLAG_IMAGE);

    mHarness->step(30);
    EXPECT_NEAR(picture()->getPositionX(), origin.x + 100, 0.5f);
    EXPECT_NEAR(picture()->getOpacity(), 128, 1);
    mHarness->step(29);
    EXPECT_LT(picture()->getOpacity(), 255);
    EXPECT_NE(picture()->getPosition(), origin + eng::Vec2(200, 100));
    EXPECT_TRUE(effects()->isWaiting());
    mHarness->step(1);
    EXPECT_EQ(picture()->getOpacity(), 255);
    EXPECT_EQ(picture()->getPosition(), origin + eng::Vec2(200, 100));
    EXPECT_FALSE(effects()->isWaiting()) << "both parts end in the same frame step";
}

TEST_F(EffectTest, TimedRowsHoldTheGroupAndUntimedOnesTakeOneStepEach) {
    // Light on holds 0.5 s, the picture's fade 1 s (each next row plays in the step its wait ends), light
    // off one frame step.
    play(420,
         {effect("effect:0|position_type:MY"), effect(kShow + "|fadein:1|duration:1"), effect("effect:1")});
    EXPECT_EQ(stepsToPrompt(), 30 + 60 + 1);
    EXPECT_FALSE(effects()->getLightParticle()->isActive());
    EXPECT_FALSE(effects()->getFlags() & E::FLAG_LIGHT);

    // Front, back, front, hide at once and a shake of nothing: one frame step each.
    addTalk(422, {effect("effect:2"), effect("effect:3"), effect("effect:2"), effect("effect:102"),
                  effect("effect:4|image_target:0,2")});
    startNormal(422);
    stepToFirstGroup();
    std::vector<int> zOrders = {effects()->getLocalZOrder()};
    for (int i = 0; i < 4; ++i) {
        mHarness->step(1);
        zOrders.push_back(effects()->getLocalZOrder());
    }
    EXPECT_EQ(zOrders, (std::vector<int>{4, 0, 4, 4, 4}));
    EXPECT_FALSE(picture()->isVisible());
    EXPECT_FALSE(promptShown());
    mHarness->step(1);
    EXPECT_TRUE(promptShown());
    EXPECT_TRUE(effects()->getFlags() & E::FLAG_FRONT);
}

TEST_F(EffectTest, TheShakeAndTheHideMoveThePictureAndWait) {
    play(430,
         {effect(kShow + "|position:10,0"), effect("effect:4|image_target:2,1,1"), effect("effect:101")});
    const eng::Vec2 p = effects()->getOrigin() + eng::Vec2(10, 0);
    mHarness->step(1);
    ASSERT_TRUE(effects()->isWaiting()) << "the shake started";
    mHarness->step(2);
    EXPECT_GT(picture()->getPositionX(), p.x);
    EXPECT_LE(picture()->getPositionX(), p.x + 20.01f) << "one shake, however often the picture is named";
    mHarness->step(33);
    EXPECT_TRUE(effects()->isWaiting()) << "0.6 s are 36 frame steps";
    mHarness->step(1);
    EXPECT_EQ(picture()->getPosition(), p);

    // The hide starts in the step the shake ends: a quarter second fading out and moving down 100.
    EXPECT_FALSE(effects()->getFlags() & E::FLAG_IMAGE);
    EXPECT_TRUE(effects()->isWaiting());
    mHarness->step(14);
    EXPECT_TRUE(picture()->isVisible());
    EXPECT_LT(picture()->getOpacity(), 30);
    EXPECT_LT(picture()->getPositionY(), p.y - 90);
    mHarness->step(1);
    EXPECT_FALSE(picture()->isVisible());
    EXPECT_EQ(picture()->getOpacity(), 255);
    EXPECT_EQ(picture()->getPosition(), p + eng::Vec2(0, -100));
    EXPECT_TRUE(promptShown());
}

TEST_F(EffectTest, ThePictureIsLitOrDarkenedWithTheSpeakers) {
    addTalk(440, {effect(kShow, "10"), say(C::TARGET_ME, "me", "10"), say(C::TARGET_BOTH, "both", "10"),
                  say(C::TARGET_OTHER, "other", "10"), say(C::TARGET_ME_WITH_OTHER, "with", "10"),
                  effect("effect:102", "10"), say(C::TARGET_ME, "me again")});
    startNormal(440);
    std::vector<eng::Color3B> colours;
    std::vector<int> indices;
    ASSERT_TRUE(mHarness->stepUntil([&] {
        if (indices.empty() || indices.back() != mTalk->getTalkIndex()) {
            indices.push_back(mTalk->getTalkIndex());
            colours.push_back(picture()->getColor());
        }
        return promptShown();
    }));
    EXPECT_EQ(indices, (std::vector<int>{-1, 0, 1, 2, 3, 4, 5, 6}));
    const eng::Color3B W = eng::Color3B::WHITE;
    // With no picture shown (after the hide) darkening leaves it as it was.
    EXPECT_EQ(colours, (std::vector<eng::Color3B>{W, W, kDark, W, kDark, W, W, W}));
}

TEST_F(EffectTest, ASkipHidesThePictureAndStopsTheLightButLeavesTheSalt) {
    addTalk(450,
            {effect("effect:0|position_type:MY"), effect("effect:5|position_type:OTHER"), effect("effect:2"),
             effect(kShow + "|fadein:1|duration:2"), effect("effect:2"), say(C::TARGET_ME, "x")});
    startNormal(450);
    stepToFirstGroup();
    mHarness->step(31 + 31 + 1 + 30);
    ASSERT_TRUE(effects()->getFlags() & E::FLAG_IMAGE);
    ASSERT_TRUE(effects()->isWaiting()) << "the fade is still running";
    const float y = picture()->getPositionY();

    tapButton(mTalk->getSkipButton());
    ASSERT_EQ(mTalk->getState(), TalkController::STATE_EXIT);
    EXPECT_FALSE(effects()->getLightParticle()->isActive());
    EXPECT_TRUE(effects()->getSaltParticle()->isActive());
    EXPECT_EQ(effects()->getLocalZOrder(), E::kBackZOrder);
    EXPECT_EQ(effects()->getFlags(), int(E::FLAG_SALT));
    mHarness->step(16);
    EXPECT_FALSE(picture()->isVisible());
    EXPECT_EQ(picture()->getPositionY(), y - 100);

    // The next talk does not carry on with the group the skip cut short.
    stepUntilState(TalkController::STATE_END);
    addTalk(451, {say(C::TARGET_ME, "next")});
    startNormal(451);
    stepUntilPrompt();
    EXPECT_FALSE(effects()->isEffectRunning());
    EXPECT_FALSE(picture()->isVisible());
    EXPECT_EQ(effects()->getLocalZOrder(), E::kBackZOrder) << "the front row after the skip never plays";
    EXPECT_EQ(frameTexts(), std::vector<std::string>{"next"});
}

TEST_F(EffectTest, ATapDuringAnEffectGroupMovesOnAndTheGroupKeepsPlaying) {
    // The tap prompt waits for the layer, but a tap does not.
    addTalk(460, {say(C::TARGET_ME, "line", "10"), effect(kShow + "|fadein:1|duration:1"),
                  say(C::TARGET_OTHER, "y")});
    startNormal(460);
    ASSERT_TRUE(mHarness->stepUntil([&] { return mTalk->getTalkIndex() == 1; }));
    mHarness->step(10);
    EXPECT_FALSE(promptShown());
    tapScreen();
    EXPECT_EQ(mTalk->getState(), TalkController::STATE_WAIT);
    stepUntilState(TalkController::STATE_TALK);
    EXPECT_TRUE(effects()->isEffectRunning());
    stepUntilPrompt();
    EXPECT_EQ(picture()->getOpacity(), 255);
    EXPECT_FALSE(effects()->isEffectRunning());
}

}  // namespace
}  // namespace talktest
