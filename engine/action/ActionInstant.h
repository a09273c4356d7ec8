// Actions that happen at once: calls, showing and hiding, placing and removing a node. Each does its
// work in update(1) and is done after its first step; inside a sequence it runs when the sequence
// reaches it, in the same step as the member before it ends.
#pragma once

#include <functional>

#include "engine/action/Action.h"
#include "engine/math/Geometry.h"

namespace eng {

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    void startWithTarget(Node* target) override;
    bool isDone() const override { return mDone; }
    // The first step after a start does the work; later steps do nothing.
    void step(float dt) override;
    bool init() { return true; }

private:
    bool mDone = false;
};

// Calls a function. An empty function makes a call that does nothing.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);
    CallFunc* clone() const override;
    void update(float t) override;

private:
    std::function<void()> mFunction;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override { return create(); }
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override { return create(); }
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override { return create(); }
    void update(float t) override;
};

// Puts the node at a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    Place* clone() const override { return create(mPosition); }
    void update(float t) override;

private:
    Vec2 mPosition;
};

// Takes the node out of its parent; with `cleanup` its actions and timers stop as well (this one too).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override { return create(mCleanup); }
    void update(float t) override;

private:
    bool mCleanup = true;
};

}  // namespace eng
