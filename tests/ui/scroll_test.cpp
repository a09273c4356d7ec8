// The scroller fed touch lists directly and stepped by hand: the drag threshold, bounds on axes with and
// without bounce, the fling's coasting, the return into bounds, a finger held still, pinch zoom with its
// limits and its finger changes, and the no-start rectangle.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/headless/Harness.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "ui/Easing.h"
#include "ui/Scroll.h"

using eng::Vec2;

namespace {

const eng::Size kView(750, 1334);
const eng::Size kContent(2000, 3000);

// Fingers on the screen, handed to the scroller as the engine would: one list per event.
class Fingers {
public:
    eng::Touch* down(int id, Vec2 at) {
        auto& touch = mTouches[id];
        touch = std::make_unique<eng::Touch>(id, at);
        return touch.get();
    }
    eng::Touch* move(int id, Vec2 to) {
        eng::Touch* touch = mTouches.at(id).get();
        touch->moveTo(to);
        return touch;
    }
    eng::Touch* get(int id) const { return mTouches.at(id).get(); }

private:
    std::map<int, std::unique_ptr<eng::Touch>> mTouches;
};

class ScrollTest : public ::testing::Test {
protected:
    ScrollTest() { mContent->setPosition(-500, -1000); }

    Scroll& make(Scroll::Option option = {}, eng::Size content = kContent) {
        mScroll = std::make_unique<Scroll>(mContent.get(), kView, content, option);
        return *mScroll;
    }
    Vec2 at() const { return mContent->getPosition(); }
    void steps(int count) {
        for (int i = 0; i < count; ++i) mScroll->update();
    }
    // One finger down at `from`, then `count` moves of `delta`, each followed by one fixed step.
    void press(Vec2 from) { mScroll->touchBegan(mFingers.down(0, from)); }
    void moveBy(Vec2 delta, int count) {
        for (int i = 0; i < count; ++i) {
            eng::Touch* touch = mFingers.get(0);
            mScroll->touchMoved(mFingers.move(0, touch->getLocation() + delta));
            mScroll->update();
        }
    }
    void lift() { mScroll->touchEnded(mFingers.get(0)); }
    // Fixed steps until the scroller rests; the count, or -1 when it never does.
    int stepsUntilIdle(int limit = 500) {
        for (int i = 1; i <= limit; ++i) {
            mScroll->update();
            if (mScroll->getState() == Scroll::STATE_NONE) return i;
        }
        return -1;
    }

    eng::Harness mHarness;  // the director's frame interval of 1/60 s
    eng::RefPtr<eng::Node> mContent{eng::Node::create()};
    std::unique_ptr<Scroll> mScroll;
    Fingers mFingers;
};

TEST_F(ScrollTest, ContentFollowsTheFingerOnlyAfterItHasMovedMoreThan24Points) {
    struct Case {
        float perMove;
        int moves;
        float moved;  // what the content moved
        int state;
    };
    const Case cases[] = {
        {5, 4, 0, Scroll::STATE_TOUCHED},     // 20 points never drag
        {5, 6, 5, Scroll::STATE_DRAGGING},    // crossing at 25, then one move of 5
        {30, 1, 0, Scroll::STATE_DRAGGING},   // the move that crosses does not move the content
        {10, 6, 30, Scroll::STATE_DRAGGING},  // crossing at 30, then three moves of 10
        {-10, 6, -30, Scroll::STATE_DRAGGING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perMove << " x " << c.moves);
        mContent->setPosition(-500, -1000);
        make();  // a fresh scroller: the threshold counts from where the finger went down
        press({300, 600});
        moveBy({c.perMove, 0}, c.moves);
        EXPECT_EQ(at(), Vec2(-500 + c.moved, -1000));
        EXPECT_EQ(mScroll->getState(), c.state);
        lift();
    }
}

TEST_F(ScrollTest, LiftingBeforeTheThresholdLeavesEverythingStill) {
    make();
    press({300, 600});
    moveBy({4, 4}, 3);
    lift();
    EXPECT_EQ(mScroll->getState(), Scroll::STATE_NONE);
    steps(60);
    EXPECT_EQ(at(), Vec2(-500, -1000));
}

TEST_F(ScrollTest, DragStepThatWouldCrossABoundDoesNotMoveThatAxis) {
    mContent->setPosition(-5, -1000);
    make();
    press({300, 600});
    moveBy({10, 10}, 2);  // crossing the threshold at 28 points
    moveBy({10, 10}, 3);
    EXPECT_EQ(at(), Vec2(-5, -970)) << "x would pass 0 and stays; y follows";
}

TEST_F(ScrollTest, FlingCoastsByTheLastDisplacementDecayingOver45Steps) {
    make();
    press({300, 600});
    moveBy({12, 0}, 5);  // the third move crosses; the fourth and fifth move the content
    ASSERT_EQ(at().x, -476);
    lift();
    ASSERT_EQ(mScroll->getState(), Scroll::STATE_MOVING);

    // The displacement per step is a cubic-out tween from 12 to 0; positions are whole points.
    Easing decay(Easing::CUBIC_OUT, 12.0f, 0.0f, 45);
    int expected = -476;
    for (int step = 0; step <= 45; ++step) {
        expected = int(float(expected) + decay.getValue());
        decay.update();
        mScroll->update();
        EXPECT_EQ(at().x, expected) << "step " << step;
        if (step == 0) {
            EXPECT_EQ(at().x, -464) << "the first step moves by the whole last displacement";
        }
        EXPECT_EQ(mScroll->getState(), step < 45 ? Scroll::STATE_MOVING : Scroll::STATE_NONE) << step;
    }
    EXPECT_EQ(at().y, -1000);
    steps(10);
    EXPECT_EQ(at().x, expected);
}

TEST_F(ScrollTest, FlingOnAnAxisWithoutBounceStopsExactlyAtTheBound) {
    mContent->setPosition(-60, -1000);
    make();
    press({300, 600});
    moveBy({12, 0}, 5);
    ASSERT_EQ(at().x, -36);
    lift();
    int highest = -36;
    EXPECT_GT(stepsUntilIdle(), 0);
    highest = std::max(highest, int(at().x));
    EXPECT_EQ(at().x, 0);
    EXPECT_LE(highest, 0);
}

TEST_F(ScrollTest, BouncingAxisFollowsAtAQuarterPastTheBoundAndReturnsWithExpoOut) {
    mContent->setPosition(-500, 0);  // y at its upper bound
    Scroll::Option option;
    option.isBounceY = true;
    make(option);
    press({300, 600});
    moveBy({0, 20}, 2);  // crossing at 40
    moveBy({0, 20}, 1);
    EXPECT_EQ(at().y, 5) << "a quarter of the finger's 20 points";
    moveBy({0, 20}, 100);
    // Each step checks the full finger movement against a quarter of the view (333) past the bound.
    EXPECT_EQ(at().y, 315);
    EXPECT_EQ(at().x, -500);
    lift();
    ASSERT_EQ(mScroll->getState(), Scroll::STATE_MOVING);

    int previous = 315;
    for (int step = 1; step <= 45; ++step) {
        mScroll->update();
        EXPECT_LE(at().y, previous) << "step " << step;
        previous = int(at().y);
        EXPECT_EQ(mScroll->getState(), Scroll::STATE_MOVING) << "step " << step;
    }
    EXPECT_LT(at().y, 10) << "expo-out: most of the way back well before the end";
    mScroll->update();
    EXPECT_EQ(at().y, 0);
    EXPECT_EQ(mScroll->getState(), Scroll::STATE_NONE) << "back at the bound after 45 steps of the tween";
}

TEST_F(ScrollTest, BouncingAxisFlungPastTheBoundWaitsThenReturns) {
    mContent->setPosition(-500, -30);
    Scroll::Option option;
    option.isBounceY = true;
    make(option);
    press({300, 600});
    moveBy({0, 12}, 5);  // moves of 12 after the threshold: -18, -6
    lift();
    ASSERT_EQ(mScroll->getState(), Scroll::STATE_MOVING);
    steps(1);
    EXPECT_EQ(at().y, 6) << "one coasting step carries it past the bound";
    steps(10);
    EXPECT_EQ(at().y, 6) << "outside the bounds a bouncing axis does not coast on";
    EXPECT_GT(stepsUntilIdle(), 0);
    EXPECT_EQ(at().y, 0);
}

TEST_F(ScrollTest, FingerHeldStillForASecondLeavesNoCoasting) {
    struct Case {
        int stillSteps;
        bool coasts;
    };
    for (const Case& c : {Case{59, true}, Case{60, false}}) {
        SCOPED_TRACE(c.stillSteps);
        mContent->setPosition(-500, -1000);
        make();
        press({300, 600});
        moveBy({12, 0}, 5);
        steps(c.stillSteps);
        lift();
        steps(60);
        EXPECT_EQ(at().x != -476, c.coasts);
        EXPECT_EQ(mScroll->getState(), Scroll::STATE_NONE);
    }
}

TEST_F(ScrollTest, FingerDownWhileCoastingStopsTheMotion) {
    make();
    press({300, 600});
    moveBy({12, 0}, 5);
    lift();
    steps(5);
    press({100, 100});
    EXPECT_EQ(mScroll->getState(), Scroll::STATE_TOUCHED);
    const Vec2 stopped = at();
    steps(30);
    EXPECT_EQ(at(), stopped);
}

TEST_F(ScrollTest, TouchBeginningInsideTheNoStartRectangleStartsNoDrag) {
    Scroll::Option option;
    option.noStartRect = eng::Rect(0, 1304, 750, 30);  // the top 30 points
    struct Case {
        Vec2 from;
        bool drags;
    };
    for (const Case& c : {Case{{300, 1320}, false}, Case{{300, 1200}, true}}) {
        SCOPED_TRACE(c.from.y);
        mContent->setPosition(-500, -1000);
        make(option);  // fresh, as when an area scene opens
        press(c.from);
        moveBy({0, -10}, 10);
        EXPECT_EQ(at().y != -1000, c.drags);
        lift();
        steps(60);
        EXPECT_EQ(mScroll->getState(), Scroll::STATE_NONE);
    }
}

class PinchTest : public ScrollTest {
protected:
    PinchTest() {
        Scroll::Option option;
        option.isZoom = true;
        make(option);
    }
    // Both fingers in every list, as a desktop Ctrl + wheel pinch arrives.
    void pinchTogether(float halfDistance, int moves, float perMove) {
        std::vector<eng::Touch*> both = {mFingers.down(1, {375 - halfDistance, 667}),
                                         mFingers.down(2, {375 + halfDistance, 667})};
        mScroll->touchesBegan(both);
        for (int i = 0; i < moves; ++i) {
            halfDistance += perMove / 2;
            mFingers.move(1, {375 - halfDistance, 667});
            mFingers.move(2, {375 + halfDistance, 667});
            mScroll->touchesMoved(both);
            mScroll->update();
        }
        mScroll->touchesEnded(both);
    }
};

TEST_F(PinchTest, SpreadingZoomsInUpTo1Point4AndPinchingStopsWhereTheContentStillCoversTheView) {
    pinchTogether(100, 2, 100);  // each move widens the fingers by 100 points: +0.1
    EXPECT_FLOAT_EQ(mContent->getScale(), 1.2f);
    pinchTogether(100, 20, 100);
    EXPECT_FLOAT_EQ(mContent->getScale(), 1.4f);
    pinchTogether(500, 48, -20);
    EXPECT_FLOAT_EQ(mContent->getScale(), 1334.0f / 3000.0f) << "the height decides: 1334 / 3000";

    const Scroll::ScrollInfo& x = mScroll->getInfoX();
    const Scroll::ScrollInfo& y = mScroll->getInfoY();
    EXPECT_GE(at().x, x.getMin());
    EXPECT_LE(at().x, x.getMax());
    EXPECT_GE(at().y, y.getMin());
    EXPECT_LE(at().y, y.getMax());
}

TEST_F(PinchTest, PointBetweenTheFingersStaysUnderThemWhenEachFingerMovesInItsOwnEvent) {
    // A phone reports each finger in its own event; the zoom centre is still the midpoint of both.
    mScroll->touchBegan(mFingers.down(1, {300, 600}));
    mScroll->touchBegan(mFingers.down(2, {500, 700}));
    const Vec2 middle(400, 650);
    const Vec2 underFingers = mContent->convertToNodeSpace(middle);
    for (int i = 1; i <= 4; ++i) {
        mScroll->touchMoved(mFingers.move(1, Vec2(300, 600) - Vec2(30, 15) * float(i)));
        mScroll->touchMoved(mFingers.move(2, Vec2(500, 700) + Vec2(30, 15) * float(i)));
        mScroll->update();
    }
    EXPECT_GT(mContent->getScale(), 1.2f);
    // Whole-point positions and the centre taken after each new scale let it drift a little (here about
    // 10 and 17 points); a centre taken from one finger alone would be off by about 45 and 70.
    const Vec2 now = mContent->convertToNodeSpace(middle);
    EXPECT_NEAR(now.x, underFingers.x, 25.0f);
    EXPECT_NEAR(now.y, underFingers.y, 25.0f);
}

TEST_F(PinchTest, LiftingBothFingersTogetherLeavesTheScrollerIdleAndTheNextDragSmooth) {
    pinchTogether(100, 5, 40);
    EXPECT_EQ(mScroll->getState(), Scroll::STATE_NONE);
    steps(30);
    const Vec2 rest = at();
    press({300, 600});
    moveBy({0, -10}, 5);  // crossing at 30, then two moves of 10
    EXPECT_EQ(at(), rest + Vec2(0, -20));
}

TEST_F(PinchTest, RemainingFingerAfterAPinchCarriesOnWithoutAJump) {
    mScroll->touchBegan(mFingers.down(1, {300, 600}));
    mScroll->touchBegan(mFingers.down(2, {500, 600}));
    mScroll->touchMoved(mFingers.move(2, {600, 600}));
    mScroll->touchEnded(mFingers.get(2));
    const Vec2 rest = at();
    // Its first move re-bases the tracking there and does not move the content; after that the finger,
    // already well away from where it went down, drags by its own movement only.
    mScroll->touchMoved(mFingers.move(1, {200, 600}));
    EXPECT_EQ(at(), rest);
    EXPECT_EQ(mScroll->getState(), Scroll::STATE_TOUCHED);
    for (int i = 1; i <= 5; ++i) mScroll->touchMoved(mFingers.move(1, {200.0f - 10 * float(i), 600}));
    EXPECT_EQ(at(), rest + Vec2(-40, 0));
    mScroll->touchEnded(mFingers.get(1));
}

TEST_F(ScrollTest, ScaleKeepsTheContentCoveringTheViewThenCapsAt1Point4) {
    struct Case {
        eng::Size content;
        float requested;
        float expected;
    };
    const Case cases[] = {
        {{2000, 3000}, 0.8f, 0.8f},  {{1000, 1500}, 0.8f, 1334.0f / 1500.0f}, {{2000, 3000}, 2.0f, 1.4f},
        {{600, 1000}, 1.0f, 1.334f},  // the width asks for 1.25, then the height for 1.334
        {{400, 2000}, 1.0f, 1.4f},    // covering would need 1.875: the cap wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.content.width << " x " << c.content.height);
        make({}, c.content).changeScale(c.requested);
        EXPECT_FLOAT_EQ(mContent->getScale(), c.expected);
    }
}

TEST_F(ScrollTest, BoundsFollowTheScale) {
    make().changeScale(0.8f);
    EXPECT_EQ(mScroll->getInfoX().getMin(), -850);  // 750 - 2000 x 0.8
    EXPECT_EQ(mScroll->getInfoY().getMin(), -1066);
    EXPECT_EQ(mScroll->getInfoX().getMax(), 0);

    mContent->setPosition(100, -5000);
    mScroll->adjustPosition();
    EXPECT_EQ(at(), Vec2(0, -1066));

    struct Case {
        Vec2 point;
        bool onContent;
    };
    const Case cases[] = {{{0, 0}, true},      {{2000, 3000}, true}, {{1000, 1500}, true},
                          {{2001, 10}, false}, {{10, 3001}, false},  {{-1, 10}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(mScroll->isEnablePosition(c.point), c.onContent) << c.point.x << ", " << c.point.y;
}

TEST_F(ScrollTest, ContentAsLargeAsTheViewAnchoredAtItsFarCornerHasNoRoomToMove) {
    mContent->setAnchorPoint({1, 1});
    make({}, kView).changeScale(1.2f);
    EXPECT_EQ(mScroll->getInfoX().getMin(), 0);
    EXPECT_EQ(mScroll->getInfoY().getMin(), 0);
}

}  // namespace
