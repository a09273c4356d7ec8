// Database transactions run on a writer thread of their own, in the order they were handed in, so the
// thread that hands them in never waits for their commit (the disk's sync). The writer opens its own
// connection for each (connections are per thread), so each transaction is as atomic as one run in place.
//
// A transaction that fails is rolled back by the runner and kept at the head of the queue, which halts:
// the next submit or flush, on the caller's thread, throws the failure and tries the queue again from that
// transaction (a rolled-back transaction run again is the same as run once). So nothing handed in is
// dropped, and nothing handed in after a failed transaction is committed before it.
#pragma once

#include <deque>
#include <functional>

#include "engine/platform/RetryingWorker.h"

class TransactionQueue : public eng::RetryingWorker {
public:
    using Writes = std::function<void()>;
    // Runs one transaction's writes on the writer thread: commits them, or rolls back and throws.
    using Runner = std::function<void(const Writes&)>;

    explicit TransactionQueue(Runner run);
    // Runs what still waits (a failure is only logged: there is no caller left to tell), then stops.
    ~TransactionQueue() override;

    // Queues a transaction and returns at once. Throws the failure of an earlier one, if one failed since
    // the last call (the new one is queued all the same, behind the failed one).
    void submit(Writes writes);
    // True on a queue's writer thread (whose statements must not wait for the queue they run in).
    static bool isWriterThread() { return tOnWriter; }

private:
    bool hasQueued() const override { return !mPending.empty(); }
    std::function<void()> takeNext() override;
    void finishNext(bool failed) override;

    Runner mRun;
    std::deque<Writes> mPending;  // the running transaction stays at the front until it commits
    static inline thread_local bool tOnWriter = false;
};
