// The scroller's touch handling, velocity sampling, coasting, return into the bounds and pinch zoom.
#include "ui/Scroll.h"

#include <iterator>

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

namespace {

// Positions and distances are whole points, truncated toward zero.
int whole(float value) {
    return int(value);
}

double frameInterval() {
    return eng::Director::getInstance()->getAnimationInterval();
}

}  // namespace

int Scroll::ScrollInfo::getMin() const {
    if (minBase == 0 && node->getAnchorPoint() == eng::Vec2(1, 1)) return 0;
    return whole(float(minBase - viewSize) * node->getScale() + float(viewSize));
}

int Scroll::ScrollInfo::getMax() const {
    if (maxBase == 0 && node->getAnchorPoint() == eng::Vec2(0, 0)) return 0;
    return whole(float(maxBase + viewSize) * node->getScale() - float(viewSize));
}

void Scroll::ScrollInfo::clear() {
    state = AXIS_NONE;
    speed = 0;
    speedSum = 0;
    step = 0;
    easing.toEnd();
}

Scroll::Scroll(eng::Node* node, const eng::Size& viewSize, const eng::Size& contentSize, const Option& option)
    : mOption(option), mNode(node) {
    auto setUp = [node](ScrollInfo& info, float view, float content, bool isX) {
        info.viewSize = whole(view);
        info.contentSize = whole(content);
        info.minBase = whole(view - content);
        info.maxBase = 0;
        info.pos = info.prevPos = 0;
        info.node = node;
        info.isX = isX;
    };
    setUp(mX, viewSize.width, contentSize.width, true);
    setUp(mY, viewSize.height, contentSize.height, false);
}

// ---- touches

void Scroll::touchesBegan(const std::vector<eng::Touch*>& touches) {
    for (eng::Touch* touch : touches) mTouches.emplace(touch->getId(), touch->getLocation());
    if (!touches.empty()) {
        const eng::Vec2 location = touches.front()->getLocation();
        const eng::Rect& rect = mOption.noStartRect;
        const bool inNoStartRect =
            rect.size.width > 0 && rect.size.height > 0 && rect.containsPoint(location);
        if ((mState == STATE_NONE || mState == STATE_MOVING) && !inNoStartRect)
            start(whole(location.x), whole(location.y));
    }
    // A finger that has just gone down is no change of fingers for the next move: the drag threshold is
    // measured from where it went down, and a touch inside noStartRect stays without effect.
    mPrevTouchCount = int(mTouches.size());
}

void Scroll::touchesMoved(const std::vector<eng::Touch*>& touches) {
    for (eng::Touch* touch : touches) mTouches.emplace(touch->getId(), touch->getLocation());

    if (mTouches.size() == 1 && !touches.empty()) {
        eng::Touch* touch = touches.front();
        const eng::Vec2 current = touch->getLocation();
        eng::Vec2 startLocation = touch->getStartLocation();
        if (mPrevTouchCount != 1) {
            // The other finger of a pinch was lifted: track the remaining one afresh from here.
            start(whole(current.x), whole(current.y));
            startLocation = current;
        }
        if (mState == STATE_TOUCHED) {
            // The move that crosses the threshold does not move the content yet.
            if (whole((startLocation - current).length()) > kDragThreshold) mState = STATE_DRAGGING;
        } else if (mState == STATE_DRAGGING) {
            scroll(whole(current.x - mLastTouch.x), whole(current.y - mLastTouch.y));
        }
        mLastTouch = current;
    } else if (mTouches.size() == 2 && mOption.isZoom && mPrevTouchCount == 2) {
        pinch(touches);
    }

    for (eng::Touch* touch : touches) mTouches[touch->getId()] = touch->getLocation();
    mPrevTouchCount = int(mTouches.size());
}

void Scroll::touchesEnded(const std::vector<eng::Touch*>& touches) {
    if (mTouches.size() == 1 && !touches.empty() && mTouches.count(touches.front()->getId()) != 0) {
        if (mState == STATE_NONE || mState == STATE_TOUCHED) {
            mState = STATE_NONE;
        } else if (mState == STATE_DRAGGING) {
            end(mX);
            end(mY);
        }
    }
    const bool hadFingers = !mTouches.empty();
    for (eng::Touch* touch : touches) mTouches.erase(touch->getId());
    if (hadFingers && mTouches.empty() && (mState == STATE_TOUCHED || mState == STATE_DRAGGING))
        endTogether();
}

void Scroll::endTogether() {
    // The last two fingers left at once (the end of a pinch). Without this the scroller would stay
    // "dragging" with no finger down. No fling follows a pinch; content past a bound still goes back.
    const eng::Vec2 position = mNode->getPosition();
    for (ScrollInfo* info : {&mX, &mY}) {
        info->pos = info->prevPos = whole(info->isX ? position.x : position.y);
        info->speed = info->speedSum = info->step = 0;
    }
    end(mX);
    end(mY);
}

void Scroll::pinch(const std::vector<eng::Touch*>& touches) {
    // The two fingers in id order with their positions at the previous move.
    const auto first = mTouches.begin();
    const auto second = std::next(first);
    eng::Vec2 a = first->second, b = second->second;
    const int before = whole(a.distance(b));
    for (eng::Touch* touch : touches) {
        if (touch->getId() == first->first) a = touch->getLocation();
        if (touch->getId() == second->first) b = touch->getLocation();
    }
    // The midpoint of both fingers, whether or not both moved in this event.
    const eng::Vec2 centre = (a + b) * 0.5f;
    const int after = whole(a.distance(b));
    const float delta = float(after - before) * kZoomPerPoint;

    const float oldScale = mNode->getScale();
    mNode->setScale(oldScale + delta);
    adjusScale();
    const float change = mNode->getScale() - oldScale;
    if (change == 0) return;
    // Keep the point between the fingers roughly in place. The change actually applied is used, so that
    // reaching a scale limit does not shift the content.
    const eng::Vec2 point = mNode->convertToNodeSpace(centre);
    mNode->setPosition(mNode->getPosition() - point * change);
    adjustPosition();
}

void Scroll::start(int x, int y) {
    mLastTouch = eng::Vec2(float(x), float(y));
    mFramesSinceSample = 0;
    const eng::Vec2 position = mNode->getPosition();
    for (ScrollInfo* info : {&mX, &mY}) {
        info->clear();
        info->pos = info->prevPos = whole(info->isX ? position.x : position.y);
    }
    mState = STATE_TOUCHED;
}

// ---- dragging

void Scroll::scroll(int dx, int dy) {
    const eng::Vec2 vector = calcMoveVector(dx, dy, true);
    if (vector != eng::Vec2()) moveView(vector);
}

int Scroll::calcAxisMove(const ScrollInfo& info, int move, bool allowOvershoot) const {
    const int target = info.pos + move;
    const int low = info.getMin(), high = info.getMax();
    if (target < low) {
        if (!allowOvershoot) return low - info.pos;
        if (target < low - info.viewSize / 4) return 0;
        return isBounce(info) ? move / 4 : 0;
    }
    if (target > high) {
        if (!allowOvershoot) return high - info.pos;
        if (target > high + info.viewSize / 4) return 0;
        return isBounce(info) ? move / 4 : 0;
    }
    return move;
}

eng::Vec2 Scroll::calcMoveVector(int dx, int dy, bool allowOvershoot) const {
    return eng::Vec2(float(calcAxisMove(mX, dx, allowOvershoot)),
                     float(calcAxisMove(mY, dy, allowOvershoot)));
}

void Scroll::moveView(const eng::Vec2& vector) {
    mX.prevPos = mX.pos;
    mX.pos = whole(float(mX.pos) + vector.x);
    mY.prevPos = mY.pos;
    mY.pos = whole(float(mY.pos) + vector.y);
    mNode->setPosition(float(mX.pos), float(mY.pos));
}

// ---- fixed steps

void Scroll::update() {
    if (mState == STATE_DRAGGING) {
        processMove();
    } else if (mState == STATE_MOVING) {
        processMoving();
    }
}

void Scroll::processMove() {
    ++mFramesSinceSample;
    const int dx = mX.prevPos - mX.pos;
    const int dy = mY.prevPos - mY.pos;
    if (dx != 0 || dy != 0) {
        sample(mX, dx);
        sample(mY, dy);
        mFramesSinceSample = 0;
    } else if (mFramesSinceSample > kStillSteps) {
        // A finger held still for a second leaves no inertia.
        for (ScrollInfo* info : {&mX, &mY}) info->speed = info->speedSum = info->step = 0;
        mFramesSinceSample = 0;
    }
}

void Scroll::sample(ScrollInfo& info, int difference) {
    // Worked in double so that from rest `step` comes out as the displacement in whole points.
    const double elapsed = mFramesSinceSample * frameInterval();
    const double speed = difference / elapsed;
    const double acceleration = (speed - info.speed) / elapsed;
    info.speed = float(speed);
    info.speedSum = float(acceleration * elapsed + info.speedSum);
    info.step = float(-info.speedSum * elapsed);
    info.prevPos = info.pos;
}

void Scroll::end(ScrollInfo& info) {
    const int low = info.getMin(), high = info.getMax();
    if (info.pos < low) {
        info.state = AXIS_RETURNING;
        info.easing.reset(Easing::EXPO_OUT, float(info.pos), float(low), kEasingSteps);
    } else if (info.pos > high) {
        info.state = AXIS_RETURNING;
        info.easing.reset(Easing::EXPO_OUT, float(info.pos), float(high), kEasingSteps);
    } else if (info.step != 0) {
        // The displacement per step decays to 0.
        info.state = AXIS_COASTING;
        info.easing.reset(Easing::CUBIC_OUT, info.step, 0.0f, kEasingSteps);
    }
    mState = (mX.state != AXIS_NONE || mY.state != AXIS_NONE) ? STATE_MOVING : STATE_NONE;
}

void Scroll::processMoving() {
    const float dx = makeScrollingValue(mX);
    const float dy = makeScrollingValue(mY);
    moveView(eng::Vec2(dx, dy));
    // A coasting axis that stopped past a bound starts its return here; otherwise this finishes.
    if (mX.state == AXIS_NONE) end(mX);
    if (mY.state == AXIS_NONE) end(mY);
    mX.easing.update();
    mY.easing.update();
}

float Scroll::makeScrollingValue(ScrollInfo& info) {
    float value = 0;
    if (info.state == AXIS_RETURNING) {
        value = info.easing.getValue() - float(info.pos);
    } else if (info.state == AXIS_COASTING) {
        const int low = info.getMin(), high = info.getMax();
        if (info.pos >= low && info.pos <= high) {
            value = info.easing.getValue();
        } else if (isBounce(info) && info.easing.getProgress() >= 0.5f) {
            // Past a bound the content waits; halfway through, the following end() starts the return.
            info.clear();
        }
        if (!isBounce(info)) {
            if (float(info.pos) + value < float(low)) value = float(low - info.pos);
            if (float(info.pos) + value > float(high)) value = float(high - info.pos);
        }
    }
    if ((info.state == AXIS_COASTING || info.state == AXIS_RETURNING) &&
        info.easing.getStep() >= info.easing.getDuration())
        info.clear();
    return value;
}

// ---- scale and bounds

void Scroll::changeScale(float scale) {
    mNode->setScale(scale);
    adjusScale();
}

void Scroll::adjusScale() {
    // The content always covers the view, then the upper limit applies: a content that needs more than
    // the limit to cover the view is shown at the limit.
    float scale = mNode->getScale();
    if (float(mX.contentSize) * scale < float(mX.viewSize))
        scale = float(mX.viewSize) / float(mX.contentSize);
    if (float(mY.contentSize) * scale < float(mY.viewSize))
        scale = float(mY.viewSize) / float(mY.contentSize);
    if (scale > kMaxScale) scale = kMaxScale;
    mNode->setScale(scale);
}

void Scroll::adjustPosition() {
    eng::Vec2 position = mNode->getPosition();
    for (const ScrollInfo* info : {&mX, &mY}) {
        float& axis = info->isX ? position.x : position.y;
        int p = whole(axis);
        const int low = info->getMin(), high = info->getMax();
        if (p < low) {
            p = low;
        } else if (p > high) {
            p = high;
        }
        axis = float(p);
    }
    mNode->setPosition(position);
}

bool Scroll::isEnablePosition(const eng::Vec2& point) const {
    const float scale = mNode->getScale();
    const float x = point.x * scale, y = point.y * scale;
    return x >= 0 && x <= float(mX.viewSize - mX.getMin()) && y >= 0 && y <= float(mY.viewSize - mY.getMin());
}
