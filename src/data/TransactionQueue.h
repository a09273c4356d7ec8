// Database transactions run on a writer thread of their own, in the order they were handed in, so the
// thread that hands them in never waits for their commit (the disk's sync). The writer opens its own
// connection for each (connections are per thread), so each transaction is as atomic as one run in place.
//
// A transaction that fails is rolled back by the runner and kept at the head of the queue, which halts:
// the next submit or flush, on the caller's thread, throws the failure and tries the queue again from that
// transaction (a rolled-back transaction run again is the same as run once). So nothing handed in is
// dropped, and nothing handed in after a failed transaction is committed before it.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class TransactionQueue {
public:
    using Writes = std::function<void()>;
    // Runs one transaction's writes on the writer thread: commits them, or rolls back and throws.
    using Runner = std::function<void(const Writes&)>;

    explicit TransactionQueue(Runner run);
    // Runs what still waits (a failure is only logged: there is no caller left to tell), then stops.
    ~TransactionQueue();
    TransactionQueue(const TransactionQueue&) = delete;
    TransactionQueue& operator=(const TransactionQueue&) = delete;

    // Queues a transaction and returns at once. Throws the failure of an earlier one, if one failed since
    // the last call (the new one is queued all the same, behind the failed one).
    void submit(Writes writes);
    // Waits until every transaction handed in so far is committed; throws the failure when one is not.
    void flush();
    // True when nothing waits or runs, or when a failure waits to be thrown by the next submit or flush.
    bool isSettled();
    // True on a queue's writer thread (whose statements must not wait for the queue they run in).
    static bool isWriterThread() { return tOnWriter; }

private:
    void work();
    bool idle() const { return mPending.empty() && !mWriting; }

    Runner mRun;
    std::mutex mMutex;
    std::condition_variable mWake;  // the writer: work or stop
    std::condition_variable mDone;  // flush: idle, or halted by a failure
    std::deque<Writes> mPending;    // the running transaction stays at the front until it commits
    bool mWriting = false;
    bool mHalted = false;  // a transaction failed: nothing runs until the next submit or flush
    bool mStopping = false;
    std::exception_ptr mFailure;
    std::thread mThread;  // started by the first submit
    static inline thread_local bool tOnWriter = false;
};
