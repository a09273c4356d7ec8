// A share of one frame's time for work that comes in pieces (uploads, decoded pictures handed in): the
// first piece always goes, so that a large one cannot stall its queue; another starts only while one as
// long as the longest so far still fits in what is left.
#pragma once

#include <algorithm>
#include <chrono>

namespace eng {

class FrameBudget {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameBudget(Clock::duration budget) : mBudget(budget), mStart(Clock::now()), mPieceStart(mStart) {}

    bool roomForAnother() const { return mPieceStart - mStart + mLongest < mBudget; }
    // Ends the piece begun at the last call (or at construction).
    void pieceDone() {
        const Clock::time_point now = Clock::now();
        mLongest = std::max(mLongest, now - mPieceStart);
        mPieceStart = now;
    }

private:
    Clock::duration mBudget;
    Clock::time_point mStart, mPieceStart;
    Clock::duration mLongest{};
};

}  // namespace eng
