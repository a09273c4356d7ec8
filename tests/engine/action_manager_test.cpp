// The action manager: ownership, order, tags, per-target pause, changes made from inside callbacks,
// and the node API that forwards to the director's manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action_rig.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Error.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {
// Counts live instances so a test can see when a node is really destroyed.
struct Probe : Node {
    // One counter serves the whole program, so a test that uses it sets it back to zero before
    // creating its probe.
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    // The new probe is autoreleased: once the pool is cleared it lives on just as long as
    // something else, such as the action manager or a scene, holds it.
    static Probe* create() { return createAutoreleased<Probe>(); }
};
int Probe::alive = 0;

// Hands back the action it was given, so tagging can sit inside a run or addAction call. The
// static type becomes Action, so a caller that needs the subclass must keep its own pointer.
Action* tagged(Action* action, int tag) {
    action->setTag(tag);
    return action;
}
}  // namespace

// The rig's frames last 1/60 s, so the 0.1 s move ends on frame 6 and the 0.2 s delay on frame 12.
// The target has to outlive the first action and go with the second.
TEST(ActionManager, HoldsActionAndTargetUntilTheActionEnds) {
    ActionRig rig;
    Probe::alive = 0;
    Probe* target = Probe::create();
    auto* move = MoveBy::create(0.1f, Vec2(1, 0));
    // The test's own reference keeps the move readable after the manager lets go of it. That makes
    // the count 2 while it runs and 1 once it has ended.
    move->retain();
    rig.run(move, target);
    rig.run(DelayTime::create(0.2f), target);
    // Drops the references left over from creation, so the counts below show what the manager
    // itself holds.
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(move->getReferenceCount(), 2u);
    rig.frames(6);
    EXPECT_EQ(move->getReferenceCount(), 1u);  // finished and released; the target still has its delay
    EXPECT_EQ(Probe::alive, 1);
    rig.frames(6);
    EXPECT_EQ(Probe::alive, 0);
    move->release();
}

// Actions are grouped by target, not kept in one list. They are added as b1, a1, b2, a2 but run as
// b1, b2, a1, a2, because b was the first target to get an action.
TEST(ActionManager, StepsTargetsInTheOrderTheyGotTheirFirstAction) {
    ActionRig rig;
    RefPtr<Node> a = Node::create(), b = Node::create();
    std::vector<std::string> log;
    // The string is captured by value because the callback runs long after this call has returned;
    // the log is shared by reference.
    auto note = [&](std::string s) { return CallFunc::create([&log, s] { log.push_back(s); }); };
    rig.run(note("b1"), b.get());
    rig.run(note("a1"), a.get());
    rig.run(note("b2"), b.get());
    rig.run(note("a2"), a.get());
    rig.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "b2", "a1", "a2"}));
}

// No frame is stepped here, so the one-second delays cannot end by themselves and every change in
// the counts comes from a removal.
TEST(ActionManager, TagsFindCountAndRemoveActions) {
    ActionRig rig;
    RefPtr<Node> other = Node::create();
    Action* first = rig.run(tagged(DelayTime::create(1), 100));
    Action* second = rig.run(tagged(DelayTime::create(1), 100));
    rig.run(tagged(DelayTime::create(1), 7));
    // The same tag on a second target shows that tag lookups, counts and removals stay within the
    // target they are given.
    rig.run(tagged(DelayTime::create(1), 100), other.get());
    Node* n = rig.node.get();
    EXPECT_EQ(rig.manager.getNumberOfRunningActionsByTag(n, 100), 2u);
    EXPECT_EQ(rig.manager.getNumberOfRunningActionsByTag(n, 7), 1u);
    EXPECT_EQ(rig.manager.getNumberOfRunningActionsByTag(n, 5), 0u);
    EXPECT_EQ(rig.manager.getNumberOfRunningActionsInTarget(n), 3u);
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 4u);
    EXPECT_EQ(rig.manager.getActionByTag(100, n), first);
    EXPECT_EQ(rig.manager.getActionByTag(5, n), nullptr);

    rig.manager.removeActionByTag(100, n);  // the first with the tag only
    EXPECT_EQ(rig.manager.getActionByTag(100, n), second);
    EXPECT_EQ(rig.manager.getNumberOfRunningActionsByTag(n, 100), 1u);
    rig.manager.removeAllActionsByTag(100, n);
    EXPECT_EQ(rig.manager.getNumberOfRunningActionsByTag(n, 100), 0u);
    EXPECT_EQ(rig.manager.getNumberOfRunningActionsByTag(other.get(), 100), 1u);
    rig.manager.removeAllActionsFromTarget(n);
    EXPECT_EQ(rig.manager.getNumberOfRunningActionsInTarget(n), 0u);
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 1u);
    rig.manager.removeAllActions();
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 0u);
    // Unknown targets and actions are no-ops.
    rig.manager.removeAction(first);
    rig.manager.removeActionByTag(100, other.get());
    EXPECT_EQ(rig.manager.getNumberOfRunningActionsInTarget(other.get()), 0u);
}

// Both moves cover 30 units in 30 frames, one unit a frame, so a position reads directly as the
// number of frames the action has received.
TEST(ActionManager, PausedTargetsKeepTheirTime) {
    ActionRig rig;
    RefPtr<Node> other = Node::create();
    rig.run(MoveBy::create(0.5f, Vec2(30, 0)));
    rig.run(MoveBy::create(0.5f, Vec2(30, 0)), other.get());
    rig.frames(10);
    rig.manager.pauseTarget(rig.node.get());
    rig.frames(10);
    EXPECT_FLOAT_EQ(rig.node->getPositionX(), 10);
    EXPECT_FLOAT_EQ(other->getPositionX(), 20);
    rig.manager.resumeTarget(rig.node.get());
    // The paused node had used 10 of its 30 frames. Nineteen more bring it to 29, and the
    // twentieth lands on the end value, which is compared exactly.
    rig.frames(19);
    EXPECT_LT(rig.node->getPositionX(), 30);
    rig.frames(1);
    EXPECT_EQ(rig.node->getPositionX(), 30);

    // A target first seen paused stays paused until resumed.
    RefPtr<Node> late = Node::create();
    // The last argument adds the target in the paused state. After resuming, 3 of the move's 6
    // frames give 3 of its 6 units; the frames spent paused are not made up.
    rig.manager.addAction(MoveBy::create(0.1f, Vec2(6, 0)), late.get(), true);
    rig.frames(3);
    EXPECT_EQ(late->getPositionX(), 0);
    rig.manager.resumeTarget(late.get());
    rig.frames(3);
    EXPECT_FLOAT_EQ(late->getPositionX(), 3);
}

TEST(ActionManager, CallbacksMayStopTheirOwnAction) {
    ActionRig rig;
    int after = 0;
    // Declared before the sequence is built so that the callback can capture it by reference; it
    // is assigned by the time the first frame runs the callback.
    Sequence* seq = nullptr;
    seq = rig.run(Sequence::create(MoveBy::create(0.05f, Vec2(3, 0)),
                                   CallFunc::create([&] { rig.manager.removeAction(seq); }),
                                   CallFunc::create([&] { ++after; }), MoveBy::create(0.05f, Vec2(3, 0))));
    AutoreleasePool::getInstance().clear();  // the manager holds the only reference now
    // The first move takes 3 frames and the whole sequence would need about 6, so ten frames leave
    // time for the later callback and move to show up if removal did not stop them.
    rig.frames(10);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(rig.node->getPosition(), Vec2(3, 0));
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 0u);
}

TEST(ActionManager, CallbacksMayRemoveOtherActionsAndWholeTargets) {
    ActionRig rig;
    RefPtr<Node> later = Node::create();
    int laterSteps = 0, siblingSteps = 0;
    // This node gets its first action before the other target does, so its callback runs while the
    // sibling and the other target are still waiting for their step in the same frame.
    rig.run(CallFunc::create([&] {
        rig.manager.removeAllActionsFromTarget(later.get());     // not yet stepped this frame
        rig.manager.removeAllActionsFromTarget(rig.node.get());  // this call and its sibling
    }));
    rig.run(CallFunc::create([&] { ++siblingSteps; }));
    rig.run(CallFunc::create([&] { ++laterSteps; }), later.get());
    // The second frame would reveal an action that had merely been skipped in the first instead of
    // removed.
    rig.frames(2);
    EXPECT_EQ(siblingSteps, 0);
    EXPECT_EQ(laterSteps, 0);
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 0u);

    // Removing everything from a callback.
    rig.run(RepeatForever::create(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create([&] { rig.manager.removeAllActions(); }))));
    // Moves one unit a frame. The looping target was added first and is stepped first, so its
    // callback on frame 6 leaves this move with five steps.
    rig.run(MoveBy::create(1, Vec2(60, 0)), later.get());
    rig.frames(10);
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(later->getPositionX(), 5);  // removed in frame 6 before its step
}

// Actions added from a callback must not get a step in the frame that adds them, whether their
// target is already being stepped or is new to the manager.
TEST(ActionManager, ActionsAddedDuringAFrameStartOnTheNext) {
    ActionRig rig;
    RefPtr<Node> other = Node::create();
    rig.run(CallFunc::create([&] {
        rig.run(MoveBy::create(0.5f, Vec2(30, 0)));               // same target
        rig.run(MoveBy::create(0.5f, Vec2(30, 0)), other.get());  // a new target
    }));
    rig.frames(1);
    EXPECT_EQ(rig.node->getPositionX(), 0);
    EXPECT_EQ(other->getPositionX(), 0);
    // The callback itself has finished and is gone, which leaves the two moves it added.
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 2u);
    // One of 30 frames gives one of 30 units, so the frame in which the moves were added cost them
    // nothing.
    rig.frames(1);
    EXPECT_FLOAT_EQ(rig.node->getPositionX(), 1);
    EXPECT_FLOAT_EQ(other->getPositionX(), 1);
}

// The same sequence object moves from one target to another in the middle of its own step. The
// first node keeps the 3 units it had gained, and the sequence starts from the beginning on the
// other node, ending at (3, 3).
TEST(ActionManager, AStoppedActionMayBeRunAgainFromItsOwnCallback) {
    ActionRig rig;
    RefPtr<Node> other = Node::create();
    int calls = 0;
    Sequence* seq = nullptr;
    seq = rig.run(Sequence::create(MoveBy::create(0.05f, Vec2(3, 0)), CallFunc::create([&] {
                                       // The sequence reaches this callback again on its second
                                       // target. Without the guard it would remove and add itself
                                       // again each time round and never get to the last move.
                                       if (++calls > 1) return;
                                       rig.manager.removeAction(seq);
                                       rig.manager.addAction(seq, other.get(), false);
                                   }),
                                   MoveBy::create(0.05f, Vec2(0, 3))));
    rig.frames(20);
    EXPECT_EQ(rig.node->getPosition(), Vec2(3, 0));
    EXPECT_EQ(other->getPosition(), Vec2(3, 3));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 0u);
}

TEST(ActionManager, RunningAnActionTwiceIsAnError) {
    ActionRig rig;
    auto* move = rig.run(MoveBy::create(1, Vec2(1, 0)));
    // An action that is still running is refused even for the same target, and the failed call
    // leaves the running one in place, as the count of 1 shows.
    EXPECT_THROW(rig.manager.addAction(move, rig.node.get(), false), EngineError);
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 1u);
    // Once it has ended it can run again.
    rig.frames(60);
    // The move is relative, so a second full run adds another unit to the first and the node ends
    // at 2.
    rig.run(move);
    rig.frames(60);
    EXPECT_EQ(rig.node->getPositionX(), 2);
}

// The exception passes out through the frame call. The manager must not stay in a state where it
// believes a step is under way, or later removals would be put off.
TEST(ActionManager, ACallbackThatThrowsLeavesTheManagerUsable) {
    ActionRig rig;
    Probe::alive = 0;
    Probe* target = Probe::create();
    rig.run(CallFunc::create([] { throw EngineError("from a callback"); }));
    rig.run(DelayTime::create(1), target);
    // From here the manager alone keeps the probe alive, so the raw pointer is good until its
    // actions are removed.
    AutoreleasePool::getInstance().clear();
    EXPECT_THROW(rig.frames(1), EngineError);
    rig.manager.removeAllActionsFromTarget(target);  // released at once, not left for a sweep
    EXPECT_EQ(Probe::alive, 0);
    rig.frames(1);  // the call that threw has had its step and is dropped
    EXPECT_EQ(rig.manager.getNumberOfRunningActions(), 0u);
}

// ---- through the node and the director

TEST(NodeActions, RunOnAScenePollByTagAndStepForward) {
    Harness harness;
    Scene* scene = Scene::create();
    Node* hero = Node::create();
    hero->setPosition(200, 450);
    scene->addChild(hero);
    harness.runScene(scene);

    // 0.3 s is 18 frames: the tag is still found after 17 and gone after one more.
    hero->runAction(tagged(MoveBy::create(0.3f, Vec2(30, 0)), 100));
    harness.step(17);
    EXPECT_EQ(hero->getNumberOfRunningActionsByTag(100), 1u);
    harness.step(1);
    EXPECT_EQ(hero->getNumberOfRunningActionsByTag(100), 0u);
    EXPECT_EQ(hero->getPosition(), Vec2(230, 450));

    // Every so often the tutorial hurries the running hop to its end and starts a new one.
    hero->runAction(tagged(JumpTo::create(0.6f, hero->getPosition(), 40, 2), 100));
    harness.step(10);
    if (Action* hop = hero->getActionByTag(100)) {
        // Stepping by hand with the full 0.6 s takes the hop to its end whatever time it had left.
        // The jump's destination is its own starting point, so the node is back at (230, 450).
        hop->step(0.6f);
        // Stepping an action directly does not take it out of the manager, so it has to be stopped
        // before a new hop is started under the same tag.
        hero->stopActionByTag(100);
    }
    EXPECT_EQ(hero->getPosition(), Vec2(230, 450));
    EXPECT_EQ(hero->getNumberOfRunningActions(), 0u);
    hero->runAction(tagged(JumpTo::create(0.6f, hero->getPosition(), 40, 2), 100));
    EXPECT_EQ(hero->getNumberOfRunningActionsByTag(100), 1u);
    harness.step(36);
    EXPECT_EQ(hero->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hero->getPosition(), Vec2(230, 450));
}

// Time off the scene and time paused both cost the action nothing: 5 frames on the scene and 25
// after resuming make up its 30.
TEST(NodeActions, ANodeOffTheSceneWaitsAndAPausedNodeStops) {
    Harness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    Node* node = Node::create();
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    harness.step(5);
    EXPECT_EQ(node->getPositionX(), 0);  // not running yet
    scene->addChild(node);
    harness.step(5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
    node->pause();
    harness.step(5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
    node->resume();
    harness.step(25);
    EXPECT_EQ(node->getPositionX(), 30);
}

TEST(NodeActions, ACallbackMayRemoveItsOwnNodeFromTheScene) {
    Harness harness;
    Probe::alive = 0;
    Scene* scene = Scene::create();
    Probe* node = Probe::create();
    scene->addChild(node);
    harness.runScene(scene);
    int after = 0;
    // The callback uses a raw pointer to the node, which holds because the manager keeps the
    // target while its action is being stepped. Removing the node must end the sequence there,
    // without the next callback or move.
    node->runAction(Sequence::create(DelayTime::create(0.1f),
                                     CallFunc::create([node] { node->removeFromParent(); }),
                                     CallFunc::create([&] { ++after; }), MoveBy::create(1, Vec2(5, 5))));
    // An endless action would keep the node alive for good, so the probe count reaches zero only
    // if leaving the scene drops every action of the node.
    node->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
    harness.step(6);
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);

    // The same with the removal as an action of its own.
    Probe* other = Probe::create();
    scene->addChild(other);
    // The counter is shared with the first half, so a value still at zero covers both ways of
    // removing the node.
    other->runAction(
        Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; })));
    harness.step(6);
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(after, 0);
}
