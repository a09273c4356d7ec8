// Sequences, spawns and repeats: actions that drive other actions on a shared timeline.
//
// A member's callback may stop the composite (or remove its target) in the middle of an update; each
// composite keeps itself alive for the duration of the call and stops at once when its run id changed.
#include <algorithm>

#include "engine/action/ActionInterval.h"

namespace eng {

namespace {
// A repeat-forever never ends, so it cannot be a member of anything that has to end.
bool isEndless(const FiniteTimeAction* action) {
    // RepeatForever does its work in step, which the composites never call on a member, and it has
    // no update of its own, so as a member it would do nothing.
    return dynamic_cast<const RepeatForever*>(action) != nullptr;
}

bool isValidMember(const FiniteTimeAction* action) {
    return action && !isEndless(action);
}

bool allValid(const std::vector<FiniteTimeAction*>& actions) {
    // Refusing an empty list here is what lets Sequence::update call mEnds.back() without a check.
    return !actions.empty() && std::all_of(actions.begin(), actions.end(), isValidMember);
}

// Progress of a member that covers [start, start + length) of its owner's timeline.
float localProgress(double time, double start, double length) {
    // A zero-length member counts as complete, which also avoids a division by zero. The clamp
    // absorbs times a hair outside the member's range.
    return length > 0 ? static_cast<float>(std::clamp((time - start) / length, 0.0, 1.0)) : 1.0f;
}

void stopIfRunning(Action* action) {
    // A null target marks an action as stopped, so a member whose own callback already stopped it
    // isn't stopped twice.
    if (action->getTarget()) action->stop();
}

template <typename T>
std::vector<FiniteTimeAction*> cloneAll(const std::vector<RefPtr<T>>& actions) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    for (const auto& a : actions) out.push_back(a->clone());
    return out;
}
}  // namespace

// ---- Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!allValid(actions)) return false;
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        // The sum runs in double. Lengths 1, 0 and 2 give the ends 1, 1 and 3: each member begins
        // where the one before it ends, and a zero-length one shares its end with its predecessor.
        total += a->getDuration();
        mActions.emplace_back(a);
        mEnds.push_back(total);
    }
    return initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const {
    // The members are cloned too, because each holds the target and progress of a single run and
    // can't serve two sequences at once.
    return create(cloneAll(mActions));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No member starts here. Each starts in update when its turn comes, so that a MoveTo, for
    // example, reads the position its predecessors left.
    mCurrent = 0;
    mCurrentStarted = false;
}

void Sequence::stop() {
    // Only the current member can be running: later ones haven't started and earlier ones were
    // stopped as they ended. Clearing the flag first keeps a nested stop from reaching the member
    // again.
    if (mCurrentStarted && mCurrent < mActions.size()) {
        mCurrentStarted = false;
        stopIfRunning(mActions[mCurrent].get());
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!mTarget) return;
    RefPtr<Sequence> keepAlive(this);
    const unsigned run = mRunId;
    const double time = t >= 1 ? mEnds.back() : double(t) * mDuration;
    // Passes through as many members as the time covers. With the ends 1, 1 and 3, t = 0.5 is 1.5
    // s: the first two members get update(1), then the third starts and gets (1.5 - 1) / 2 = 0.25.
    // At t = 1 all remaining members finish, whatever rounding did to the times.
    while (mCurrent < mActions.size()) {
        FiniteTimeAction* member = mActions[mCurrent].get();
        if (!mCurrentStarted) {
            mCurrentStarted = true;
            member->startWithTarget(mTarget);
        }
        const double start = mCurrent ? mEnds[mCurrent - 1] : 0.0, end = mEnds[mCurrent];
        if (t < 1 && time < end - kTimeEpsilon) {
            member->update(localProgress(time, start, end - start));
            return;
        }
        member->update(1);
        if (run != mRunId) return;
        // The sequence moves on before the member is stopped, so its state no longer refers to a
        // member that has ended.
        mCurrentStarted = false;
        ++mCurrent;
        stopIfRunning(member);
    }
}

// ---- Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!allValid(actions)) return false;
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        longest = std::max(longest, a->getDuration());
        mActions.emplace_back(a);
    }
    mEnded.assign(mActions.size(), 0);
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    return create(cloneAll(mActions));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(mEnded.begin(), mEnded.end(), 0);
    // Unlike in a sequence, all members start together, so each reads the node's state from before
    // the first update.
    for (auto& a : mActions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < mActions.size(); ++i) {
        // Members that ended were stopped by update at that point; only the others still need it.
        if (mEnded[i]) continue;
        mEnded[i] = 1;
        stopIfRunning(mActions[i].get());
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!mTarget) return;
    RefPtr<Spawn> keepAlive(this);
    const unsigned run = mRunId;
    const double time = double(t) * mDuration;
    for (size_t i = 0; i < mActions.size(); ++i) {
        if (mEnded[i]) continue;
        FiniteTimeAction* member = mActions[i].get();
        const double length = member->getDuration();
        // Every member is measured from 0. With lengths 1 and 2, t = 0.25 is 0.5 s and gives
        // progress 0.5 and 0.25; at t = 0.5 the first member gets its update(1) and is skipped
        // from then on. A zero-length member ends in the first update.
        if (t < 1 && time < length - kTimeEpsilon) {
            member->update(localProgress(time, 0, length));
            // The loop goes on to other members after a partial update, so the run id must be
            // checked here as well as after a final one.
            if (run != mRunId) return;
            continue;
        }
        member->update(1);
        if (run != mRunId) return;
        mEnded[i] = 1;
        stopIfRunning(member);
    }
}

// ---- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!isValidMember(action)) return false;
    mInner = action;
    mTimes = times;
    // Zero times is accepted: the duration is 0 and the loop in update never starts the action.
    return initWithDuration(static_cast<float>(double(action->getDuration()) * times));
}

Repeat* Repeat::clone() const {
    return create(mInner->clone(), mTimes);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mRoundsDone = 0;
    mInnerStarted = false;
}

void Repeat::stop() {
    if (mInnerStarted) {
        mInnerStarted = false;
        stopIfRunning(mInner.get());
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!mTarget) return;
    RefPtr<Repeat> keepAlive(this);
    const unsigned run = mRunId;
    const double length = mInner->getDuration();
    const double time = double(t) * mDuration;
    // A zero-length action makes the whole repeat zero-length, so all its rounds run in one
    // update(1).
    while (mRoundsDone < mTimes) {
        if (!mInnerStarted) {
            mInnerStarted = true;
            // Each round starts afresh, so a repeated MoveBy continues from where the last round
            // left the node.
            mInner->startWithTarget(mTarget);
        }
        // Multiplying, rather than adding up round by round, keeps errors from accumulating. With
        // a 0.5 s action, three times, t = 0.5 is 0.75 s: round 0 ends and round 1 gets (0.75 -
        // 0.5) / 0.5 = 0.5.
        const double start = mRoundsDone * length;
        if (t < 1 && time < start + length - kTimeEpsilon) {
            mInner->update(localProgress(time, start, length));
            return;
        }
        mInner->update(1);
        if (run != mRunId) return;
        mInnerStarted = false;
        ++mRoundsDone;
        stopIfRunning(mInner.get());
    }
}

// ---- RepeatForever

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!isValidMember(action)) return false;
    mInner = action;
    // This is the length of one round. The step below keeps its own mRoundTime and leaves mElapsed
    // at 0.
    return initWithDuration(action->getDuration());
}

RepeatForever* RepeatForever::clone() const {
    return create(mInner->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mRoundTime = 0;
    mInner->startWithTarget(target);
}

void RepeatForever::stop() {
    stopIfRunning(mInner.get());
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!mTarget) return;
    RefPtr<RepeatForever> keepAlive(this);
    const unsigned run = mRunId;
    const double length = mInner->getDuration();
    mRoundTime += std::max(0.0f, dt);
    // One long frame may finish several rounds. With a 0.5 s action at 0.4 s, a dt of 0.2 gives
    // 0.6: the round ends, the action restarts, and the remaining 0.1 s gives progress 0.2.
    for (;;) {
        if (mRoundTime < length - kTimeEpsilon) {
            mInner->update(static_cast<float>(std::max(0.0, mRoundTime / length)));
            return;
        }
        mInner->update(1);
        // This has to come before the restart: after a stop from the callback, mTarget is null and
        // the inner action must stay stopped.
        if (run != mRunId) return;
        stopIfRunning(mInner.get());
        mInner->startWithTarget(mTarget);
        if (length <= kTimeEpsilon) {  // a zero-length round: once per step
            mRoundTime = 0;
            return;
        }
        // Keep the remainder, even a hair below zero, so that rounds stay on the k * length grid.
        mRoundTime -= length;
    }
}

}  // namespace eng
