// The queue of transactions, each kept at the front until it commits.
#include "data/TransactionQueue.h"

TransactionQueue::TransactionQueue(Runner run) : mRun(std::move(run)) {}

TransactionQueue::~TransactionQueue() { stop(); }

void TransactionQueue::submit(Writes writes) {
    submitWith([&] { mPending.push_back(std::move(writes)); });
}

std::function<void()> TransactionQueue::takeNext() {
    // A copy: submit may grow the queue while the transaction runs.
    return [this, writes = mPending.front()] {
        tOnWriter = true;
        mRun(writes);
    };
}

void TransactionQueue::finishNext(bool failed) {
    if (!failed) mPending.pop_front();
}
