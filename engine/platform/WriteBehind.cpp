// The queue of one snapshot per file.
#include "engine/platform/WriteBehind.h"

namespace eng {

WriteBehind::WriteBehind(WriteFn write) : mWrite(std::move(write)) {}

WriteBehind::~WriteBehind() { stop(); }

void WriteBehind::submit(const std::string& path, std::string content) {
    submitWith([&] { mPending[path] = std::move(content); });
}

std::function<void()> WriteBehind::takeNext() {
    auto next = mPending.begin();
    mWritingPath = next->first;
    mWritingContent = std::move(next->second);
    mPending.erase(next);
    // Only the worker thread touches the two members until finishNext.
    return [this] { mWrite(mWritingPath, mWritingContent); };
}

void WriteBehind::finishNext(bool failed) {
    // Kept for the next try unless a newer snapshot of the file came meanwhile.
    if (failed) mPending.emplace(mWritingPath, std::move(mWritingContent));
    mWritingContent.clear();
}

}  // namespace eng
