// The scene-graph node: a transform, a colour and opacity, children in draw order, and the hooks
// through which a node is scheduled, animated and notified as it enters and leaves the running scene.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/render/DrawList.h"

namespace eng {

class Action;
class ShaderProgram;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // ---- hierarchy
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Removal stops the child's actions and timers when `cleanup` is true (the usual case).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }
    const std::vector<Node*>& getChildren() const { return mChildren; }
    size_t getChildrenCount() const { return mChildren.size(); }
    Node* getParent() const { return mParent; }
    // The children sorted for drawing: by local z-order, equal z in the order they were added.
    void sortAllChildren();
    void reorderChild(Node* child, int localZOrder);
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return mLocalZOrder; }

    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }
    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }

    // ---- transform
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return mPosition; }
    void setPositionX(float x) { setPosition(Vec2(x, mPosition.y)); }
    void setPositionY(float y) { setPosition(Vec2(mPosition.x, y)); }
    float getPositionX() const { return mPosition.x; }
    float getPositionY() const { return mPosition.y; }
    void setNormalizedPosition(const Vec2& p);  // position as a fraction of the parent's size
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return mAnchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When ignored, the node's bottom-left corner sits at its position whatever the anchor (scenes, layers).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return mIgnoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return mContentSize; }
    virtual void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    void setScaleX(float s) { setScale(s, mScaleY); }
    void setScaleY(float s) { setScale(mScaleX, s); }
    float getScale() const { return mScaleX; }  // meaningful when x and y scales agree
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    // 2D rotation in degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return mRotation3D.z; }
    // Rotation about the x, y and z axes in degrees; z is the 2D rotation.
    void setRotation3D(const Vec3& degrees);
    const Vec3& getRotation3D() const { return mRotation3D; }
    void setSkew(float x, float y) {
        mSkewX = x;
        mSkewY = y;
        mTransformDirty = true;
    }
    // Draws this node and its children as an eye `eyeDistance` units in front of its anchor point sees
    // them, so that a turn about the y axis shows the near edge taller than the far one; 0 (the default)
    // draws them flat. Only drawing changes: hit tests and conversions keep the flat transform.
    void setPerspective(float eyeDistance) { mPerspective = eyeDistance; }
    float getPerspective() const { return mPerspective; }

    const Mat4& getNodeToParentTransform() const;
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;  // relative to the anchor point
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle transformed into the parent's space.
    Rect getBoundingBox() const;

    // ---- appearance
    virtual void setVisible(bool visible) { mVisible = visible; }
    bool isVisible() const { return mVisible; }
    virtual void setOpacity(uint8_t opacity) { mOpacity = opacity; }
    uint8_t getOpacity() const { return mOpacity; }
    // Opacity after multiplying the ancestors' that cascade to their children.
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color) { mColor = color; }
    const Color3B& getColor() const { return mColor; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool on) { mCascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return mCascadeOpacity; }
    void setCascadeColorEnabled(bool on) { mCascadeColor = on; }
    bool isCascadeColorEnabled() const { return mCascadeColor; }

    void setShaderProgram(ShaderProgram* program);
    ShaderProgram* getShaderProgram() const { return mShaderProgram; }
    void setShaderUniform(const std::string& name, float value) { mShaderUniforms[name] = value; }
    const std::map<std::string, float>& getShaderUniforms() const { return mShaderUniforms; }

    // ---- life cycle: called as the node joins and leaves a running scene
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and timer of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return mRunning; }

    // ---- scheduling
    virtual void update(float dt) {}
    void scheduleUpdate();
    void unscheduleUpdate();
    // Calls `callback` every `interval` seconds (every frame when 0), `repeat` more times after the first
    // (forever when negative), the first call after `delay`.
    void schedule(const std::function<void(float)>& callback, float interval, int repeat, float delay,
                  const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
        schedule(callback, interval, -1, 0, key);
    }
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
        schedule(callback, 0, 0, delay, key);
    }
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Pauses this node's updates, timers, actions and touch listeners (children are not affected).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return mPaused; }

    // ---- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    size_t getNumberOfRunningActionsByTag(int tag) const;

    // ---- drawing
    // Walks this subtree in draw order and appends its draw commands.
    virtual void visit(VisitContext& context, const Mat4& parentTransform, uint8_t parentOpacity,
                       const Color3B& parentColor);
    // Appends this node's own commands; plain nodes draw nothing.
    virtual void draw(VisitContext& context, const Mat4& transform, uint8_t opacity, const Color3B& color) {}

    // Arbitrary data for the owner; the node never reads it.
    void setUserData(void* data) { mUserData = data; }
    void* getUserData() const { return mUserData; }

    Node();

protected:
    void updateTransform() const;
    void fillCommandShader(DrawCommand& command) const;

    Node* mParent = nullptr;
    std::vector<Node*> mChildren;
    bool mChildrenOrderDirty = false;
    int mLocalZOrder = 0;
    unsigned mOrderOfArrival = 0;
    int mTag = INVALID_TAG;
    std::string mName;

    Vec2 mPosition;
    Vec2 mAnchorPoint;
    Size mContentSize;
    float mScaleX = 1, mScaleY = 1;
    Vec3 mRotation3D;
    float mSkewX = 0, mSkewY = 0;
    float mPerspective = 0;
    bool mIgnoreAnchorPointForPosition = false;
    mutable bool mTransformDirty = true;
    mutable Mat4 mTransform;

    bool mVisible = true;
    uint8_t mOpacity = 255;
    Color3B mColor = Color3B::WHITE;
    bool mCascadeOpacity = false;
    bool mCascadeColor = false;

    ShaderProgram* mShaderProgram = nullptr;
    std::map<std::string, float> mShaderUniforms;

    bool mRunning = false;
    bool mPaused = false;
    void* mUserData = nullptr;

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    static unsigned msGlobalOrderOfArrival;
};

}  // namespace eng
