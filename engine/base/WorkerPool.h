// A few background threads that run jobs in the order they were queued (decoding pictures while the game
// thread keeps drawing). Jobs must not touch the scene graph; they hand their results back through
// objects of their own.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class WorkerPool {
public:
    // `threads` = 0 picks one fewer than the machine's cores, at least one and at most four.
    explicit WorkerPool(unsigned threads = 0);
    // Finishes the jobs already running, drops the queued ones and joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void post(std::function<void()> job);
    unsigned threadCount() const { return unsigned(mThreads.size()); }

private:
    void work();

    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<std::function<void()>> mJobs;
    bool mStopping = false;
    std::vector<std::thread> mThreads;
};

}  // namespace eng
