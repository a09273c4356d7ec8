// Replays through the stage tool's rules: the solver's move function with the controller's results
// (the count, the goal, failing at the step count and when stuck), and the hint replay with its pages.
#include <climits>

#include "stagelib/HintPages.h"
#include "stagelib/Replay.h"
#include "stagelib/Rules.h"

namespace stagetool {

namespace {

Snapshot snapshotOf(const Board& board, const State& state, int count, Snapshot::Result result) {
    Snapshot out;
    out.piece = state.piece;
    out.count = count;
    out.result = result;
    for (int i = 0; i < board.cells; ++i) {
        const uint8_t top = state.top[size_t(i)];
        if (top == kCrap) out.crap.push_back(i);
        if (top >= kWalker) {
            const size_t k = top - kWalker;
            const int index = state.walkerIndex[k];
            out.animals.push_back({i, board.walkerDirections[k][size_t(index)], index});
        }
        if (state.broken[size_t(i)]) out.broken.push_back(i);
    }
    return out;
}

// One flick of the hint replay as the game's Simulator shows it: a flick that reaches the goal leaves the
// piece where the flick began.
MoveResult hintStep(const Board& board, State& state, int direction) {
    const int piece = state.piece;
    const MoveResult r = hintFlick(board, state, direction);
    if (r.kind == MoveResult::GOAL) state.piece = piece;
    return r;
}

class RulesReplayer : public Replayer {
public:
    RulesReplayer(const StageRecord& record, ReplayMode mode)
        : mStage(record.stage), mMode(mode), mBoard(record), mState(startState(mBoard)) {
        if (mMode == ReplayMode::PLAYED && !canMoveAny(mBoard, mState)) mResult = Snapshot::FAIL;
    }

    Snapshot snapshot() const override { return snapshotOf(mBoard, mState, mCount, mResult); }

    ReplayStep flick(int direction) override {
        if (mResult != Snapshot::NONE) return ReplayStep{direction, false, snapshot()};
        const MoveResult r = mMode == ReplayMode::PLAYED ? playFlick(mBoard, mState, direction)
                                                         : hintStep(mBoard, mState, direction);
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

// The hint replay up to the page's stop: before the first flick at count page - 1 that is a slippery
// move (limit INT_MAX: through every flick, or to the goal).
HintPage replayToPage(const Stage& stage, const Board& board, const std::vector<int>& flicks, int limit) {
    State state = startState(board);
    int count = 0;
    int next = 4;
    bool goal = false;
    for (int d : flicks) {
        if (isSlipMove(board, state, d) && count == limit - 1) {
            next = d;
            break;
        }
        const MoveResult r = hintStep(board, state, d);
        if (r.counted) ++count;
        if (r.kind == MoveResult::GOAL) {
            goal = true;
            break;
        }
    }
    return HintPage{next, snapshotOf(board, state, count, goal ? goalResult(stage, count) : Snapshot::NONE)};
}

}  // namespace

std::unique_ptr<Replayer> makeRulesReplayer(const StageRecord& record, ReplayMode mode) {
    return std::make_unique<RulesReplayer>(record, mode);
}

std::vector<HintPage> rulesHintPages(const StageRecord& record, const std::vector<int>& flicks, int pages) {
    const Board board(record);
    std::vector<HintPage> out;
    for (int page = 1; page <= pages; ++page) {
        HintPage p = replayToPage(record.stage, board, flicks, page);
        p.board.result = Snapshot::NONE;
        out.push_back(std::move(p));
    }
    return out;
}

Snapshot rulesHintEnd(const StageRecord& record, const std::vector<int>& flicks) {
    return replayToPage(record.stage, Board(record), flicks, INT_MAX).board;
}

}  // namespace stagetool
