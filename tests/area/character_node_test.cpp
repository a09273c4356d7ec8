// A character on the area map: idle pictures and waits, the animation draw and its cool-down, where a
// walk may go and how it ends, the player's jump onto a chosen stage, and missing art.
#include <gtest/gtest.h>

#include <random>

#include "area/AreaCharacterNode.h"
#include "area/AreaCharacterPicture.h"
#include "area/AreaMediator.h"
#include "area/AreaParam.h"
#include "area/AreaStageNode.h"
#include "area/AreaUi.h"
#include "area/CharacterCoordinator.h"
#include "area/CharacterFixture.h"
#include "area/StageCoordinator.h"
#include "display/MaskManager.h"
#include "display/NodeUtil.h"
#include "display/Util.h"
#include "engine/scene/Sprite.h"
#include "random/RandomUtil.h"
#include "ui/ConfirmDialog.h"
#include "ui/Stamina.h"
#include "ui/TouchSprite.h"

namespace areatest {
namespace {

using Node = area::AreaCharacterNode;

// Exercises single characters in an open area in two ways. Nodes from makeNode() are stepped by
// hand, so their step counts are exact, while the map's own residents and the player's character
// are driven through the harness together with everything else. Walk tests also predict the next
// random offset, which lets them choose the spot where a walk will end.
class CharacterNodeTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        openArea();
    }
    // A node the test drives itself (the coordinator does not step it).
    Node* makeNode(int charaId, bool canWalk, eng::Vec2 position) {
        // Position and home start out equal, so a walk is measured from where the node was put
        // until a test moves one of them. The node needs the field layer as its parent for its map
        // position to turn into a screen position.
        Node* node = Node::create(param(), charaId, canWalk);
        node->setPosition(position);
        node->setHomePosition(position);
        param()->fieldLayer->addChild(node, area::CharacterCoordinator::kResidentZOrder);
        return node;
    }
    static void stepNode(Node* node, int steps) {
        for (int i = 0; i < steps; ++i) node->update();
    }
    // The offsets the next walk draw will make, read from a copy of the random engine.
    static eng::Vec2 nextWalkOffset() {
        // Works on a copy, so looking ahead uses up none of the real draws. The pattern must match
        // the walk's own: a size from 0 to 299, then a second number whose odd values make it
        // negative, first for x and then for y. A size of 130 followed by an odd number gives
        // -130.
        std::mt19937 probe = RandomUtil::mt;
        auto draw = [&probe] {
            const float size = float(probe() % 300);
            return probe() % 2 == 1 ? -size : size;
        };
        // Drawn into a variable first, because C++ does not fix the order in which two arguments
        // are evaluated and x and y could change places.
        const float dx = draw();
        return eng::Vec2(dx, draw());
    }
};

TEST_F(CharacterNodeTest, IdlePicturesTakeTurnsEverySecondAndAFrozenCharacterKeepsEverything) {
    Node* node = makeNode(6, false, eng::Vec2(1500, 1000));
    EXPECT_GE(node->getWaitCount(), 300);
    EXPECT_LE(node->getWaitCount(), 599);
    EXPECT_FLOAT_EQ(node->getScale(), 1.1f);
    EXPECT_FALSE(node->getMark()->isVisible());
    node->setWaitCount(10000);
    stepNode(node, 59);
    EXPECT_TRUE(node->getPicture1()->isVisible());
    EXPECT_FALSE(node->getPicture2()->isVisible());
    stepNode(node, 1);
    EXPECT_FALSE(node->getPicture1()->isVisible());
    EXPECT_TRUE(node->getPicture2()->isVisible());
    stepNode(node, 60);
    EXPECT_TRUE(node->getPicture1()->isVisible());

    node->setMoveStop(true);
    stepNode(node, 90);
    // Only the 120 free steps count towards the wait; the 90 frozen ones leave it alone.
    EXPECT_EQ(node->getWaitCount(), 10000 - 120);
    EXPECT_TRUE(node->getPicture1()->isVisible()) << "frozen pictures do not alternate";
    node->setMoveStop(false);
    // The picture clock runs on through the freeze although the pictures hold still. The steps add
    // up to 59 + 1 + 60 + 90 + 1 = 211, which falls in the fourth second and so belongs to the
    // second picture; a clock that had stopped would be at 121 and still show the first.
    stepNode(node, 1);
    EXPECT_FALSE(node->getPicture1()->isVisible()) << "step 211 shows the second picture";
}

TEST_F(CharacterNodeTest, AStayAtHomeCharacterDrawsAnAnimationOnceItsWaitIsOverAndRestsAfterIt) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        RandomUtil::seed(seed);
        Node* node = makeNode(6, false, eng::Vec2(1500, 1000));
        const int wait = node->getWaitCount();
        // Stops one step short of the end of the wait, where no draw may have happened yet.
        stepNode(node, wait - 1);
        EXPECT_EQ(node->getState(), Node::IDLE);
        // Once the wait is over every step draws, one chance in six.
        ASSERT_TRUE([&] {
            // With one chance in six, a hundred misses in a row are next to impossible, and the
            // fixed seeds make every run repeat the same draws.
            for (int i = 0; i < 100; ++i) {
                node->update();
                if (node->getState() == Node::ANIME_REQUESTED) return true;
            }
            return false;
        }()) << "seed "
             << seed;
        EXPECT_EQ(node->getPosition(), eng::Vec2(1500, 1000));

        node->toAnimeAction();
        EXPECT_EQ(node->getState(), Node::ANIME_PLAYING);
        EXPECT_FALSE(node->getBodyNode()->isVisible());
        node->cancelAnimeAction();  // only a request can be cancelled
        EXPECT_EQ(node->getState(), Node::ANIME_PLAYING);
        node->endAnimeAction();
        EXPECT_EQ(node->getState(), Node::IDLE);
        EXPECT_TRUE(node->getBodyNode()->isVisible());
        EXPECT_EQ(node->getAnimeCooldown(), 5);
        EXPECT_GE(node->getWaitCount(), 300);

        // The next five draws are skipped.
        node->setWaitCount(1);
        stepNode(node, 5);
        EXPECT_EQ(node->getState(), Node::IDLE);
        EXPECT_EQ(node->getAnimeCooldown(), 0);
    }
}

TEST_F(CharacterNodeTest, AWalkGoesOnlyToAFreeTargetOnTheMapWithin300PointsOfHome) {
    const eng::Vec2 stage1 = mediator()->getStagePosition(1);
    const eng::Vec2 resident6 = resident(6)->getPosition();
    const eng::Vec2 open(1500, 1000);
    struct Case {
        const char* name;
        eng::Vec2 target;
        eng::Vec2 homeFromTarget;
        bool walks;
    };
    // Each case breaks one rule at most. The limit itself is allowed, so 300 points from home
    // walks and 300.5 does not. Cases with a zero offset put home on the target, which rules
    // distance out as the reason for refusal.
    const Case cases[] = {
        {"exactly 300 from home", open, eng::Vec2(300, 0), true},
        {"just beyond 300 from home", open, eng::Vec2(0, 300.5f), false},
        {"off the map's left edge", eng::Vec2(40, 1000), eng::Vec2(0, 0), false},
        {"next to a stage square", stage1 + eng::Vec2(60, 0), eng::Vec2(0, 0), false},
        {"on another character", resident6, eng::Vec2(0, 0), false},
    };
    for (const Case& c : cases) {
        // Brings the target to the middle of the screen, so that the buttons along its edges do
        // not refuse the walk.
        mediator()->scrollToCenter(c.target);
        mHarness->step();
        Node* node = makeNode(3, true, c.target);
        node->setHomePosition(c.target + c.homeFromTarget);
        // Starts the node one predicted offset away, so that the draw in prepareWalk() lands on
        // the target: with an offset of (-120, 80) and a target of (1500, 1000) it starts at
        // (1620, 920). Nothing may draw in between, and makeNode() must come earlier because a new
        // node draws its wait.
        node->setPosition(c.target - nextWalkOffset());
        node->prepareWalk();
        EXPECT_EQ(node->getState(), c.walks ? Node::WALKING : Node::IDLE) << c.name;
        if (c.walks) {
            EXPECT_EQ(node->getTargetPosition(), c.target) << c.name;
        }
        node->removeFromParent();
    }
}

TEST_F(CharacterNodeTest, AWalkNeitherEndsUnderTheButtonsNorCutsAcrossTheHeartGauge) {
    // A seed whose next walk goes down and to the left by more than 150 on each axis.
    uint32_t seed = 0;
    eng::Vec2 offset;
    // Tries seeds from 1 upwards until both parts of the offset are -150 or less. Such a long
    // diagonal keeps the middle of the walk well apart from its two ends.
    do {
        RandomUtil::seed(++seed);
        offset = nextWalkOffset();
    } while (offset.x > -150 || offset.y > -150);
    const float scale = param()->fieldLayer->getScale();
    const eng::Vec2 target(1500, 1000), start = target - offset;
    const eng::Rect gauge = NodeUtil::worldBounds(ui()->getStamina()->getBase());
    struct Case {
        const char* name;
        eng::Vec2 midway;  // where the middle of the walker's picture and mark is half-way
        bool walks;
    };
    // The second case moves the middle back by half the walk, so that the end falls on the button.
    // In the third the path runs down and to the left through the gauge's corner, starting to the
    // right of the gauge and ending below it, so that the crossing is what counts.
    const Case cases[] = {
        {"in the open", Util::getDisplayCenterPos(), true},
        {"ending on the collection button", screenOf(ui()->getCollectionButton()) - offset * (scale / 2),
         false},
        {"over the heart gauge's lower right corner", eng::Vec2(gauge.getMaxX(), gauge.getMinY()), false},
    };
    for (const Case& c : cases) {
        Node* node = makeNode(3, true, target);
        node->setPosition(start);
        const eng::Rect bounds = node->getScreenBounds();
        // The picture and mark are not centred on the node's own point, so this offset is measured
        // and taken off below.
        const eng::Vec2 middleFromNode =
            eng::Vec2(bounds.getMidX(), bounds.getMidY()) - param()->fieldLayer->convertToWorldSpace(start);
        const eng::Vec2 startOnScreen = c.midway - offset * (scale / 2) - middleFromNode;
        // Moves the map instead of the walk. The start goes half a walk before the midway point:
        // at a scale of 0.8 an offset of (-200, -200) covers (-160, -160) on screen, so the start
        // lies 80 to the right and 80 above. Taking away start * scale then gives the layer
        // position that puts it there.
        param()->fieldLayer->setPosition(startOnScreen - start * scale);
        // Seeded after makeNode(), whose own draw would otherwise use up the first number and
        // change the walk.
        RandomUtil::seed(seed);
        node->prepareWalk();
        EXPECT_EQ(node->getState(), c.walks ? Node::WALKING : Node::IDLE) << c.name;
        node->removeFromParent();
    }
}

TEST_F(CharacterNodeTest, AWalkMovesAtAFixedSpeedFacingItsWayAndEndsExactlyOnTheTarget) {
    const eng::Vec2 start(1500, 1000), target(1500 - 130, 1000);
    Node* node = makeNode(3, true, start);
    node->walk(target);
    EXPECT_EQ(node->getState(), Node::WALKING);
    EXPECT_TRUE(node->getPicture1()->isFlippedX()) << "walking left shows the mirrored picture";
    stepNode(node, 10);
    EXPECT_NEAR(node->getPositionX(), 1500 - 13, 0.01);
    node->setMoveStop(true);
    stepNode(node, 50);
    EXPECT_NEAR(node->getPositionX(), 1500 - 13, 0.01) << "a frozen walk stands still";
    node->setMoveStop(false);
    // The walk covers 130 points at 1.3 a step, so it takes 100 steps. Ten ran before the freeze
    // and 89 run here, which leaves it one step short; the 50 frozen steps do not count.
    stepNode(node, 89);
    EXPECT_EQ(node->getState(), Node::WALKING);
    stepNode(node, 1);
    EXPECT_EQ(node->getState(), Node::IDLE);
    EXPECT_EQ(node->getPosition(), target);
    EXPECT_GE(node->getWaitCount(), 300);
    node->walk(start);
    EXPECT_FALSE(node->getPicture1()->isFlippedX());
}

TEST_F(CharacterNodeTest, CharacterOneNeverWalksNorAsksForAnAnimation) {
    // Created as able to walk, so it is the id that holds it still. The 1200 steps are twice the
    // longest wait, which gives it many chances to draw.
    Node* node = makeNode(1, true, eng::Vec2(1500, 1000));
    node->setWaitCount(1);
    for (int i = 0; i < 1200; ++i) {
        node->update();
        ASSERT_EQ(node->getState(), Node::IDLE) << "step " << i;
    }
    EXPECT_EQ(node->getPosition(), eng::Vec2(1500, 1000));
}

TEST_F(CharacterNodeTest, TheWalkersOfTheMapStayNearHomeAndOffTheSquares) {
    area::AreaCharacterNode* walker = resident(2);
    const eng::Vec2 home = walker->getHomePosition();
    bool walked = false;
    for (int i = 0; i < 60 * 60; ++i) {
        mHarness->step();
        walked = walked || walker->getState() == Node::WALKING;
        // Checked on every step, not just at the end of a walk. The extra 0.01 allows for rounding
        // in a walk that ends right at the limit.
        ASSERT_LE(walker->getPosition().distance(home), 300.01f) << "step " << i;
    }
    EXPECT_TRUE(walked) << "a minute is six waits at least";
    EXPECT_EQ(resident(6)->getHomePosition(), resident(6)->getPosition()) << "character 6 may not walk";
}

TEST_F(CharacterNodeTest, ThePlayersCharacterJumpsOntoAChosenStageBeforeItsDialogOpens) {
    area::AreaCharacterNode* me = characters()->getMyCharacter();
    const eng::Vec2 stand =
        mediator()->getStagePosition(1) + eng::Vec2(0, area::AreaStageNode::kStandOffsetY);
    EXPECT_EQ(me->getPosition(), stand);
    EXPECT_EQ(me->getLocalZOrder(), area::CharacterCoordinator::kMyCharacterZOrder);

    // The list counts from zero, so index 1 is stage 2. The map is scrolled first because the
    // square must be on screen to be tapped.
    area::AreaStageNode* square2 = stages()->getStageNodes()[1];
    mediator()->scrollToCenter(square2->getPosition());
    mHarness->step();
    mHarness->tap(screenOf(square2));
    int steps = 0;
    while (me->getState() != Node::JUMPING && steps < 60) {
        mHarness->step();
        ++steps;
    }
    ASSERT_EQ(me->getState(), Node::JUMPING);
    EXPECT_EQ(MaskManager::getInstance()->getSkeltonMaskCount(), 1) << "touches are kept away";
    int jumpSteps = 0;
    // Counts the steps of the jump while checking that the dialog stays closed throughout. At 60
    // steps a second, 1.36 s is 81.6 steps, hence about 82.
    while (me->getState() == Node::JUMPING && jumpSteps < 200) {
        EXPECT_FALSE(stages()->getPlayDialog()->isVisible());
        mHarness->step();
        ++jumpSteps;
    }
    EXPECT_NEAR(jumpSteps, 82, 2) << "1.36 s";
    EXPECT_EQ(me->getPosition(),
              mediator()->getStagePosition(2) + eng::Vec2(0, area::AreaStageNode::kStandOffsetY));
    EXPECT_FLOAT_EQ(me->getScaleY(), 1.1f);
    EXPECT_EQ(me->getOpacity(), 255);
    // The mask raised for the jump must be gone by the time the dialog opens, or its buttons could
    // not be touched.
    EXPECT_EQ(MaskManager::getInstance()->getSkeltonMaskCount(), 0);
    EXPECT_TRUE(stages()->getPlayDialog()->isVisible());
    EXPECT_EQ(stages()->getPlayDialog()->getMsg(), "Play stage 2?");
}

TEST_F(CharacterNodeTest, ACharacterWithoutArtStandsAsAGreyStandInAndStillTakesTaps) {
    Node* node = makeNode(77, true, eng::Vec2(1500, 1000));
    EXPECT_EQ(node->getPicture1()->getContentSize(),
              eng::Size(area::AreaCharacterPicture::kStandInSize, area::AreaCharacterPicture::kStandInSize));
    EXPECT_EQ(node->getPicture1()->getTexture(), nullptr);
    mediator()->scrollToCenter(node->getPosition());
    mHarness->step();
    EXPECT_TRUE(node->containsPoint(screenOf(node)));
    EXPECT_FALSE(node->containsPoint(screenOf(node) + eng::Vec2(200, 0)));
}

}  // namespace
}  // namespace areatest
