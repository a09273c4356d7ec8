// Per-frame updates of nodes, timers keyed by target and name, and a thread-safe queue of functions that
// other threads post to run on the engine thread.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls target->update(dt) every frame, in the order the targets were scheduled.
    void scheduleUpdate(void* target, const std::function<void(float)>& update);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    // A timer: first call after `delay` (or after `interval` when delay is 0), then every `interval`
    // seconds, `repeat` more times (forever when negative). Scheduling an existing key replaces it.
    void schedule(const Callback& callback, void* target, float interval, int repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Safe from any thread; the function runs on the engine thread during the next update.
    void performFunctionInEngineThread(std::function<void()> function);

    // Scales the dt every update sees (1 = real time).
    void setTimeScale(float scale) { mTimeScale = scale; }

    // One frame: node updates, then timers, then the queued functions.
    void update(float dt);

    // The frame's system work that runs before node updates (the action manager).
    void setSystemUpdate(const std::function<void(float)>& update) { mSystemUpdate = update; }

private:
    struct UpdateEntry {
        void* target;
        std::function<void(float)> update;
        bool removed = false;
    };
    struct Timer {
        void* target;
        std::string key;
        Callback callback;
        float interval;
        int repeat;        // remaining repeats after the first call; negative = forever
        float delay;
        float elapsed = 0;
        bool firstDone = false;
        bool removed = false;
    };
    void markRemoved(UpdateEntry& e);
    void markRemoved(Timer& t);
    void purge();
    // Most nodes never schedule anything: a count per target answers for them without a scan.
    bool hasEntries(const void* target) const;

    std::vector<UpdateEntry> mUpdates;
    std::vector<Timer> mTimers;
    std::unordered_set<const void*> mPausedTargets;
    std::unordered_map<const void*, int> mEntryCount;  // live updates and timers per target
    bool mUpdating = false;
    float mTimeScale = 1;
    std::function<void(float)> mSystemUpdate;

    std::mutex mQueueMutex;
    std::vector<std::function<void()>> mQueue;
};

}  // namespace eng
