// The writer thread, its queue of transactions, and failures handed back to the caller.
#include "data/TransactionQueue.h"

#include <iostream>

TransactionQueue::TransactionQueue(Runner run) : mRun(std::move(run)) {}

TransactionQueue::~TransactionQueue() {
    try {
        flush();
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    if (mThread.joinable()) mThread.join();
}

void TransactionQueue::submit(Writes writes) {
    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mPending.push_back(std::move(writes));
        mHalted = false;
        std::swap(failure, mFailure);
        if (!mThread.joinable()) mThread = std::thread([this] { work(); });
    }
    mWake.notify_one();
    if (failure) std::rethrow_exception(failure);
}

void TransactionQueue::flush() {
    std::unique_lock<std::mutex> lock(mMutex);
    if (idle()) return;
    // A halted queue is tried once more: the disk may have room again.
    mHalted = false;
    mFailure = nullptr;
    mWake.notify_one();
    mDone.wait(lock, [this] { return idle() || mHalted; });
    if (mFailure) {
        std::exception_ptr failure;
        std::swap(failure, mFailure);
        std::rethrow_exception(failure);
    }
}

bool TransactionQueue::isSettled() {
    std::lock_guard<std::mutex> lock(mMutex);
    return idle() || mHalted;
}

void TransactionQueue::work() {
    tOnWriter = true;
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStopping || (!mPending.empty() && !mHalted); });
        if (mPending.empty() || mHalted) return;  // stopping, with nothing left that can be committed
        // A copy: submit may grow the queue while the transaction runs.
        const Writes writes = mPending.front();
        mWriting = true;
        lock.unlock();
        std::exception_ptr failure;
        try {
            mRun(writes);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        mWriting = false;
        if (failure) {
            mFailure = failure;
            mHalted = true;
        } else {
            mPending.pop_front();
        }
        if (idle() || mHalted) mDone.notify_all();
    }
}
