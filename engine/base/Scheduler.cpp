// Scheduling of node updates and timers for one engine thread.
#include "engine/base/Scheduler.h"

#include <algorithm>

#include "engine/action/Action.h"

namespace eng {

// Runs per-target update functions and keyed timers once per frame, then functions queued under a
// lock. Removal marks an entry and lowers its target's count, which lets calls for targets without
// entries skip the list scans. Marked entries are erased at once outside the update loops, or when
// those loops end. Only the queue is guarded by the mutex, so the other calls belong on the engine
// thread.
bool Scheduler::hasEntries(const void* target) const {
    auto it = mEntryCount.find(target);
    return it != mEntryCount.end() && it->second > 0;
}

void Scheduler::markRemoved(UpdateEntry& e) {
    // An entry can be marked again before it is erased; counting it twice would make the target
    // look empty too early.
    if (e.removed) return;
    e.removed = true;
    if (--mEntryCount[e.target] <= 0) mEntryCount.erase(e.target);
}

void Scheduler::markRemoved(Timer& t) {
    if (t.removed) return;
    t.removed = true;
    if (--mEntryCount[t.target] <= 0) mEntryCount.erase(t.target);
}

void Scheduler::purge() {
    if (mUpdating) return;  // the loop erases when it ends
    std::erase_if(mUpdates, [](const UpdateEntry& e) { return e.removed; });
    std::erase_if(mTimers, [](const Timer& t) { return t.removed; });
}

void Scheduler::scheduleUpdate(void* target, const std::function<void(float)>& update) {
    if (hasEntries(target))
        for (auto& e : mUpdates)
            if (e.target == target && !e.removed) {
                // Replacing the function in place keeps the target's position in the update order.
                e.update = update;
                return;
            }
    mUpdates.push_back({target, update, false});
    ++mEntryCount[target];
}

void Scheduler::unscheduleUpdate(void* target) {
    if (!hasEntries(target)) return;
    for (auto& e : mUpdates)
        if (e.target == target) markRemoved(e);
    purge();
}

bool Scheduler::isUpdateScheduled(void* target) const {
    return hasEntries(target) && std::any_of(mUpdates.begin(), mUpdates.end(), [&](const UpdateEntry& e) {
               return e.target == target && !e.removed;
           });
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, int repeat, float delay,
                         bool paused, const std::string& key) {
    // A timer with the same key is replaced, so its elapsed time and remaining repeats start
    // afresh.
    if (hasEntries(target))
        for (auto& t : mTimers)
            if (t.target == target && t.key == key) markRemoved(t);
    mTimers.push_back({target, key, callback, interval, repeat, delay, 0, false, false});
    ++mEntryCount[target];
    // This pauses the whole target, including its update and other timers; passing false does not
    // resume a paused one.
    if (paused) pauseTarget(target);
    purge();
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (!hasEntries(target)) return;
    for (auto& t : mTimers)
        if (t.target == target && t.key == key) markRemoved(t);
    purge();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    // Done before the early return because a target can be paused without entries, and a leftover
    // mark would also pause a later object at the same address.
    mPausedTargets.erase(target);
    if (!hasEntries(target)) return;
    for (auto& t : mTimers)
        if (t.target == target) markRemoved(t);
    for (auto& e : mUpdates)
        if (e.target == target) markRemoved(e);
    purge();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return hasEntries(target) && std::any_of(mTimers.begin(), mTimers.end(), [&](const Timer& t) {
               return t.target == target && t.key == key && !t.removed;
           });
}

void Scheduler::pauseTarget(void* target) { mPausedTargets.insert(target); }

void Scheduler::resumeTarget(void* target) { mPausedTargets.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return mPausedTargets.count(target) != 0; }

void Scheduler::performFunctionInEngineThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(mQueueMutex);
    mQueue.push_back(std::move(function));
}

void Scheduler::update(float dt) {
    dt *= mTimeScale;
    // Runs before the entry counts are taken, so what it schedules can already run this frame.
    if (mSystemUpdate) mSystemUpdate(dt);

    mUpdating = true;
    // Entries added during the loop wait for the next frame.
    const size_t updateCount = mUpdates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        if (mUpdates[i].removed || isTargetPaused(mUpdates[i].target)) continue;
        auto update = mUpdates[i].update;  // the entry may be replaced while it runs
        update(dt);
    }

    const size_t timerCount = mTimers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        if (mTimers[i].removed || isTargetPaused(mTimers[i].target)) continue;
        mTimers[i].elapsed += dt;
        // A timer may fire several times after a long frame, as many as its interval fits.
        while (!mTimers[i].removed) {
            Timer& t = mTimers[i];
            // A positive delay replaces the first interval: delay 3, interval 1 and repeat 2 fire
            // at 3, 4 and 5.
            float due = t.firstDone ? t.interval : (t.delay > 0 ? t.delay : t.interval);
            if (t.elapsed + kTimeEpsilon < due) break;
            t.elapsed -= due;
            // The tolerance can let a timer fire slightly early, leaving a small negative rest.
            if (t.elapsed < 0) t.elapsed = 0;
            // The first firing is not counted, so repeat 2 means three calls; a negative repeat
            // never runs out.
            if (t.firstDone && t.repeat > 0) --t.repeat;
            t.firstDone = true;
            // Marked before the callback runs, so the callback can schedule the same key again.
            if (t.repeat == 0) markRemoved(t);
            // Copied because the callback may schedule timers and thereby move t.
            auto callback = t.callback;
            float interval = t.interval;
            callback(due > 0 ? due : dt);
            // With an interval of 0 the timer would stay due and this loop would not end.
            if (interval <= 0) break;  // every-frame timers fire once a frame
        }
    }
    mUpdating = false;
    purge();

    std::vector<std::function<void()>> queue;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        // Swapped out so the functions run without the lock; one that queues another does not
        // deadlock, and the new one waits for the next update.
        queue.swap(mQueue);
    }
    for (auto& f : queue) f();
}

}  // namespace eng
