// Eased actions: the shared wrapper and the ease-out curves.
#include "engine/action/ActionEase.h"

#include <cmath>

namespace eng {

bool ActionEase::initWithAction(ActionInterval* action) {
    // A repeat-forever has no progress to reshape.
    if (!action || dynamic_cast<RepeatForever*>(action)) return false;
    mInner = action;
    // The wrapper keeps the clock for both: the inner action is driven through update alone and
    // its own step is never called.
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mInner->startWithTarget(target);
}

void ActionEase::stop() {
    if (mInner->getTarget()) mInner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (!mTarget) return;
    RefPtr<ActionEase> keepAlive(this);  // the inner action's callbacks may stop and drop this one
    // The two ends bypass the curve, so its rounding can't keep the inner action from receiving
    // exactly 1 and setting its exact end value.
    mInner->update(t >= 1 ? 1.0f : t <= 0 ? 0.0f : ease(t));
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseOut>(action, rate);
}

bool EaseOut::init(ActionInterval* action, float rate) {
    // The curve divides by the rate, and a negative one would send the progress above 1.
    if (!std::isfinite(rate) || rate <= 0 || !initWithAction(action)) return false;
    mRate = rate;
    return true;
}

EaseOut* EaseOut::clone() const {
    return create(mInner->clone(), mRate);
}

float EaseOut::ease(float t) const {
    // With rate 2, t = 0.25 gives 0.25^0.5 = 0.5: half the way in a quarter of the time.
    return std::pow(t, 1.0f / mRate);
}

EaseCubicActionOut* EaseCubicActionOut::create(ActionInterval* action) {
    return createAutoreleased<EaseCubicActionOut>(action);
}

EaseCubicActionOut* EaseCubicActionOut::clone() const {
    return create(mInner->clone());
}

float EaseCubicActionOut::ease(float t) const {
    // At t = 0.5, u is -0.5 and the result -0.125 + 1 = 0.875.
    float u = t - 1;
    return u * u * u + 1;
}

}  // namespace eng
