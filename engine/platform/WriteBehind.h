// Whole-file snapshots written on a thread of their own, so the game thread never waits on the disk for
// them. Snapshots of a file are stored in the order they were handed in; one handed in while an older one
// of the same file still waits replaces it (each is complete, so skipping the older never stores an older
// state after a newer one). A failed write keeps its snapshot waiting: the next submit or flush, on the
// caller's thread, tries it again and throws the failure.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/platform/RetryingWorker.h"

namespace eng {

class WriteBehind : public RetryingWorker {
public:
    // What stores one snapshot (replaceFileDurably in the game; tests may slow it or stop the process).
    using WriteFn = std::function<void(const std::string& path, const std::string& content)>;
    explicit WriteBehind(WriteFn write);
    // Stores what still waits (a failure is only logged: there is no caller left to tell), then stops.
    ~WriteBehind() override;

    // Queues `content` as the next state of `path` and returns at once. Throws the failure of an earlier
    // write, if one failed since the last call (the new snapshot is queued all the same).
    void submit(const std::string& path, std::string content);

private:
    bool hasQueued() const override { return !mPending.empty(); }
    std::function<void()> takeNext() override;
    void finishNext(bool failed) override;

    WriteFn mWrite;
    std::map<std::string, std::string> mPending;
    std::string mWritingPath;  // the snapshot being written, out of the queue meanwhile
    std::string mWritingContent;
};

}  // namespace eng
