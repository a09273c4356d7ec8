// Nodes: autorelease lifetimes, ownership by parents, draw order, transforms, cascading and life cycle.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/headless/Harness.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {
// Counts live instances so tests can see when a node is really destroyed.
struct Probe : Node {
    // Shared by all tests in this program, so each test that reads it sets it to 0 first.
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    static Probe* create() { return createAutoreleased<Probe>(); }
};
int Probe::alive = 0;
}  // namespace

TEST(NodeLifetime, AutoreleasedNodeDiesAtTheDrainUnlessSomethingRetainsIt) {
    Harness harness;
    Probe::alive = 0;
    Probe* loose = Probe::create();
    Probe* kept = Probe::create();
    Node* parent = Node::create();
    // The parent is autoreleased too. Without this reference the drain below would destroy it and
    // `kept` with it; the release at the end of the test gives the reference back.
    parent->retain();
    parent->addChild(kept);
    EXPECT_EQ(Probe::alive, 2);
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(Probe::alive, 1);  // `loose` is gone, `kept` belongs to its parent
    (void)loose;
    // After the drain the parent holds the only reference, so the removal destroys the node at
    // once and `kept` must not be used again.
    parent->removeChild(kept);
    EXPECT_EQ(Probe::alive, 0);
    parent->release();
}

TEST(NodeLifetime, RemovingASceneChildInsideAFrameDestroysItAfterTheCall) {
    Harness harness;
    Probe::alive = 0;
    Scene* scene = Scene::create();
    Probe* child = Probe::create();
    scene->addChild(child);
    harness.runScene(scene);
    EXPECT_EQ(Probe::alive, 1);
    // The frame run by runScene has drained the pool, leaving the scene as the child's only owner.
    // The pointer dangles once this call returns.
    child->removeFromParent();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(NodeLifetime, FailedInitYieldsNoObject) {
    struct Failing : Node {
        bool init() override { return false; }
    };
    // A caller of a create function has to check for null: an object whose init returns false is
    // not handed out.
    EXPECT_EQ(createAutoreleased<Failing>(), nullptr);
}

TEST(NodeTree, ChildrenDrawByZOrderThenInsertion) {
    Harness harness;
    Scene* scene = Scene::create();
    std::vector<Node*> nodes;
    for (int z : {1, -1, 0, 1, -1}) {
        Node* n = Node::create();
        scene->addChild(n, z);
        nodes.push_back(n);
    }
    scene->sortAllChildren();
    // By z the order is -1, -1, 0, 1, 1. Nodes 1 and 4 tie at -1 and nodes 0 and 3 at 1, and each
    // pair keeps the order in which it was added.
    std::vector<Node*> expected{nodes[1], nodes[4], nodes[2], nodes[0], nodes[3]};
    EXPECT_EQ(scene->getChildren(), expected);
    nodes[1]->setLocalZOrder(5);  // re-ordering moves it after the others of equal z
    scene->sortAllChildren();
    EXPECT_EQ(scene->getChildren().back(), nodes[1]);
}

TEST(NodeTree, LookupByTagAndName) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    // The type of the third argument picks the overload: a number is stored as the tag, a string
    // as the name.
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, "bee");
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // No harness runs here, so the test drains the pool itself; otherwise its nodes would live on
    // into whatever test drains it next.
    AutoreleasePool::getInstance().clear();
}

TEST(NodeTransform, AnchorScaleRotationAndSpaceConversion) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setPosition(100, 200);
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    child->setScale(2);
    // The box is in the parent's space, so the parent's (100, 200) plays no part. Scaled by 2 the
    // child is 80 x 40, and its centre anchor sits at (10, 10): 10 - 40 = -30 and 10 - 20 = -10.
    EXPECT_EQ(child->getBoundingBox(), Rect(-30, -10, 80, 40));
    Vec2 world = child->convertToWorldSpace(Vec2(20, 10));  // the child's centre
    // The centre is also the anchor, so scale does not move it: 100 + 10 and 200 + 10.
    EXPECT_NEAR(world.x, 110, 1e-4);
    EXPECT_NEAR(world.y, 210, 1e-4);
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 20, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
    child->setRotation(90);  // clockwise: the child's +x axis points down
    // This point lies 20 units right of the centre, 40 after scaling. The clockwise quarter turn
    // swings it straight below the centre, so x stays 110 and y drops by 40.
    Vec2 right = child->convertToWorldSpace(Vec2(40, 10));
    EXPECT_NEAR(right.x, 110, 1e-3);
    EXPECT_NEAR(right.y, 210 - 40, 1e-3);
    AutoreleasePool::getInstance().clear();
}

TEST(NodeTransform, YRotationOfNinetyDegreesFlattensTheNode) {
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setRotation3D(Vec3(0, 90, 0));
    Rect box = n->getBoundingBox();
    // The width shrinks by the cosine of the angle, which is zero at 90 degrees only up to
    // rounding, hence the tolerance. The height lies along the axis of rotation and stays 50.
    EXPECT_NEAR(box.size.width, 0, 1e-3);
    EXPECT_NEAR(box.size.height, 50, 1e-3);
    AutoreleasePool::getInstance().clear();
}

TEST(NodeAppearance, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B{255, 0, 0});
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // The two opacities multiply: 128 * 128 / 255 is about 64.25, shown as 64. Before cascading
    // was switched on, the child showed its own 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 0}));
    AutoreleasePool::getInstance().clear();
}

TEST(NodeLifeCycle, EnterAndExitReachChildrenAddedLater) {
    Harness harness;
    struct Tracker : Node {
        std::vector<std::string>* log;
        // The base class is called first on entering and last on leaving, so each entry is logged
        // while the node is running.
        void onEnter() override { Node::onEnter(); log->push_back("enter"); }
        void onEnterTransitionDidFinish() override { Node::onEnterTransitionDidFinish(); log->push_back("finish"); }
        void onExit() override { log->push_back("exit"); Node::onExit(); }
    };
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    auto* t = createAutoreleased<Tracker>();
    // Must be set before addChild: the scene is already running, so adding the node calls onEnter
    // at once, and that writes through this pointer.
    t->log = &log;
    scene->addChild(t);
    EXPECT_TRUE(t->isRunning());
    t->removeFromParent();
    // The scene's own entry is long over, yet the late child still gets both the enter and the
    // finish call, in that order.
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "finish", "exit"}));
}

TEST(NodeScheduling, UpdateRunsOnlyWhileRunningAndUnpaused) {
    Harness harness;
    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* c = createAutoreleased<Counter>();
    // Scheduled before the node is in any scene; updates start to count only once the scene runs.
    c->scheduleUpdate();
    Scene* scene = Scene::create();
    scene->addChild(c);
    harness.runScene(scene);  // one frame
    harness.step(2);
    EXPECT_EQ(c->updates, 3);
    c->pause();
    harness.step(2);
    c->resume();
    harness.step();
    // One update from runScene and two from step(2) made 3. The two paused frames are not made up
    // for later, so the single step after resume gives 4.
    EXPECT_EQ(c->updates, 4);
}
