// Press, drag-cancel, release and click of touch nodes, with the shared touch lock.
#include "ui/TouchNode.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "display/Mask.h"
#include "display/NodeUtil.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "ui/TouchDataManager.h"

namespace {
constexpr float kPressScaleDelta = 0.15f;
constexpr float kPressDuration = 0.1f;
constexpr float kClickGrowDuration = 0.15f;
constexpr float kClickSettleDuration = 0.1f;
}  // namespace

TouchNode::~TouchNode() = default;

bool TouchNode::init(bool swallow) {
    if (!eng::Node::init()) return false;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [this](eng::Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](eng::Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](eng::Touch* touch) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](eng::Touch* touch) { onTouchCancelled(touch); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    return true;
}

bool TouchNode::testTouch(const eng::Vec2& point, bool checkDisabled) const {
    if (TouchDataManager::getInstance()->isLocked()) return false;
    if (checkDisabled && mIsDisabled) return false;
    if (!NodeUtil::isVisibleOnDisplay(this)) return false;
    return _isInNode(point);
}

bool TouchNode::testTouch(eng::Touch* touch, bool checkDisabled) const {
    if (!testTouch(touch->getLocation(), checkDisabled)) return false;
    return !mAdditionalTouchTest || mAdditionalTouchTest(touch);
}

bool TouchNode::onTouchBegan(eng::Touch* touch) {
    eng::RefPtr<TouchNode> keep(this);  // a handler may remove this node
    bool hit = testTouch(touch, false);
    if (hit && !mIsDisabled) {
        mIsTouched = true;
        mTouchId = touch->getId();
        TouchDataManager::getInstance()->setTouching(true);
        push();
        _push();
        if (mBeganEvent) mBeganEvent(touch);
    }
    // A disabled node claims the touch too, so a swallowing one still shields what lies beneath.
    return hit;
}

void TouchNode::onTouchMoved(eng::Touch* touch) {
    if (!mIsTouched || mIsDisabled || touch->getId() != mTouchId) return;
    eng::RefPtr<TouchNode> keep(this);
    if (mMoveEvent) {
        mMoveEvent(touch);
        return;
    }
    eng::Vec2 d = touch->getLocation() - touch->getStartLocation();
    if (std::fabs(d.x) >= kCancelDistance || std::fabs(d.y) >= kCancelDistance) {
        cancel();
        _cancel();
    }
}

void TouchNode::onTouchEnded(eng::Touch* touch) {
    if (!mIsTouched || touch->getId() != mTouchId) return;
    eng::RefPtr<TouchNode> keep(this);
    if (mIsDisabled) {
        // Disabled while held: no click, but the lock must not stay taken.
        cancel();
        _cancel();
        return;
    }
    mIsTouched = false;
    releaseLock();
    if (mEndedEvent) mEndedEvent(touch);
    // The release point is not tested again: releasing outside the node still clicks.
    click();
}

void TouchNode::onTouchCancelled(eng::Touch* touch) {
    // The system took the touch away (a scene change): free the lock, no click.
    if (!mIsTouched || touch->getId() != mTouchId) return;
    eng::RefPtr<TouchNode> keep(this);
    cancel();
    _cancel();
}

void TouchNode::releaseLock() {
    TouchDataManager::getInstance()->setTouching(false);
}

void TouchNode::push() {
    if (!mIsScaleAction || !mClickEvent) return;
    mBaseScale = getScale();
    auto* shrink = eng::ScaleTo::create(kPressDuration, mBaseScale - kPressScaleDelta);
    shrink->setTag(kScaleActionTag);
    runAction(shrink);
}

void TouchNode::click() {
    if (!mClickEvent) return;
    eng::RefPtr<TouchNode> keep(this);
    const bool sound = mIsClickSound;
    if (mIsScaleAction) {
        // Nothing may be touched while the button bounces; the click fires when it has settled.
        removeClickMask();
        mClickMask = Mask::create(255, 255, 255, 0);
        if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene())
            scene->addChild(mClickMask.get(), kClickMaskZOrder);
        auto* bounce = eng::Sequence::create(
            eng::ScaleTo::create(kClickGrowDuration, mBaseScale + kPressScaleDelta),
            eng::ScaleTo::create(kClickSettleDuration, mBaseScale), eng::CallFunc::create([this] {
                eng::RefPtr<TouchNode> self(this);
                ClickEvent event = mClickEvent;
                if (event) event();
                removeClickMask();
            }));
        bounce->setTag(kScaleActionTag);
        runAction(bounce);
    } else {
        ClickEvent event = mClickEvent;
        event();
    }
    if (sound) AudioManager::getInstance()->playSe(AudioManager::SE_BUTTON);
}

void TouchNode::cancel() {
    if (!mIsTouched) return;
    mIsTouched = false;
    releaseLock();
    if (mIsScaleAction && mClickEvent) {
        stopActionByTag(kScaleActionTag);
        setScale(mBaseScale);
    }
}

void TouchNode::removeClickMask() {
    if (!mClickMask) return;
    eng::RefPtr<eng::Node> mask = mClickMask;
    mClickMask.reset();
    mask->removeFromParent();
}

void TouchNode::onExit() {
    // Leaving the scene mid-touch or mid-click must not leave the lock taken or the scene blocked.
    if (mIsTouched) {
        cancel();
        _cancel();
    }
    removeClickMask();
    eng::Node::onExit();
}
