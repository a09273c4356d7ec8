// Scheduling of node updates and timers for one engine thread.
#include "engine/base/Scheduler.h"

#include <algorithm>

#include "engine/action/Action.h"

namespace eng {

void Scheduler::scheduleUpdate(void* target, const std::function<void(float)>& update) {
    for (auto& e : mUpdates)
        if (e.target == target && !e.removed) {
            e.update = update;
            return;
        }
    mUpdates.push_back({target, update, isTargetPaused(target), false});
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& e : mUpdates)
        if (e.target == target) e.removed = true;
    if (!mUpdating)
        std::erase_if(mUpdates, [](const UpdateEntry& e) { return e.removed; });
}

bool Scheduler::isUpdateScheduled(void* target) const {
    return std::any_of(mUpdates.begin(), mUpdates.end(),
                       [&](const UpdateEntry& e) { return e.target == target && !e.removed; });
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, int repeat, float delay,
                         bool paused, const std::string& key) {
    for (auto& t : mTimers)
        if (t.target == target && t.key == key && !t.removed) t.removed = true;
    mTimers.push_back({target, key, callback, interval, repeat, delay, 0, false,
                       paused || isTargetPaused(target), false});
    if (!mUpdating) std::erase_if(mTimers, [](const Timer& t) { return t.removed; });
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto& t : mTimers)
        if (t.target == target && t.key == key) t.removed = true;
    if (!mUpdating) std::erase_if(mTimers, [](const Timer& t) { return t.removed; });
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& t : mTimers)
        if (t.target == target) t.removed = true;
    unscheduleUpdate(target);
    if (!mUpdating) std::erase_if(mTimers, [](const Timer& t) { return t.removed; });
    std::erase(mPausedTargets, target);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(mTimers.begin(), mTimers.end(), [&](const Timer& t) {
        return t.target == target && t.key == key && !t.removed;
    });
}

void Scheduler::pauseTarget(void* target) {
    if (!isTargetPaused(target)) mPausedTargets.push_back(target);
    for (auto& e : mUpdates)
        if (e.target == target) e.paused = true;
    for (auto& t : mTimers)
        if (t.target == target) t.paused = true;
}

void Scheduler::resumeTarget(void* target) {
    std::erase(mPausedTargets, target);
    for (auto& e : mUpdates)
        if (e.target == target) e.paused = false;
    for (auto& t : mTimers)
        if (t.target == target) t.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    return std::find(mPausedTargets.begin(), mPausedTargets.end(), target) != mPausedTargets.end();
}

void Scheduler::performFunctionInEngineThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(mQueueMutex);
    mQueue.push_back(std::move(function));
}

void Scheduler::update(float dt) {
    dt *= mTimeScale;
    if (mSystemUpdate) mSystemUpdate(dt);

    mUpdating = true;
    // Entries added during the loop wait for the next frame.
    const size_t updateCount = mUpdates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        if (mUpdates[i].removed || mUpdates[i].paused) continue;
        auto update = mUpdates[i].update;  // the entry may be replaced while it runs
        update(dt);
    }

    const size_t timerCount = mTimers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        if (mTimers[i].removed || mTimers[i].paused) continue;
        mTimers[i].elapsed += dt;
        // A timer may fire several times after a long frame, as many as its interval fits.
        while (!mTimers[i].removed) {
            Timer& t = mTimers[i];
            float due = t.firstDone ? t.interval : (t.delay > 0 ? t.delay : t.interval);
            if (t.elapsed + kTimeEpsilon < due) break;
            t.elapsed -= due;
            if (t.elapsed < 0) t.elapsed = 0;
            if (t.firstDone && t.repeat > 0) --t.repeat;
            t.firstDone = true;
            if (t.repeat == 0) t.removed = true;
            auto callback = t.callback;
            float interval = t.interval;
            callback(due > 0 ? due : dt);
            if (interval <= 0) break;  // every-frame timers fire once a frame
        }
    }
    mUpdating = false;
    std::erase_if(mUpdates, [](const UpdateEntry& e) { return e.removed; });
    std::erase_if(mTimers, [](const Timer& t) { return t.removed; });

    std::vector<std::function<void()>> queue;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        queue.swap(mQueue);
    }
    for (auto& f : queue) f();
}

}  // namespace eng

