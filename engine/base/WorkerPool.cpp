// The worker pool.
#include "engine/base/WorkerPool.h"

#include <algorithm>

namespace eng {

// Worker threads sleep on a condition variable and take jobs from the front of one mutex-guarded
// queue, which post fills from the back.
WorkerPool::WorkerPool(unsigned threads) {
    // Eight cores give 4 threads; an unknown count, reported as 0, gives 1.
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 2u, 5u) - 1;
    for (unsigned i = 0; i < threads; ++i) mThreads.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
        mJobs.clear();
    }
    mWake.notify_all();
    for (std::thread& thread : mThreads) thread.join();
}

void WorkerPool::post(std::function<void()> job) {
    {
        std::lock_guard lock(mMutex);
        mJobs.push_back(std::move(job));
    }
    mWake.notify_one();
}

void WorkerPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mMutex);
            mWake.wait(lock, [this] { return mStopping || !mJobs.empty(); });
            if (mStopping) return;
            job = std::move(mJobs.front());
            mJobs.pop_front();
        }
        // Runs unlocked, so other workers and post can use the queue meanwhile.
        job();
    }
}

}  // namespace eng
