// Instant actions: calls, visibility, placement and removal.
#include "engine/action/ActionInstant.h"

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace eng {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Lets the same action run again after a restart.
    mDone = false;
}

void ActionInstant::step(float) {
    if (!mTarget || mDone) return;
    // Set before the work, so that if the called function restarts this action, the false set by
    // that start isn't overwritten.
    mDone = true;
    update(1);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    mFunction = std::move(function);
    return true;
}

CallFunc* CallFunc::clone() const {
    // The clone gets its own copy of the function, but whatever the function captured by pointer
    // or reference is shared by both.
    return create(mFunction);
}

void CallFunc::update(float) {
    if (!mTarget || !mFunction) return;
    // The function may stop this action and drop the last reference to it while it runs.
    RefPtr<CallFunc> keepAlive(this);
    mFunction();
}

Show* Show::create() {
    return createAutoreleased<Show>();
}
void Show::update(float) {
    if (mTarget) mTarget->setVisible(true);
}

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}
void Hide::update(float) {
    if (mTarget) mTarget->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return createAutoreleased<ToggleVisibility>();
}
void ToggleVisibility::update(float) {
    // The state is read when the action runs, not when it is created, so each round of a repeat
    // flips it again.
    if (mTarget) mTarget->setVisible(!mTarget->isVisible());
}

Place* Place::create(const Vec2& position) {
    return createAutoreleased<Place>(position);
}
bool Place::init(const Vec2& position) {
    mPosition = position;
    return true;
}
void Place::update(float) {
    if (mTarget) mTarget->setPosition(mPosition);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>(cleanup);
}
bool RemoveSelf::init(bool cleanup) {
    mCleanup = cleanup;
    return true;
}
void RemoveSelf::update(float) {
    // This stays the last statement: with cleanup the removal stops this action too, and its last
    // reference may go with it.
    if (mTarget) mTarget->removeFromParentAndCleanup(mCleanup);
}

}  // namespace eng
