// Touch delivery: priority by draw order, claiming, swallowing, all-at-once listeners, inactive nodes.
#include <gtest/gtest.h>

#include "engine/headless/Harness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// Collects the callbacks that run as strings, so a test can compare the whole sequence of a touch
// at once. The tests attach listeners to nodes of a running scene, send touches through the
// harness or straight to the dispatcher, and then read the log. Listeners write to it by
// reference, so entries from different nodes land in one list in the order they were called.
struct Recorder {
    std::vector<std::string> log;
};

// Adds a one-by-one listener to `node` that logs "<name>:<phase>" and claims when `claim` is true.
EventListenerTouchOneByOne* listen(Node* node, const std::string& name, Recorder& r, bool claim, bool swallow) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // The name and claim flag are copied because the callbacks run after this function has
    // returned; only the log is shared.
    l->onTouchBegan = [&r, name, claim](Touch*) {
        r.log.push_back(name + ":began");
        // The result decides the rest of the touch: a listener that returns false here gets no
        // moved or ended call for it.
        return claim;
    };
    l->onTouchMoved = [&r, name](Touch*) { r.log.push_back(name + ":moved"); };
    l->onTouchEnded = [&r, name](Touch*) { r.log.push_back(name + ":ended"); };
    l->onTouchCancelled = [&r, name](Touch*) { r.log.push_back(name + ":cancelled"); };
    // Ties the listener's priority to where its node is drawn, not to when it was registered.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    // Returned so that a test can replace one of the callbacks afterwards.
    return l;
}

// Sets up two overlapping siblings in a running scene, with front at z-order 2 above back at 1, so
// front is asked first.
class TouchDispatchTest : public ::testing::Test {
protected:
    Harness harness;
    Scene* scene = nullptr;
    Node* back = nullptr;   // drawn first
    Node* front = nullptr;  // drawn last
    Recorder r;

    void SetUp() override {
        scene = Scene::create();
        front = Node::create();
        back = Node::create();
        scene->addChild(front, 2);
        scene->addChild(back, 1);  // added later but below: z-order decides, not insertion
        harness.runScene(scene);
    }
};

}  // namespace

TEST_F(TouchDispatchTest, NodesDrawnLaterGetTouchesFirst) {
    // The back listener is registered first, so registration order can't account for front leading
    // the log. Neither claims the touch, and both still see it begin.
    listen(back, "back", r, false, false);
    listen(front, "front", r, false, false);
    harness.touchBegan(0, {10, 10});
    EXPECT_EQ(r.log, (std::vector<std::string>{"front:began", "back:began"}));
}

TEST_F(TouchDispatchTest, EqualZOrderFollowsInsertionAndNegativeZDrawsBeforeParent) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* under = Node::create();
    front->addChild(a, 0);
    front->addChild(b, 0);
    // A negative z-order puts this child before its own parent, giving the draw order under,
    // front, a, b. Touches go through it in reverse.
    front->addChild(under, -1);
    listen(a, "a", r, false, false);
    listen(b, "b", r, false, false);
    listen(under, "under", r, false, false);
    listen(front, "front", r, false, false);
    harness.touchBegan(0, {10, 10});
    EXPECT_EQ(r.log, (std::vector<std::string>{"b:began", "a:began", "front:began", "under:began"}));
}

TEST_F(TouchDispatchTest, ClaimingWithoutSwallowLetsOthersSeeTheTouch) {
    // Both listeners claim the same touch. Each harness call delivers one phase to both of them,
    // so the log alternates by phase and doesn't finish one listener first.
    listen(front, "front", r, true, false);
    listen(back, "back", r, true, false);
    harness.touchBegan(0, {1, 1});
    harness.touchMoved(0, {2, 2});
    harness.touchEnded(0, {2, 2});
    EXPECT_EQ(r.log, (std::vector<std::string>{"front:began", "back:began", "front:moved", "back:moved",
                                              "front:ended", "back:ended"}));
}

TEST_F(TouchDispatchTest, SwallowingClaimHidesTheTouchFromListenersBelow) {
    listen(front, "front", r, true, true);
    listen(back, "back", r, true, false);
    auto* all = EventListenerTouchAllAtOnce::create();
    int allCalls = 0;
    all->onTouchesBegan = [&](const std::vector<Touch*>&) { ++allCalls; };
    // Attached to the lower node as well, to show that a swallowed touch is also kept from
    // listeners of the all-at-once kind.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, back);
    harness.touchBegan(0, {1, 1});
    harness.touchEnded(0, {1, 1});
    EXPECT_EQ(r.log, (std::vector<std::string>{"front:began", "front:ended"}));
    EXPECT_EQ(allCalls, 0);
}

TEST_F(TouchDispatchTest, UnclaimedSwallowerDoesNotSwallowAndGetsNoLaterPhases) {
    // The swallow flag counts only together with a claim. As front declines, back still gets the
    // touch and is alone in receiving its later phases.
    listen(front, "front", r, false, true);
    listen(back, "back", r, true, false);
    harness.touchBegan(0, {1, 1});
    harness.touchMoved(0, {5, 5});
    harness.touchEnded(0, {5, 5});
    EXPECT_EQ(r.log, (std::vector<std::string>{"front:began", "back:began", "back:moved", "back:ended"}));
}

TEST_F(TouchDispatchTest, AllAtOnceListenerSeesSeveralIdsWithLocationsInDesignUnits) {
    auto* all = EventListenerTouchAllAtOnce::create();
    std::vector<int> ids;
    Vec2 start, previous, current;
    all->onTouchesBegan = [&](const std::vector<Touch*>& t) {
        for (Touch* touch : t) ids.push_back(touch->getId());
    };
    all->onTouchesMoved = [&](const std::vector<Touch*>& t) {
        // Each move below carries a single touch, so index 0 is id 3. The values are overwritten
        // every time, which leaves those of the last move.
        start = t[0]->getStartLocation();
        previous = t[0]->getPreviousLocation();
        current = t[0]->getLocation();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, back);
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    // Both touches go in one dispatch, so a single callback can receive ids 3 and 7 together.
    dispatcher->dispatchTouches(TouchPhase::Began, {{3, {10, 10}}, {7, {100, 100}}});
    dispatcher->dispatchTouches(TouchPhase::Moved, {{3, {20, 15}}});
    // A second move is needed to tell the start from the previous location: now the start is still
    // (10, 10), the previous is (20, 15) and the current is (30, 40).
    dispatcher->dispatchTouches(TouchPhase::Moved, {{3, {30, 40}}});
    EXPECT_EQ(ids, (std::vector<int>{3, 7}));
    EXPECT_EQ(start, Vec2(10, 10));
    EXPECT_EQ(previous, Vec2(20, 15));
    EXPECT_EQ(current, Vec2(30, 40));
}

TEST_F(TouchDispatchTest, ListenersOfPausedOrDetachedNodesAreInactive) {
    listen(front, "front", r, true, true);
    Node* loose = Node::create();
    // This node is never added to the scene, so its listener must stay silent although it would
    // claim and swallow.
    listen(loose, "loose", r, true, true);
    front->pause();
    harness.touchBegan(0, {1, 1});
    harness.touchEnded(0, {1, 1});
    front->resume();
    // A new touch after resuming; the single entry in the log comes from this one, since the touch
    // sent during the pause left nothing.
    harness.touchBegan(1, {1, 1});
    EXPECT_EQ(r.log, (std::vector<std::string>{"front:began"}));
}

TEST_F(TouchDispatchTest, RemovingTheNodeDuringItsCallbackIsSafe) {
    auto* l = listen(front, "front", r, true, true);
    // Replaces the logging callback with one that also takes the node out of the scene while its
    // touch is still being delivered.
    l->onTouchEnded = [&](Touch*) {
        r.log.push_back("front:ended");
        front->removeFromParent();
    };
    harness.touchBegan(0, {1, 1});
    harness.touchEnded(0, {1, 1});
    // With the node gone, this touch must add nothing to the log.
    harness.touchBegan(1, {1, 1});
    EXPECT_EQ(r.log, (std::vector<std::string>{"front:began", "front:ended"}));
    // Removing the node drops its listener from the dispatcher too, not just from delivery.
    EXPECT_EQ(Director::getInstance()->getEventDispatcher()->getListenerCount(), 0u);
}

TEST_F(TouchDispatchTest, DisablingTheDispatcherCancelsTouchesInProgress) {
    listen(front, "front", r, true, true);
    harness.touchBegan(0, {1, 1});
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    // Disabling ends the claimed touch at once with a cancelled call, so the ended phase sent next
    // reaches nobody.
    dispatcher->setEnabled(false);
    harness.touchEnded(0, {1, 1});
    dispatcher->setEnabled(true);
    EXPECT_EQ(r.log, (std::vector<std::string>{"front:began", "front:cancelled"}));
    // The cancelled touch must not linger as active once the dispatcher is enabled again.
    EXPECT_TRUE(dispatcher->activeTouchIds().empty());
}
