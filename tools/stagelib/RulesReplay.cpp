// Replays through the stage tool's rules: the solver's move function with the controller's results
// (the count, the goal, failing at the step count and when stuck).
#include "stagelib/Replay.h"
#include "stagelib/Rules.h"

namespace stagetool {

namespace {

class RulesReplayer : public Replayer {
public:
    RulesReplayer(const StageRecord& record, ReplayMode mode)
        : mStage(record.stage), mMode(mode), mBoard(record), mState(startState(mBoard)) {
        if (mMode == ReplayMode::PLAYED && !canMoveAny(mBoard, mState)) mResult = Snapshot::FAIL;
    }

    Snapshot snapshot() const override {
        Snapshot out;
        out.piece = mState.piece;
        out.count = mCount;
        out.result = mResult;
        for (int i = 0; i < mBoard.cells; ++i) {
            const uint8_t top = mState.top[size_t(i)];
            if (top == kCrap) out.crap.push_back(i);
            if (top >= kWalker) {
                const size_t k = top - kWalker;
                const int index = mState.walkerIndex[k];
                out.animals.push_back({i, mBoard.walkerDirections[k][size_t(index)], index});
            }
            if (mState.broken[size_t(i)]) out.broken.push_back(i);
        }
        return out;
    }

    ReplayStep flick(int direction) override {
        if (mResult != Snapshot::NONE) return ReplayStep{direction, false, snapshot()};
        const MoveResult r = mMode == ReplayMode::PLAYED ? playFlick(mBoard, mState, direction)
                                                         : hintFlick(mBoard, mState, direction);
        if (r.counted) ++mCount;
        if (r.kind == MoveResult::GOAL) {
            mResult = goalResult(mStage, mCount);
        } else if (mMode == ReplayMode::PLAYED) {
            // Off the goal: reaching the step count fails at once, and so does a piece that cannot move.
            if ((r.counted && mCount >= mStage.step_count) || !canMoveAny(mBoard, mState))
                mResult = Snapshot::FAIL;
        }
        return ReplayStep{direction, true, snapshot()};
    }

    bool isSlipMove(int direction) const override {
        return mMode == ReplayMode::HINT && stagetool::isSlipMove(mBoard, mState, direction);
    }

private:
    Stage mStage;
    ReplayMode mMode;
    Board mBoard;
    State mState;
    int mCount = 0;
    Snapshot::Result mResult = Snapshot::NONE;
};

}  // namespace

std::unique_ptr<Replayer> makeRulesReplayer(const StageRecord& record, ReplayMode mode) {
    return std::make_unique<RulesReplayer>(record, mode);
}

}  // namespace stagetool
