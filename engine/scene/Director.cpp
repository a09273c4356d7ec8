// The director: view mapping, scene changes and the per-frame loop.
#include "engine/scene/Director.h"

#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Memory.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace eng {

// ---- view mapping

ResolutionPolicy fixedHeightWhenWider(const Size& frame, const Size& design) {
    // Cross-multiplying compares the two aspects without dividing, so a zero height is harmless
    // here. For a 750x1334 design, a 1000x1334 frame gives 1334000 > 1000500 and takes
    // FixedHeight; an equal aspect takes ShowAll.
    bool wider = frame.width * design.height > frame.height * design.width;
    return wider ? ResolutionPolicy::FixedHeight : ResolutionPolicy::ShowAll;
}

void ViewMapping::recompute() {
    // Each pass starts again from the size that was asked for, so the widening or heightening done
    // by the fixed policies never builds up over repeated frame resizes.
    designSize = requestedDesignSize;
    // With an empty frame or design the old scales and viewport stay, which avoids dividing by
    // zero.
    if (frameSize.width <= 0 || frameSize.height <= 0 || designSize.width <= 0 || designSize.height <= 0) return;
    scaleX = frameSize.width / designSize.width;
    scaleY = frameSize.height / designSize.height;
    switch (policy) {
        case ResolutionPolicy::ExactFit: break;
        case ResolutionPolicy::ShowAll: scaleX = scaleY = std::min(scaleX, scaleY); break;
        case ResolutionPolicy::NoBorder: scaleX = scaleY = std::max(scaleX, scaleY); break;
        case ResolutionPolicy::FixedHeight:
            scaleX = scaleY;
            // Rounding up leaves no uncovered strip at the sides. A 1536x2048 frame with a
            // 750x1334 design has a scale of about 1.535 and a width of 1000.5, which becomes
            // 1001; the viewport then overhangs the frame by under a pixel.
            designSize.width = std::ceil(frameSize.width / scaleX);
            break;
        case ResolutionPolicy::FixedWidth:
            scaleY = scaleX;
            designSize.height = std::ceil(frameSize.height / scaleY);
            break;
    }
    float w = designSize.width * scaleX, h = designSize.height * scaleY;
    // Centres the design area in the frame. ShowAll with a 750x1624 frame and a 750x1334 design
    // has scale 1 and leaves 145 pixels below and above; under NoBorder the origin can be negative
    // instead.
    viewport = Rect((frameSize.width - w) / 2, (frameSize.height - h) / 2, w, h);
}

Size ViewMapping::visibleSize() const {
    if (policy == ResolutionPolicy::NoBorder)
        return Size(frameSize.width / scaleX, frameSize.height / scaleY);
    return designSize;
}

Vec2 ViewMapping::visibleOrigin() const {
    if (policy == ResolutionPolicy::NoBorder) {
        Size v = visibleSize();
        // The part cropped by NoBorder is split evenly between both sides, so the visible area
        // starts half the excess into the design space.
        return Vec2((designSize.width - v.width) / 2, (designSize.height - v.height) / 2);
    }
    return Vec2();
}

Vec2 ViewMapping::frameToDesign(Vec2 p) const {
    // Flips y first, because the viewport is measured from the bottom edge. With a 1624 high
    // frame, scale 1 and a viewport starting at 145, frame y 1479 becomes design y 0. Points in
    // the letterbox bars map outside the design area.
    return Vec2((p.x - viewport.origin.x) / scaleX, ((frameSize.height - p.y) - viewport.origin.y) / scaleY);
}

// ---- director

Director* Director::getInstance() {
    static Director* director = new Director();  // lives until the process ends, after every node
    return director;
}

Director::Director()
    : mScheduler(std::make_unique<Scheduler>()),
      mActionManager(std::make_unique<ActionManager>()),
      mEventDispatcher(std::make_unique<EventDispatcher>()) {
    // Actions advance only through this hook, so every scheduler the director creates needs it.
    mScheduler->setSystemUpdate([this](float dt) { mActionManager->update(dt); });
    mView.recompute();
}

void Director::reset() {
    if (mNextScene) {
        mNextScene->release();
        mNextScene = nullptr;
    }
    if (mRunningScene) {
        // An unfinished fade still has its incoming scene to give up, as when setNextScene()
        // replaces one early.
        if (auto* t = dynamic_cast<TransitionFade*>(mRunningScene); t && !t->mFinished) t->dropInScene();
        mRunningScene->onExitTransitionDidStart();
        mRunningScene->onExit();
        mRunningScene->cleanup();
        mRunningScene->release();
        mRunningScene = nullptr;
    }
    setNotificationNode(nullptr);
    mEventDispatcher->setRoot(nullptr);
    mEventDispatcher->setEnabled(true);
    mActionManager->removeAllActions();
    AutoreleasePool::getInstance().clear();
    // A new scheduler drops all scheduled callbacks at once, and pointers obtained earlier from
    // getScheduler() no longer hold. The view mapping, content scale and frame listener survive a
    // reset.
    mScheduler = std::make_unique<Scheduler>();
    mScheduler->setSystemUpdate([this](float dt) { mActionManager->update(dt); });
    mDrawList.clear();
    mTotalFrames = 0;
    mPurgeDue = false;
    mQuitRequested = false;
    mAnimating = true;
    mAnimationInterval = 1.0 / 60;
}

void Director::setFrameSize(const Size& size) {
    mView.frameSize = size;
    mView.recompute();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    mView.requestedDesignSize = Size(width, height);
    mView.policy = policy;
    mView.recompute();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    replaceScene(scene);
    // Switches at once instead of waiting for the next mainLoop().
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == mNextScene) return;
    // The director takes its own reference, which keeps an autoreleased scene alive until the
    // switch. When several scenes are asked for before a switch, the last one wins and the earlier
    // ones are released.
    scene->retain();
    if (mNextScene) mNextScene->release();
    mNextScene = scene;
}

bool Director::isInTransition() const {
    auto* t = dynamic_cast<TransitionFade*>(mRunningScene);
    return t && !t->mFinished;
}

void Director::setNextScene() {
    Scene* next = mNextScene;
    // Cleared before any scene callback runs, so a replaceScene() made from onEnter() or onExit()
    // is kept for the next check in mainLoop(). The reference taken by replaceScene() passes on to
    // mRunningScene.
    mNextScene = nullptr;
    auto* runningTransition = dynamic_cast<TransitionFade*>(mRunningScene);
    const bool nextIsTransition = dynamic_cast<TransitionFade*>(next) != nullptr;
    // The scene a finishing transition brings in is already running; anything else enters now.
    const bool nextAlreadyEntered = runningTransition && runningTransition->getInScene() == next;

    if (nextIsTransition && mRunningScene && !runningTransition) {
        auto* fade = static_cast<TransitionFade*>(next);
        // This reference belongs to the fade. The director's own is released below, and without a
        // second one the outgoing scene could be destroyed while it is still being faded out.
        mRunningScene->retain();
        fade->mOutScene = mRunningScene;
    }
    if (mRunningScene) {
        if (runningTransition) {
            if (!nextAlreadyEntered) runningTransition->dropInScene();  // replaced before the fade ended
            mRunningScene->onExit();
            mRunningScene->cleanup();
        } else if (!nextIsTransition) {
            mRunningScene->onExitTransitionDidStart();
            mRunningScene->onExit();
            mRunningScene->cleanup();
        }
        // A transition holds the outgoing scene itself and exits it when the fade ends.
        mRunningScene->release();
        // Once a scene has gone for good, what only it used is released at the end of the frame.
        if (!nextIsTransition) mPurgeDue = true;
    }
    mRunningScene = next;
    // Input is pointed at the new scene before onEnter(), so the dispatcher no longer refers to
    // the scene just released.
    mEventDispatcher->setRoot(mRunningScene);
    if (!nextAlreadyEntered) {
        // Without a fade to spread it over, a scene's build ends before it enters.
        if (!nextIsTransition) mRunningScene->finishBuild();
        mRunningScene->onEnter();
        if (!nextIsTransition) mRunningScene->onEnterTransitionDidFinish();
    }
}

void Director::end() { reset(); }

void Director::setNotificationNode(Node* node) {
    // The old node leaves completely before the new one enters; passing null only removes it. The
    // overlay takes no part in scene changes, so it gets both enter calls here.
    if (mNotificationNode) {
        mNotificationNode->onExit();
        mNotificationNode->cleanup();
        mNotificationNode->release();
    }
    mNotificationNode = node;
    if (node) {
        node->retain();
        node->onEnter();
        node->onEnterTransitionDidFinish();
    }
    mEventDispatcher->setOverlayRoot(node);
}

void Director::mainLoop(float dt) {
    if (!mAnimating) return;
    TextureCache::getInstance()->update();
    // Takes a change requested since the last frame, before time advances.
    if (mNextScene) setNextScene();
    mScheduler->update(dt);
    // Takes a change requested by an action or scheduled callback in this very step, so the frame
    // drawn next already shows the new scene.
    if (mNextScene) setNextScene();
    drawScene();
    // The pool is emptied after drawing, so objects autoreleased during the frame last until its
    // end. The purge follows, once those objects have dropped whatever pictures they held.
    AutoreleasePool::getInstance().clear();
    if (mPurgeDue) purgeUnusedPictures();
    ++mTotalFrames;
}

void Director::purgeUnusedPictures() {
    mPurgeDue = false;
    // Frames first: they hold their sheets' textures.
    SpriteFrameCache::getInstance()->purgeUnused();
    TextureCache::getInstance()->purgeUnused();
    memory::releaseFreeMemory();
}

void Director::drawScene() {
    mDrawList.clear();
    VisitContext context;
    context.list = &mDrawList;
    context.visibleRect = Rect(getVisibleOrigin(), getVisibleSize());
    if (mRunningScene) mRunningScene->visit(context, Mat4(), 255, Color3B::WHITE);
    // Visited after the scene so that its commands come later in the list and draw on top.
    if (mNotificationNode) mNotificationNode->visit(context, Mat4(), 255, Color3B::WHITE);
    if (mFrameListener) mFrameListener(mDrawList);
}

}  // namespace eng
