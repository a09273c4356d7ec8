// The director: the frame and design sizes, the running scene and scene changes, and the main loop that
// steps the scheduler, the actions and the autorelease pool once per frame and builds the draw list.
#pragma once

#include <functional>
#include <memory>

#include "engine/math/Geometry.h"
#include "engine/render/DrawList.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class Node;
class Scene;
class Scheduler;

enum class ResolutionPolicy {
    ExactFit,
    FixedHeight,  // the design height fills the frame; the visible width follows the frame's aspect
    FixedWidth,
    ShowAll,      // the whole design area fits in the frame, letterboxed
    NoBorder,
};

// Fixed height when the frame is wider than the design aspect (a wider screen shows more to the sides),
// show-all otherwise (a narrower screen letterboxes the design area).
ResolutionPolicy fixedHeightWhenWider(const Size& frame, const Size& design);

// How design units map to the frame (the window or screen, in pixels, y down).
struct ViewMapping {
    Size frameSize{750, 1334};
    Size requestedDesignSize{750, 1334};  // as asked; fixed-height and fixed-width adjust designSize
    Size designSize{750, 1334};
    ResolutionPolicy policy = ResolutionPolicy::ShowAll;
    float scaleX = 1, scaleY = 1;
    Rect viewport{0, 0, 750, 1334};  // in frame pixels (y up from the bottom edge) where design space lies
    // Visible part of the design space.
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    // A frame pixel (y down) to design units (y up).
    Vec2 frameToDesign(Vec2 framePoint) const;
    void recompute();
};

class Director {
public:
    static Director* getInstance();
    // Ends the running scene and drops every object; tests call it between cases.
    void reset();

    // ---- view
    void setFrameSize(const Size& size);
    const Size& getFrameSize() const { return mView.frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return mView.designSize; }
    ResolutionPolicy getResolutionPolicy() const { return mView.policy; }
    Size getVisibleSize() const { return mView.visibleSize(); }
    Vec2 getVisibleOrigin() const { return mView.visibleOrigin(); }
    Size getWinSize() const { return mView.designSize; }
    const ViewMapping& getView() const { return mView; }
    void setContentScaleFactor(float factor) { mContentScaleFactor = factor; }
    float getContentScaleFactor() const { return mContentScaleFactor; }

    // ---- time
    void setAnimationInterval(double seconds) { mAnimationInterval = seconds; }
    double getAnimationInterval() const { return mAnimationInterval; }
    // Stopping the loop makes mainLoop do nothing until it is started again (the app in the background).
    void stopAnimation() { mAnimating = false; }
    void startAnimation() { mAnimating = true; }
    bool isAnimating() const { return mAnimating; }
    unsigned long long getTotalFrames() const { return mTotalFrames; }

    // ---- scenes
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return mRunningScene; }
    bool isInTransition() const;
    void end();
    // Asks the run loop to finish after the current frame (the game has nothing left to show).
    void requestQuit() { mQuitRequested = true; }
    bool isQuitRequested() const { return mQuitRequested; }

    // A node drawn above every scene and first to get touches (overlays of the host, statistics).
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return mNotificationNode; }

    // ---- services
    Scheduler* getScheduler() const { return mScheduler.get(); }
    ActionManager* getActionManager() const { return mActionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return mEventDispatcher.get(); }

    // ---- loop
    // One frame: the scene change due, the scheduler (actions first), the draw list, the pool.
    void mainLoop(float dt);
    // The commands of the last frame drawn.
    const DrawList& getDrawList() const { return mDrawList; }
    // Called after each frame's draw list is built (the desktop backend renders it).
    void setFrameListener(std::function<void(const DrawList&)> listener) { mFrameListener = std::move(listener); }
    // Builds the draw list of the current scene graph without advancing time.
    void drawScene();

private:
    Director();
    void setNextScene();
    // Releases the sprite frames and textures the scenes gone no longer need.
    void purgeUnusedPictures();

    ViewMapping mView;
    float mContentScaleFactor = 1;
    double mAnimationInterval = 1.0 / 60;
    bool mAnimating = true;
    bool mQuitRequested = false;
    bool mPurgeDue = false;
    unsigned long long mTotalFrames = 0;

    Scene* mRunningScene = nullptr;
    Scene* mNextScene = nullptr;
    Node* mNotificationNode = nullptr;

    std::unique_ptr<Scheduler> mScheduler;
    std::unique_ptr<ActionManager> mActionManager;
    std::unique_ptr<EventDispatcher> mEventDispatcher;

    DrawList mDrawList;
    std::function<void(const DrawList&)> mFrameListener;
};

}  // namespace eng
