// Eased actions: run an interval action with its progress reshaped by a curve that keeps 0 and 1, so
// the eased action starts and ends exactly where the plain one does.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Ref.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    ActionEase* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return mInner.get(); }

protected:
    // Fails for a null action.
    bool initWithAction(ActionInterval* action);
    // The curve: maps the progress in (0, 1) to the inner action's progress.
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> mInner;
};

// t^(1/rate): fast at first, slowing towards the end for rates above 1.
class EaseOut : public ActionEase {
public:
    // Nullptr for a null or endless action, or a rate that is not a positive number.
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    EaseOut* clone() const override;

protected:
    float ease(float t) const override;
    float mRate = 1;
};

// (t - 1)^3 + 1: a cubic that leaves at full speed and arrives at rest.
class EaseCubicActionOut : public ActionEase {
public:
    static EaseCubicActionOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseCubicActionOut* clone() const override;

protected:
    float ease(float t) const override;
};

}  // namespace eng
