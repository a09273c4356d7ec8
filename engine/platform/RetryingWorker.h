// A thread of its own that does work handed in by other threads, so that they never wait on the disk. Work
// that fails halts the worker with that work still queued: the next submit or flush, on the caller's
// thread, throws the failure and starts it again from there, so nothing handed in is lost. The queue
// itself, and what doing one piece of it means, belong to the class built on this one.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace eng {

class RetryingWorker {
public:
    RetryingWorker(const RetryingWorker&) = delete;
    RetryingWorker& operator=(const RetryingWorker&) = delete;

    // Waits until everything handed in so far is done; throws the failure when some of it cannot be.
    void flush();
    // True when nothing waits or runs, or when a failure waits to be thrown by the next submit or flush.
    bool isSettled();

protected:
    RetryingWorker() = default;
    // The thread must be stopped (stop()) by the subclass's destructor, while its queue still exists.
    virtual ~RetryingWorker();

    // Queues work with `enqueue`, called under the lock, and wakes the thread (started by the first call).
    // Throws the failure of earlier work, if some failed since the last call; the new work is queued all
    // the same.
    void submitWith(const std::function<void()>& enqueue);
    // Does what still waits (a failure is only logged: there is no caller left to tell), then stops.
    void stop();

private:
    // Under the lock: whether work waits.
    virtual bool hasQueued() const = 0;
    // Under the lock: the next piece of work, as the call that does it (run without the lock).
    virtual std::function<void()> takeNext() = 0;
    // Under the lock again, once that call has returned or thrown.
    virtual void finishNext(bool failed) = 0;

    void run();
    bool idle() const { return !hasQueued() && !mWorking; }

    std::mutex mMutex;
    std::condition_variable mWake;  // the thread: work or stop
    std::condition_variable mDone;  // flush: idle, or halted by a failure
    bool mWorking = false;
    bool mHalted = false;  // work failed: nothing is tried until the next submit or flush
    bool mStopping = false;
    std::exception_ptr mFailure;
    std::thread mThread;
};

}  // namespace eng
