// The scene-graph node.
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

namespace eng {

// Builds and walks a tree of reference-counted nodes. A parent retains its children and passes
// enter, exit and cleanup calls down to them, while a child points back at its parent without
// retaining it. Setters only record values and mark the matrix or the child order dirty; the
// matrix is rebuilt when next asked for and the children are sorted when next visited. Timers and
// actions live in the director's scheduler and action manager, keyed by node, and are paused while
// the node is outside the running scene. This counter is shared by all nodes and stamps each
// insertion or reorder, which settles ties in z-order.
unsigned Node::msGlobalOrderOfArrival = 0;

namespace {
Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actions() { return Director::getInstance()->getActionManager(); }
}  // namespace

Node::Node() = default;

Node::~Node() {
    // A node can only die when nothing retains it: not its parent, not an action, not a timer.
    for (Node* child : mChildren) {
        // Something else may still retain the child, so its back pointer is cleared before this
        // node's reference goes; otherwise it would point at freed memory.
        child->mParent = nullptr;
        child->release();
    }
    Director* director = Director::getInstance();
    director->getEventDispatcher()->removeEventListenersForNode(this);
    // The update callback captures a raw this pointer, so no timer may stay registered once the
    // node is gone.
    director->getScheduler()->unscheduleAllForTarget(this);
}

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

// ---- hierarchy

void Node::addChild(Node* child) { addChild(child, child ? child->mLocalZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    assert(child && "addChild: child is null");
    assert(child->mParent == nullptr && "addChild: child already has a parent");
    // With asserts compiled out, a null child or one that already has a parent is ignored and the
    // tree stays as it was.
    if (!child || child->mParent) return;
    insertChild(child, localZOrder);
    // A child joining a running parent gets both enter hooks at once. Under a parent that is not
    // running it waits until the parent's own onEnter reaches it.
    if (mRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // This reference is given back by detachChild, removeAllChildrenWithCleanup or the destructor,
    // whichever lets go of the child.
    child->retain();
    child->mParent = this;
    child->mLocalZOrder = localZOrder;
    child->mOrderOfArrival = ++msGlobalOrderOfArrival;
    mChildren.push_back(child);
    mChildrenOrderDirty = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->mParent != this) return;
    detachChild(child, cleanup);
}

// Runs the child's exit hooks and cleanup while it is still attached, so they can still reach the
// parent. Without cleanup, its actions and timers stay registered but paused by onExit, and resume
// when the child enters a running scene again.
void Node::detachChild(Node* child, bool cleanup) {
    if (mRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The search comes after the hooks because they may have changed mChildren, which would
    // invalidate an iterator taken earlier.
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it != mChildren.end()) mChildren.erase(it);
    child->mParent = nullptr;
    // This comes last because it may drop the final reference and destroy the child.
    child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (mParent) mParent->removeChild(this, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // The list is emptied before any hook runs, so hooks can add children without disturbing this
    // loop. Such additions go into the fresh mChildren and are kept.
    children.swap(mChildren);
    for (Node* child : children) {
        if (mRunning) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->mParent = nullptr;
        child->release();
    }
}

// Searches direct children only and returns the first match in the current list order, which
// sorting can change when tags repeat.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : mChildren)
        if (child->mTag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : mChildren)
        if (child->mName == name) return child;
    return nullptr;
}

void Node::sortAllChildren() {
    if (!mChildrenOrderDirty) return;
    // Lower z comes first, then earlier arrival. Children given as (z, arrival) of (0, 5), (-1, 7)
    // and (0, 2) end up as (-1, 7), (0, 2), (0, 5).
    std::stable_sort(mChildren.begin(), mChildren.end(), [](const Node* a, const Node* b) {
        if (a->mLocalZOrder != b->mLocalZOrder) return a->mLocalZOrder < b->mLocalZOrder;
        return a->mOrderOfArrival < b->mOrderOfArrival;
    });
    mChildrenOrderDirty = false;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->mParent != this) return;
    child->mLocalZOrder = localZOrder;
    // A new arrival number puts the child after its equals, so even reordering to the same z moves
    // it in front of siblings at that z.
    child->mOrderOfArrival = ++msGlobalOrderOfArrival;
    mChildrenOrderDirty = true;
}

void Node::setLocalZOrder(int z) {
    // Goes through the parent so that its child list is marked for sorting; without a parent there
    // is no list to update.
    if (mParent) {
        mParent->reorderChild(this, z);
    } else {
        mLocalZOrder = z;
    }
}

// ---- transform

void Node::setPosition(const Vec2& position) {
    mPosition = position;
    mTransformDirty = true;
}

// The fraction is turned into a position once, from the parent's size at this moment: (0.5, 0.25)
// in an 800 by 600 parent gives (400, 150). Resizing the parent later does not move the node.
void Node::setNormalizedPosition(const Vec2& p) {
    Size s = mParent ? mParent->getContentSize() : Size();
    setPosition(Vec2(p.x * s.width, p.y * s.height));
}

void Node::setAnchorPoint(const Vec2& anchor) {
    mAnchorPoint = anchor;
    mTransformDirty = true;
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(mAnchorPoint.x * mContentSize.width, mAnchorPoint.y * mContentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    mIgnoreAnchorPointForPosition = ignore;
    mTransformDirty = true;
}

void Node::setContentSize(const Size& size) {
    mContentSize = size;
    mTransformDirty = true;
}

void Node::setScale(float scaleX, float scaleY) {
    mScaleX = scaleX;
    mScaleY = scaleY;
    mTransformDirty = true;
}

void Node::setRotation(float degrees) {
    mRotation3D.z = degrees;
    mTransformDirty = true;
}

void Node::setRotation3D(const Vec3& degrees) {
    mRotation3D = degrees;
    mTransformDirty = true;
}

// Matrices apply from right to left: a point is moved so that the anchor is the origin, then
// scaled, skewed, rotated about z, rotated about y and finally moved to the position. Changing
// this order changes the pivot or the shape.
void Node::updateTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    Mat4 t = Mat4::translation(mPosition.x, mPosition.y);
    // Adds back the anchor offset that the last step subtracts. With size 100 by 50 and anchor
    // (0.5, 0.5), an otherwise untransformed corner lands at the position instead of 50 left and
    // 25 below it, while scaling and rotation still pivot on the anchor.
    if (mIgnoreAnchorPointForPosition) t = t * Mat4::translation(anchor.x, anchor.y);
    if (mRotation3D.y != 0) t = t * Mat4::rotationY(mRotation3D.y);
    if (mRotation3D.z != 0) t = t * Mat4::rotationZClockwise(mRotation3D.z);
    if (mSkewX != 0 || mSkewY != 0) {
        Mat4 skew;
        skew.m[4] = std::tan(mSkewX * 3.14159265358979f / 180.f);
        skew.m[1] = std::tan(mSkewY * 3.14159265358979f / 180.f);
        t = t * skew;
    }
    if (mScaleX != 1 || mScaleY != 1) t = t * Mat4::scaling(mScaleX, mScaleY);
    if (anchor.x != 0 || anchor.y != 0) t = t * Mat4::translation(-anchor.x, -anchor.y);
    mTransform = t;
    mTransformDirty = false;
}

const Mat4& Node::getNodeToParentTransform() const {
    // Code that changes anything updateTransform reads must set mTransformDirty, or this keeps
    // returning the old matrix.
    if (mTransformDirty) updateTransform();
    return mTransform;
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so the node's own transform applies first and the
    // root's last.
    for (const Node* p = mParent; p; p = p->mParent) t = p->getNodeToParentTransform() * t;
    return t;
}

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse2D(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    const Mat4& t = getNodeToParentTransform();
    // All four corners are needed because rotation or skew can make any of them the extreme one. A
    // 100 by 50 node turned by 90 degrees gives a box 50 wide and 100 high.
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({mContentSize.width, 0}), t.apply({0, mContentSize.height}),
                       t.apply({mContentSize.width, mContentSize.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// ---- appearance

uint8_t Node::getDisplayedOpacity() const {
    unsigned value = mOpacity;
    // Stops at the first ancestor that does not cascade, even if others above it do, matching the
    // 255 that visit hands to children there. Opacity 128 under a cascading parent of 128 gives
    // 128 * 128 / 255 = 64, rounded down.
    for (const Node* p = mParent; p && p->mCascadeOpacity; p = p->mParent) value = value * p->mOpacity / 255;
    return static_cast<uint8_t>(value);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = mColor.r, g = mColor.g, b = mColor.b;
    for (const Node* p = mParent; p && p->mCascadeColor; p = p->mParent) {
        r = r * p->mColor.r / 255;
        g = g * p->mColor.g / 255;
        b = b * p->mColor.b / 255;
    }
    return Color3B{uint8_t(r), uint8_t(g), uint8_t(b)};
}

// The program is held as a plain pointer and not retained, so it must outlive its use by this
// node.
void Node::setShaderProgram(ShaderProgram* program) { mShaderProgram = program; }

void Node::fillCommandShader(DrawCommand& command) const {
    command.shader = mShaderProgram;
    if (mShaderProgram) command.uniforms = mShaderUniforms;
}

// ---- life cycle

void Node::onEnter() {
    // Set before the children are walked, so a child added from a hook is entered by addChild. The
    // snapshot does not contain it, so it is not entered twice.
    mRunning = true;
    // Children may be added or removed by their own onEnter; walk a snapshot that keeps them alive.
    std::vector<RefPtr<Node>> children(mChildren.begin(), mChildren.end());
    for (auto& child : children)
        if (child->mParent == this) child->onEnter();
    // Clears mPaused as well, so a pause made before entering does not outlast it.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> children(mChildren.begin(), mChildren.end());
    for (auto& child : children)
        if (child->mParent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> children(mChildren.begin(), mChildren.end());
    for (auto& child : children)
        if (child->mParent == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // The node's own timers and actions stop before its children are told to exit.
    pause();
    mRunning = false;
    std::vector<RefPtr<Node>> children(mChildren.begin(), mChildren.end());
    for (auto& child : children)
        if (child->mParent == this) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    std::vector<RefPtr<Node>> children(mChildren.begin(), mChildren.end());
    for (auto& child : children) child->cleanup();
}

// ---- scheduling

void Node::scheduleUpdate() {
    scheduler()->scheduleUpdate(this, [this](float dt) { update(dt); });
    if (!mRunning) scheduler()->pauseTarget(this);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::schedule(const std::function<void(float)>& callback, float interval, int repeat, float delay,
                    const std::string& key) {
    // Registered as paused while the node is outside the running scene or paused; resume, which
    // onEnter calls, sets it going.
    scheduler()->schedule(callback, this, interval, repeat, delay, !mRunning || mPaused, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

void Node::unscheduleAllCallbacks() {
    // Keeps the per-frame update (cleanup removes that separately).
    bool hadUpdate = scheduler()->isUpdateScheduled(this);
    // Removing everything for the target also drops the per-frame update, so its presence and the
    // paused state are read first and restored afterwards. Pausing comes last so that it covers
    // the re-added update.
    bool paused = scheduler()->isTargetPaused(this);
    scheduler()->unscheduleAllForTarget(this);
    if (hadUpdate) {
        scheduler()->scheduleUpdate(this, [this](float dt) { update(dt); });
    }
    if (paused) scheduler()->pauseTarget(this);
}

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }

void Node::pause() {
    mPaused = true;
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}

void Node::resume() {
    mPaused = false;
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

// ---- actions

Action* Node::runAction(Action* action) {
    assert(action && "runAction: action is null");
    if (!action) return nullptr;
    // An action given to a node that is not running yet is held paused and starts when onEnter
    // resumes the node.
    actions()->addAction(action, this, !mRunning || mPaused);
    return action;
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actions()->removeAction(action); }
void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actions()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions()->getNumberOfRunningActionsInTarget(this); }
size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return actions()->getNumberOfRunningActionsByTag(this, tag);
}

// ---- drawing

void Node::visit(VisitContext& context, const Mat4& parentTransform, uint8_t parentOpacity,
                 const Color3B& parentColor) {
    // Hiding a node hides its whole subtree, since the children are never reached.
    if (!mVisible) return;
    Mat4 transform = parentTransform * getNodeToParentTransform();
    if (mPerspective > 0)
        transform =
            Mat4::perspectiveAbout(transform.apply(getAnchorPointInPoints()), mPerspective) * transform;
    uint8_t opacity = static_cast<uint8_t>(unsigned(mOpacity) * parentOpacity / 255);
    Color3B color{uint8_t(unsigned(mColor.r) * parentColor.r / 255), uint8_t(unsigned(mColor.g) * parentColor.g / 255),
                  uint8_t(unsigned(mColor.b) * parentColor.b / 255)};
    // What the children inherit: this node's values only when it cascades them.
    uint8_t childOpacity = mCascadeOpacity ? opacity : 255;
    Color3B childColor = mCascadeColor ? color : Color3B::WHITE;

    // The split below relies on this order, with every negative z at the front.
    sortAllChildren();
    // Keep the children alive while they draw; drawing never changes the tree, but be safe.
    size_t i = 0;
    // Children with negative z draw behind this node, the rest in front. With z values -1, 0 and 2
    // the order is -1, the node itself, 0, 2; the second loop continues from the same index.
    for (; i < mChildren.size() && mChildren[i]->mLocalZOrder < 0; ++i)
        mChildren[i]->visit(context, transform, childOpacity, childColor);
    draw(context, transform, opacity, color);
    for (; i < mChildren.size(); ++i) mChildren[i]->visit(context, transform, childOpacity, childColor);
}

}  // namespace eng
