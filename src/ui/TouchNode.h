// The base of every button and tappable area: a node with its own single-touch listener that turns a
// press and a release into a click. It takes the process-wide touch lock while pressed, cancels on a drag
// of 50 units, and can animate its scale on press and click (picture buttons do).
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

class TouchNode : public eng::Node {
public:
    using TouchEvent = std::function<void(eng::Touch*)>;
    using ClickEvent = std::function<void()>;
    using TouchTest = std::function<bool(eng::Touch*)>;

    // A drag this far from the press on either axis is not a click.
    static constexpr float kCancelDistance = 50.0f;
    // The tag of the press and click scale animations.
    static constexpr int kScaleActionTag = 10000;
    // Where the click animation's touch-blocking mask sits in the running scene.
    static constexpr int kClickMaskZOrder = 60000;

    ~TouchNode() override;

    virtual void setBeganEvent(TouchEvent event) { mBeganEvent = std::move(event); }
    virtual void setMoveEvent(TouchEvent event) { mMoveEvent = std::move(event); }
    virtual void setEndedEvent(TouchEvent event) { mEndedEvent = std::move(event); }
    virtual void setClickEvent(ClickEvent event) { mClickEvent = std::move(event); }
    // A disabled node ignores presses (but still claims the touches that hit it).
    virtual void setEnable(bool enable) { mIsDisabled = !enable; }
    using eng::Node::init;
    // Registers the listener; a swallowing node keeps the touches it claims from what lies below.
    virtual bool init(bool swallow);

    // An extra condition a touch must meet to hit the node (e.g. inside a scrolled window).
    void setAdditionalTouchTest(TouchTest test) { mAdditionalTouchTest = std::move(test); }
    void setClickSound(bool on) { mIsClickSound = on; }

    // False while another target holds the lock, when `checkDisabled` and the node is disabled, or when
    // the node or an ancestor is hidden; otherwise whether the point (world space) lies on the node.
    bool testTouch(const eng::Vec2& point, bool checkDisabled) const;
    bool testTouch(eng::Touch* touch, bool checkDisabled) const;

    void push();
    void click();
    void cancel();

    bool isTouched() const { return mIsTouched; }
    bool isDisabled() const { return mIsDisabled; }
    bool isClickAnimating() const { return mClickMask.get() != nullptr; }

    void onExit() override;

protected:
    TouchNode() = default;

    virtual bool _isInNode(const eng::Vec2& point) const = 0;
    virtual void _push() {}
    virtual void _cancel() {}

    bool mIsTouched = false;
    bool mIsDisabled = false;
    bool mIsScaleAction = false;
    bool mIsClickSound = true;
    float mBaseScale = 1.0f;
    TouchEvent mBeganEvent, mMoveEvent, mEndedEvent;
    ClickEvent mClickEvent;
    TouchTest mAdditionalTouchTest;
    eng::RefPtr<eng::Node> mClickMask;  // the touch-blocking mask of a running click animation

private:
    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);
    void onTouchCancelled(eng::Touch* touch);
    void releaseLock();
    void removeClickMask();

    int mTouchId = -1;  // the finger that holds this node while mIsTouched
};
