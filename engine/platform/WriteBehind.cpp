// The writer thread, its queue of one snapshot per file, and failures handed back to the caller.
#include "engine/platform/WriteBehind.h"

#include <iostream>

namespace eng {

WriteBehind::WriteBehind(WriteFn write) : mWrite(std::move(write)) {}

WriteBehind::~WriteBehind() {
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

void WriteBehind::submit(const std::string& path, std::string content) {
    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mPending[path] = std::move(content);
        mHalted = false;
        std::swap(failure, mFailure);
        if (!mThread.joinable()) mThread = std::thread([this] { run(); });
    }
    mWake.notify_one();
    if (failure) std::rethrow_exception(failure);
}

void WriteBehind::flush() {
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

void WriteBehind::run() {
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStopping || (!mPending.empty() && !mHalted); });
        if (mPending.empty() || mHalted) return;  // stopping, with nothing left that can be stored
        auto next = mPending.begin();
        const std::string path = next->first;
        std::string content = std::move(next->second);
        mPending.erase(next);
        mWriting = true;
        lock.unlock();
        std::exception_ptr failure;
        try {
            mWrite(path, content);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        mWriting = false;
        if (failure) {
            // Kept for the next try unless a newer snapshot of the file came meanwhile.
            mPending.emplace(path, std::move(content));
            mFailure = failure;
            mHalted = true;
        }
        if (idle() || mHalted) mDone.notify_all();
    }
}

}  // namespace eng
