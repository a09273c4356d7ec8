// The base of every action: something that changes a target node over time, stepped by the action manager.
//
// Timing: an action run during frame N is first stepped in frame N + 1 with that frame's full dt, so
// after k frames of 1/60 s an interval action has seen exactly k/60 s. It is done once its elapsed time
// reaches its duration (within kTimeEpsilon, so that 45 frames of 1/60 s complete a 0.75 s action).
#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

inline constexpr float kTimeEpsilon = 1e-5f;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    virtual void startWithTarget(Node* target) { mOriginalTarget = mTarget = target; }
    virtual void stop() { mTarget = nullptr; }
    virtual bool isDone() const { return true; }
    // Advances by dt seconds.
    virtual void step(float dt) {}
    // Applies progress t in [0, 1].
    virtual void update(float t) {}

    Node* getTarget() const { return mTarget; }
    Node* getOriginalTarget() const { return mOriginalTarget; }
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }

protected:
    Node* mTarget = nullptr;
    Node* mOriginalTarget = nullptr;
    int mTag = INVALID_TAG;
};

// An action with a known length in seconds: instant actions (0) and interval actions.
class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override = 0;
    float getDuration() const { return mDuration; }

protected:
    float mDuration = 0;
};

}  // namespace eng
