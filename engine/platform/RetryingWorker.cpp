// The worker thread's loop, the halt on failure, and failures handed back to the caller.
#include "engine/platform/RetryingWorker.h"

#include <cassert>
#include <iostream>

namespace eng {

// Runs queued work on one thread, with a single mutex guarding the flags and the subclass's queue.
// submitWith queues and wakes, run takes one piece at a time and does it unlocked, and flush waits
// until the worker is idle or halted. A failure travels in mFailure to the next caller. run calls
// the subclass's virtual methods, so stop() has to come before this destructor.
RetryingWorker::~RetryingWorker() { assert(!mThread.joinable() && "the subclass did not stop its worker"); }

void RetryingWorker::stop() {
    try {
        flush();
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        mStopping = true;
    }
    mWake.notify_all();
    if (mThread.joinable()) mThread.join();
}

void RetryingWorker::submitWith(const std::function<void()>& enqueue) {
    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        enqueue();
        mHalted = false;
        // The swap hands each failure out once; it is thrown below, after the new work is queued
        // and the thread woken.
        std::swap(failure, mFailure);
        if (!mThread.joinable()) mThread = std::thread([this] { run(); });
    }
    mWake.notify_one();
    if (failure) std::rethrow_exception(failure);
}

void RetryingWorker::flush() {
    std::unique_lock<std::mutex> lock(mMutex);
    if (idle()) return;
    // A halted worker is tried once more: the disk may have room again.
    mHalted = false;
    // The old failure is dropped because its work is tried again now; only a new failure gets
    // thrown.
    mFailure = nullptr;
    mWake.notify_one();
    mDone.wait(lock, [this] { return idle() || mHalted; });
    if (mFailure) {
        std::exception_ptr failure;
        std::swap(failure, mFailure);
        std::rethrow_exception(failure);
    }
}

bool RetryingWorker::isSettled() {
    std::lock_guard<std::mutex> lock(mMutex);
    return idle() || mHalted;
}

void RetryingWorker::run() {
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStopping || (hasQueued() && !mHalted); });
        if (!hasQueued() || mHalted) return;  // stopping, with nothing left that can be done
        const std::function<void()> work = takeNext();
        // Keeps idle() false while the piece is out of the queue but not yet done.
        mWorking = true;
        lock.unlock();
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        mWorking = false;
        // Must precede the idle() test, since a failed piece may go back into the queue here.
        finishNext(failure != nullptr);
        if (failure) {
            mFailure = failure;
            mHalted = true;
        }
        if (idle() || mHalted) mDone.notify_all();
    }
}

}  // namespace eng
