// The scroll layer in a running scene: its clipped window, moving the content to the top, dragging from
// inside, touches from outside left to others, fixed steps whatever the frame length, and cancelled
// touches.
#include <gtest/gtest.h>

#include <functional>

#include "engine/headless/Harness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "ui/ScrollLayer.h"

using eng::Vec2;

namespace {

// The window spans x 75 to 675 and y 200 to 1000. The list is as wide as the window and 1200
// points taller, so its y runs from -1200, with its top in view, to 0, with its bottom in view.
const Vec2 kWindowAt(75, 200);
const eng::Size kWindow(600, 800);
const eng::Size kList(600, 2000);

// Runs a fresh scene for each test. mContent and mRow point into the layer added last: a second
// addLayer call redirects them, and contentY() with them.
class ScrollLayerTest : public ::testing::Test {
protected:
    ScrollLayerTest() {
        mScene = eng::Scene::create();
        mHarness.runScene(mScene);
    }

    ScrollLayer* addLayer(ScrollLayer::Option option = {}) {
        mContent = eng::Node::create();
        mRow = eng::LayerColor::create(eng::Color4B(40, 120, 200, 255), kList.width, kList.height);
        mContent->addChild(mRow);
        ScrollLayer* layer = ScrollLayer::create(kWindow, mContent, kList, option);
        layer->setPosition(kWindowAt);
        mScene->addChild(layer);
        return layer;
    }
    // A finger drags from `from` by `delta` per frame for `moves` frames and lifts.
    void fling(Vec2 from, Vec2 delta, int moves, int id = 0) {
        mHarness.touchBegan(id, from);
        for (int i = 1; i <= moves; ++i) {
            // Each position is worked out from the start, and the lift repeats the last one, so
            // letting go adds no movement of its own.
            mHarness.touchMoved(id, from + delta * float(i));
            mHarness.step();
        }
        // No frame follows the lift, so a test can read the position before any coasting.
        mHarness.touchEnded(id, from + delta * float(moves));
    }
    float contentY() const { return mContent->getPositionY(); }

    eng::Harness mHarness;
    eng::Scene* mScene = nullptr;
    eng::Node* mContent = nullptr;
    eng::Node* mRow = nullptr;
};

TEST_F(ScrollLayerTest, ContentIsDrawnOnlyInsideTheWindowAndStartsAtTheTopAfterMoveToTop) {
    ScrollLayer* layer = addLayer();
    layer->moveToTop();
    EXPECT_EQ(mContent->getPosition(), Vec2(0, 800 - 2000));
    mHarness.step();
    const auto commands = mHarness.commandsOf(mRow);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_TRUE(commands[0]->hasClip);
    EXPECT_EQ(commands[0]->clip, eng::Rect(kWindowAt, kWindow));
    // The window's y of 200, the content's -1200 and the row's height of 2000 add up to 1000.
    EXPECT_FLOAT_EQ(commands[0]->quad[3].position.y, 1000) << "the list's top edge at the window's top";
}

TEST_F(ScrollLayerTest, DebugColourFillsTheWindowBehindTheContent) {
    ScrollLayer::Option option;
    option.isDebugColor = true;
    ScrollLayer* layer = addLayer(option);
    auto* fill = dynamic_cast<eng::LayerColor*>(layer->getChildren().front());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getContentSize(), kWindow);
    EXPECT_EQ(fill->getColor(), eng::Color3B::RED);
    EXPECT_EQ(fill->getOpacity(), 60);
    EXPECT_EQ(addLayer()->getChildrenCount(), 1u) << "without it only the clipping node";
}

TEST_F(ScrollLayerTest, DragInsideTheWindowScrollsTheContentWithinItsBounds) {
    ScrollLayer::Option option;
    option.isBounceY = true;
    ScrollLayer* layer = addLayer(option);
    layer->moveToTop();
    fling({300, 500}, {0, 10}, 30);  // upwards: the list moves up to show its lower rows
    EXPECT_EQ(layer->getScroll()->getState(), Scroll::STATE_MOVING);
    // The first three moves go into crossing the 24-point threshold; the other 27 move the list by
    // 270, to -930.
    EXPECT_GT(contentY(), -1200 + 250);
    ASSERT_TRUE(
        mHarness.stepUntil([&] { return layer->getScroll()->getState() == Scroll::STATE_NONE; }, 200));
    // The drag alone ends at exactly -930, so being past it shows that the list coasted after the
    // lift.
    EXPECT_GT(contentY(), -1200 + 270);
    EXPECT_LE(contentY(), 0);

    // Far past the bottom of the list: rubber band, then back to the bound.
    fling({300, 300}, {0, 40}, 20);
    ASSERT_TRUE(
        mHarness.stepUntil([&] { return layer->getScroll()->getState() == Scroll::STATE_NONE; }, 200));
    EXPECT_EQ(contentY(), 0);
}

TEST_F(ScrollLayerTest, TouchBeginningOutsideTheWindowIsLeftToOtherListeners) {
    int othersBegan = 0, othersMoved = 0;
    auto* behind = eng::Node::create();
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](eng::Touch*) {
        ++othersBegan;
        return true;
    };
    listener->onTouchMoved = [&](eng::Touch*) { ++othersMoved; };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               behind);
    // Added before the layer, so the layer lies in front and is offered the touch first. The
    // listener hears of it only because the layer declines.
    mScene->addChild(behind);
    ScrollLayer* layer = addLayer();
    layer->moveToTop();

    fling({300, 100}, {0, 20}, 20);  // starts below the window and crosses it
    EXPECT_EQ(contentY(), -1200);
    EXPECT_EQ(layer->getScroll()->getState(), Scroll::STATE_NONE);
    EXPECT_EQ(othersBegan, 1);
    // The finger reaches the window's lower edge on its fifth move, yet all 20 moves go to the
    // listener: where a touch begins settles who gets it.
    EXPECT_EQ(othersMoved, 20);
}

TEST_F(ScrollLayerTest, WindowEdgesCountAsInside) {
    ScrollLayer* layer = addLayer();
    struct Case {
        Vec2 at;
        bool inside;
    };
    const Case cases[] = {{{75, 200}, true},  {{675, 1000}, true}, {{375, 600}, true},
                          {{74, 600}, false}, {{676, 600}, false}, {{375, 1001}, false}};
    for (const Case& c : cases) {
        eng::Touch touch(0, c.at);
        EXPECT_EQ(layer->isTouchInLayer(&touch), c.inside) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(ScrollLayerTest, ScrollerAdvancesInFixedStepsWhateverTheFrameLength) {
    auto coastFor = [&](const std::function<void()>& frame, int frames) {
        ScrollLayer* layer = addLayer();
        layer->moveToTop();
        fling({300, 500}, {0, 12}, 5);
        for (int i = 0; i < frames; ++i) frame();
        const float y = contentY();
        // Takes this layer away so that the next run's touches meet only the new one.
        layer->removeFromParent();
        return y;
    };
    // Each run coasts for a third of a second, 20 steps. A coast takes 45, so the list is still
    // moving and a step too many or too few would show in y.
    const float at60 = coastFor([&] { mHarness.step(); }, 20);
    const float at30 = coastFor([&] { mHarness.stepDt(1.0f / 30); }, 10);
    EXPECT_EQ(at30, at60) << "a frame of 1/30 s runs two steps";
    const float at120 = coastFor([&] { mHarness.stepDt(1.0f / 120); }, 40);
    EXPECT_EQ(at120, at60) << "a short frame runs none and carries its time over";
    // The drag alone leaves the list at -1176: two moves of 12 after the threshold. Without this
    // check, three runs that never coasted would also compare equal.
    EXPECT_GT(at60, -1200 + 24);
}

TEST_F(ScrollLayerTest, CancelledTouchIsLetGoSoTheNextFingerDrags) {
    ScrollLayer* layer = addLayer();
    layer->moveToTop();
    mHarness.touchBegan(0, {300, 500});
    mHarness.touchMoved(0, {300, 560});
    mHarness.touchCancelled(0, {300, 560});
    // 70 frames outlast the 45 steps of a coast, so the position read next is one of rest.
    mHarness.step(70);
    const float rest = contentY();

    fling({300, 500}, {0, 10}, 6, 1);  // another finger id
    // The third move crosses the threshold at 30 points without moving the list, and the remaining
    // three carry it by 10 each.
    EXPECT_EQ(contentY(), rest + 30);
}

}  // namespace
