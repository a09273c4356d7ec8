// Whole-file snapshots written on a thread of their own, so the game thread never waits on the disk for
// them. Snapshots of a file are stored in the order they were handed in; one handed in while an older one
// of the same file still waits replaces it (each is complete, so skipping the older never stores an older
// state after a newer one). A failed write keeps its snapshot waiting: the next submit or flush, on the
// caller's thread, tries it again and throws the failure.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

class WriteBehind {
public:
    // What stores one snapshot (replaceFileDurably in the game; tests may slow it or stop the process).
    using WriteFn = std::function<void(const std::string& path, const std::string& content)>;
    explicit WriteBehind(WriteFn write);
    // Stores what still waits (a failure is only logged: there is no caller left to tell), then stops.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Queues `content` as the next state of `path` and returns at once. Throws the failure of an earlier
    // write, if one failed since the last call (the new snapshot is queued all the same).
    void submit(const std::string& path, std::string content);
    // Waits until every snapshot handed in so far is stored; throws the failure when one cannot be.
    void flush();

private:
    void run();
    bool idle() const { return mPending.empty() && !mWriting; }

    WriteFn mWrite;
    std::mutex mMutex;
    std::condition_variable mWake;  // the writer: work or stop
    std::condition_variable mDone;  // flush: idle, or halted by a failure
    std::map<std::string, std::string> mPending;
    bool mWriting = false;
    bool mHalted = false;  // a write failed: nothing is tried until the next submit or flush
    bool mStopping = false;
    std::exception_ptr mFailure;
    std::thread mThread;  // started by the first submit
};

}  // namespace eng
