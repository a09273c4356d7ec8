// Touch nodes: the press and click animation of picture buttons, the 50-unit drag cancel, the shared
// touch lock, disabled and hidden nodes, swallowing, and flick directions.
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/UiFixture.h"
#include "ui/FlickLayer.h"
#include "ui/TouchDataManager.h"
#include "ui/TouchLayer.h"
#include "ui/TouchSprite.h"

using eng::Vec2;

namespace {

// The helpers put touch nodes into the scene and count their clicks in a variable of the test. The
// counter is captured by reference, so it must outlive the last click its node can give. The tests
// drive fingers by id through the harness and compare the counters, the scale and the shared touch
// lock.
class TouchNodeTest : public qptest::UiTest {
protected:
    TouchSprite* addButton(Vec2 position, int& clicks, bool swallow = false) {
        TouchSprite* button = TouchSprite::create("test/button.png", swallow);
        button->setPosition(position);
        button->setClickEvent([&clicks] { ++clicks; });
        mScene->addChild(button);
        return button;
    }
    TouchLayer* addLayer(Vec2 position, eng::Size size, int& clicks) {
        TouchLayer* layer = TouchLayer::create(size);
        layer->setPosition(position);
        layer->setClickEvent([&clicks] { ++clicks; });
        mScene->addChild(layer);
        return layer;
    }
    // Reads the one lock shared by the touch nodes, so it tells that something is held but not
    // what.
    static bool locked() { return TouchDataManager::getInstance()->isTouching(); }
};

TEST_F(TouchNodeTest, PictureButtonShrinksWhilePressedAndClicksAQuarterSecondAfterTheRelease) {
    int clicks = 0;
    TouchSprite* button = addButton({300, 300}, clicks);
    // Starting from 2 tells a fixed offset from a factor: pressed is 2 - 0.15 = 1.85, while a
    // factor of 0.85 would give 1.7. At scale 1 both would give 0.85.
    button->setScale(2.0f);

    mHarness->touchBegan(0, {300, 300});
    EXPECT_TRUE(button->isTouched());
    EXPECT_TRUE(locked());
    mHarness->step(6);
    EXPECT_FLOAT_EQ(button->getScale(), 1.85f);

    mHarness->touchEnded(0, {300, 300});
    // The lock is already free here although the click is still to come; from now until the click
    // it is the click mask that holds off other touches.
    EXPECT_FALSE(locked());
    EXPECT_EQ(buttonSoundCount(), 1) << "the sound plays right at the release";
    EXPECT_TRUE(button->isClickAnimating());
    // The scale peaks at 2 + 0.15 after 9 frames. With 5 more, 14 have passed and there is still
    // no click; the 15th brings both the click and the original scale.
    mHarness->step(9);
    EXPECT_FLOAT_EQ(button->getScale(), 2.15f);
    mHarness->step(5);
    EXPECT_EQ(clicks, 0);
    mHarness->step(1);
    EXPECT_EQ(clicks, 1) << "15 frames = 0.25 s after the release";
    EXPECT_FLOAT_EQ(button->getScale(), 2.0f);
    EXPECT_FALSE(button->isClickAnimating());
}

TEST_F(TouchNodeTest, NothingCanBeTouchedWhileAClickAnimates) {
    int clicksA = 0, clicksB = 0;
    addButton({200, 300}, clicksA);
    addButton({500, 300}, clicksB);
    mHarness->tap({200, 300});
    // Two frames are well inside the 15 of the click animation, so the next tap falls while the
    // first is still pending.
    mHarness->step(2);
    mHarness->tap({500, 300});
    mHarness->step(20);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0) << "the click mask swallowed the second tap";
    // The same spot works once the animation is over, so the earlier miss was not a matter of
    // position.
    tapAndSettle({500, 300});
    EXPECT_EQ(clicksB, 1);
}

TEST_F(TouchNodeTest, DragOfFiftyUnitsOnEitherAxisCancelsTheClick) {
    struct Case {
        Vec2 offset;
        int clicks;
    };
    // The limit applies to each axis on its own: 49,49 is about 69 units away in a straight line
    // and still clicks, while 50,0 cancels. Exactly 50 already counts, in both directions.
    const Case cases[] = {{{49, 0}, 1}, {{0, -49}, 1}, {{49, 49}, 1},
                          {{50, 0}, 0}, {{0, -50}, 0}, {{-50, 10}, 0}};
    for (const Case& c : cases) {
        int clicks = 0;
        TouchSprite* button = addButton({300, 600}, clicks);
        mHarness->touchBegan(0, {300, 600});
        mHarness->step(3);
        mHarness->touchMoved(0, Vec2(300, 600) + c.offset);
        // Checked before the finger lifts, so it is the move that cancels and not the release.
        if (c.clicks == 0) {
            EXPECT_FALSE(locked()) << "the cancel frees the lock at once";
            EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << "and restores the scale";
        }
        mHarness->touchEnded(0, Vec2(300, 600) + c.offset);  // outside the picture: still a click
        // One frame more than the 15 a picture button needs, so a missing click is a real cancel
        // and not a late one.
        mHarness->step(16);
        EXPECT_EQ(clicks, c.clicks) << "offset " << c.offset.x << "," << c.offset.y;
        EXPECT_FALSE(locked());
        // The next case puts its button on the same spot, and this button's click event refers to
        // a counter that ends with this round.
        button->removeFromParent();
    }
}

TEST_F(TouchNodeTest, ASecondFingerIsIgnoredWhileAnotherTargetHoldsTheLock) {
    int clicksA = 0, clicksB = 0;
    addButton({200, 300}, clicksA);
    TouchLayer* layerB = addLayer({500, 300}, {100, 100}, clicksB);
    mHarness->touchBegan(0, {200, 300});
    // The second finger both begins and ends while the first is down. Its touch is refused at the
    // start, so freeing the lock later does not bring the click back.
    mHarness->touchBegan(1, {500, 300});
    mHarness->touchEnded(1, {500, 300});
    EXPECT_FALSE(layerB->isTouched());
    EXPECT_EQ(clicksB, 0);
    mHarness->touchEnded(0, {200, 300});
    mHarness->step(16);
    EXPECT_EQ(clicksA, 1);
    mHarness->tap({500, 300});
    EXPECT_EQ(clicksB, 1) << "a touch layer clicks at the release";

    // Any holder of the lock counts, such as a character on the map.
    TouchDataManager::getInstance()->setTouching(true);
    mHarness->tap({500, 300});
    EXPECT_EQ(clicksB, 1);
}

TEST_F(TouchNodeTest, DisabledButtonShowsItsDisabledPictureIgnoresPressesAndStillShieldsWhenSwallowing) {
    for (bool swallow : {true, false}) {
        int below = 0, clicks = 0;
        // Added before the button and larger than it, so it lies underneath and shows whether a
        // tap gets through.
        TouchLayer* under = addLayer({300, 300}, {400, 400}, below);
        // Built directly because the addButton helper passes a single picture, and this case needs
        // a separate disabled one.
        auto* button = eng::createAutoreleased<TouchSprite>(std::string("test/button.png"),
                                                            std::string("test/button_off.png"), swallow);
        button->setPosition(300, 300);
        button->setClickEvent([&clicks] { ++clicks; });
        mScene->addChild(button);
        button->setEnable(false);
        EXPECT_FALSE(button->getSprite()->isVisible());
        EXPECT_TRUE(button->getDisableSprite()->isVisible());
        EXPECT_NE(button->getDisableSprite()->getFrameName().find("button_off.png"), std::string::npos);

        mHarness->tap({300, 300});
        mHarness->step(16);
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(locked());
        // Being disabled stops the click but not the shielding: a swallowing button keeps the tap
        // from the layer below, the other kind lets it through.
        EXPECT_EQ(below, swallow ? 0 : 1) << (swallow ? "swallowing" : "not swallowing");

        button->setEnable(true);
        tapAndSettle({300, 300});
        EXPECT_EQ(clicks, 1);
        button->removeFromParent();
        under->removeFromParent();
    }
}

TEST_F(TouchNodeTest, NodeInsideAHiddenParentIgnoresTouches) {
    int clicks = 0;
    eng::Node* parent = eng::Node::create();
    mScene->addChild(parent);
    TouchLayer* layer = TouchLayer::create({100, 100});
    layer->setPosition(300, 300);
    layer->setClickEvent([&clicks] { ++clicks; });
    parent->addChild(layer);
    // The layer's own visibility is left alone, so the refusal has to come from looking at its
    // parent. The second tap at the same point proves that the position was right.
    parent->setVisible(false);
    mHarness->tap({300, 300});
    EXPECT_EQ(clicks, 0);
    parent->setVisible(true);
    mHarness->tap({300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(TouchNodeTest, TouchLayerHitRectangleFollowsItsAnchorAndClicksWithoutScaleOrWithoutSound) {
    int clicks = 0;
    // With its anchor at 0,0 the layer covers x from 100 to 300 and y from 100 to 200. The first
    // tap is one unit too far left, the second one unit too high, and 299,199 is just inside the
    // far corner.
    TouchLayer* layer = TouchLayer::create({200, 100}, {0, 0}, false);
    layer->setPosition(100, 100);
    layer->setClickEvent([&clicks] { ++clicks; });
    mScene->addChild(layer);
    mHarness->tap({99, 150});
    mHarness->tap({150, 201});
    EXPECT_EQ(clicks, 0);
    mHarness->tap({299, 199});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(layer->getScale(), 1.0f);
    // The two misses made no sound, or the count would be higher.
    EXPECT_EQ(buttonSoundCount(), 1);

    layer->setClickSound(false);  // the talk's full-screen layer
    mHarness->tap({150, 150});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(buttonSoundCount(), 1);
}

TEST_F(TouchNodeTest, NodeWithAMoveEventNeverCancelsOnADragAndAnAdditionalTestCanRefuse) {
    int clicks = 0, moves = 0;
    TouchLayer* layer = addLayer({300, 300}, {200, 200}, clicks);
    layer->setMoveEvent([&moves](eng::Touch*) { ++moves; });
    // The drag is 400 units in 4 moves of 100, far beyond the 50 that would cancel a node without
    // a move event. It also ends outside the layer, and the release still clicks.
    mHarness->drag({300, 300}, {300, 700}, 4);
    EXPECT_EQ(moves, 4);
    EXPECT_EQ(clicks, 1);

    // An extra condition on top of the hit rectangle: x = 250 is refused and 350 accepted.
    layer->setAdditionalTouchTest([](eng::Touch* touch) { return touch->getLocation().x > 300; });
    mHarness->tap({250, 300});
    EXPECT_EQ(clicks, 1);
    mHarness->tap({350, 300});
    EXPECT_EQ(clicks, 2);
}

TEST_F(TouchNodeTest, TheLockIsFreedWhenTheTouchIsTakenAwayOrTheNodeGoes) {
    int clicks = 0;
    TouchSprite* button = addButton({300, 300}, clicks);

    // A scene change cancels the touches in progress.
    mHarness->touchBegan(0, {300, 300});
    // The finger is not lifted afterwards, so the cancel alone has to free the lock. The 20 frames
    // that follow would be enough for a pending click to show.
    eng::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    EXPECT_FALSE(locked());
    mHarness->step(20);
    EXPECT_EQ(clicks, 0);

    // Disabled while held: the release gives no click and frees the lock.
    mHarness->touchBegan(0, {300, 300});
    button->setEnable(false);
    mHarness->touchEnded(0, {300, 300});
    mHarness->step(20);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(locked());
    button->setEnable(true);

    // Removed while held.
    mHarness->touchBegan(0, {300, 300});
    button->removeFromParent();
    // The lock must go free at the removal and not at the release, because the node that would
    // handle the release is no longer in the scene.
    EXPECT_FALSE(locked());
    mHarness->touchEnded(0, {300, 300});

    // Removed during its click animation: the click mask goes with it.
    TouchSprite* other = addButton({300, 300}, clicks);
    int below = 0;
    addLayer({600, 600}, {100, 100}, below);
    mHarness->tap({300, 300});
    other->removeFromParent();
    // No frames pass after the removal, and the layer lies away from the button, so a leftover
    // click mask is what could stop this tap. The removed button's own click must not come either.
    mHarness->tap({600, 600});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(TouchNodeTest, FlickGivesOneDirectionPerTouchVerticalFirstAndNoClick) {
    struct Case {
        Vec2 to;
        int direction;  // -1: none
    };
    // The vertical axis is tested first, so 80,60 is an upward flick although it moved further
    // sideways. With -70,49 the vertical part falls short of 50 and the horizontal one decides.
    const Case cases[] = {
        {{0, 50}, FlickLayer::FLICK_UP},     {{0, -50}, FlickLayer::FLICK_DOWN},
        {{50, 0}, FlickLayer::FLICK_RIGHT},  {{-50, 0}, FlickLayer::FLICK_LEFT},
        {{80, 60}, FlickLayer::FLICK_UP},    {{-80, -55}, FlickLayer::FLICK_DOWN},
        {{-70, 49}, FlickLayer::FLICK_LEFT}, {{49, -49}, -1},
    };
    FlickLayer* layer = FlickLayer::create({600, 600}, {0.5f, 0.5f}, false);
    layer->setPosition(375, 667);
    std::vector<int> flicks;
    int clicks = 0;
    layer->addFlickEvent([&flicks](FlickLayer::eFLICK_DIRECTION d) { flicks.push_back(d); });
    layer->setClickEvent([&clicks] { ++clicks; });
    mScene->addChild(layer);
    for (const Case& c : cases) {
        flicks.clear();
        clicks = 0;
        mHarness->touchBegan(0, {375, 667});
        mHarness->touchMoved(0, Vec2(375, 667) + c.to);
        if (c.direction < 0) {
            mHarness->touchEnded(0, Vec2(375, 667) + c.to);
            EXPECT_TRUE(flicks.empty());
            EXPECT_EQ(clicks, 1) << "not far enough: an ordinary tap";
        } else {
            // Doubling can bring the other axis over the limit: -70,49 becomes -140,98, which
            // would now count as up. The exact comparison below proves that the touch keeps its
            // first direction.
            mHarness->touchMoved(0, Vec2(375, 667) + c.to * 2);  // further moves give nothing
            mHarness->touchEnded(0, Vec2(375, 667) + c.to * 2);
            EXPECT_EQ(flicks, std::vector<int>{c.direction}) << c.to.x << "," << c.to.y;
            // A recognised flick uses the touch up, so the release gives no click.
            EXPECT_EQ(clicks, 0);
        }
        EXPECT_FALSE(locked());
    }
}

}  // namespace
