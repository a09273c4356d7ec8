// The 0-1 breadth-first search and the choice among optimal sequences.
//
// The search stores every state it meets with its distance (counted moves), and nothing else: once the
// cheapest goal is known, every state at a smaller distance has been expanded, so the optimal sequences
// are exactly the paths along flicks that keep the distance consistent (distance of the next state =
// distance + cost), and a depth-first walk along them finds one. The preferred sequence is looked for
// among those paths: first one on which the hint replay stays on the played boards (a plain
// reachability search, since whether a flick keeps them together depends only on the state), then one
// on which the replay differs but still clears perfectly with a flick for every page (a search over
// pairs of boards, within a budget), and failing both the first optimal path in flick order.
#include "stagelib/Solver.h"

#include <algorithm>
#include <cstring>

#include "stagelib/StateCodec.h"
#include "stagelib/StateStore.h"

namespace stagetool {

const char* hintFitName(HintFit fit) {
    switch (fit) {
        case HintFit::SAME:
            return "same";
        case HintFit::CLEARS:
            return "clears";
        case HintFit::FAILS:
            return "fails";
        default:
            return "unknown";
    }
}

namespace {

constexpr uint16_t kUnreached = UINT16_MAX;

// The hint replay's progress along a flick sequence: its board, its count, and whether the page for
// the next counted move has found its flick.
struct HintTrack {
    State state;
    int count = 0;
    bool labelled = false;
    bool done = false;  // the replay reached the goal and stops

    // Replays one flick; false when the replay can no longer clear perfectly with `pages` pages.
    bool flick(const Board& board, int direction, int pages) {
        if (done) return true;
        if (!labelled && isSlipMove(board, state, direction)) labelled = true;
        const MoveResult r = hintFlick(board, state, direction);
        if (r.counted) {
            if (!labelled || count >= pages) return false;
            ++count;
            labelled = false;
        }
        if (r.kind == MoveResult::GOAL) done = true;
        return true;
    }
    bool cleared(const Board& board, int pages) const { return count == pages && onGoal(board, state); }
};

class Search {
public:
    Search(const Board& board, const SolveOptions& options)
        : mBoard(board),
          mOptions(options),
          mMaxStates(std::clamp<size_t>(options.maxStates, 1, StateStore::kMostKeys)),
          mCodec(board),
          mStore(mCodec.keySize(), sizeof(uint16_t), mMaxStates),
          mKey(mCodec.keySize()) {
        for (Moves& m : mMoves) m.keys.resize(4 * mCodec.keySize());
    }

    SolveResult run() {
        SolveResult result;
        bfs();
        result.states = mStore.size();
        result.aborted = mAborted;
        if (mBest == kUnreached) {
            result.bytes = bytes();
            return result;
        }
        result.solved = true;
        result.optimal = mBest;
        if (mOptions.checkHint) {
            if (searchOptimal(true, result.solution)) {
                result.hint = HintFit::SAME;
            } else if (searchClears(result.solution)) {
                result.hint = HintFit::CLEARS;
            } else {
                result.hint = HintFit::FAILS;
            }
        }
        if (result.solution.empty()) searchOptimal(false, result.solution);
        result.bytes = bytes();
        return result;
    }

private:
    size_t bytes() const {
        return mStore.bytes() + mExpanded.capacity() / 8 + mVisited.capacity() / 8 +
               mLowered.capacity() * sizeof(uint32_t);
    }


    uint32_t add(const uint8_t* key, uint64_t hash, bool& added) {
        const uint32_t index = mStore.insert(key, hash, added);
        if (added) {
            setDist(index, kUnreached);
            mExpanded.push_back(false);
        }
        return index;
    }
    // The distance lies in the state's record, beside its key.
    int dist(uint32_t index) const {
        uint16_t d;
        std::memcpy(&d, mStore.value(index), sizeof d);
        return d;
    }
    void setDist(uint32_t index, int d) {
        const uint16_t value = uint16_t(d);
        std::memcpy(mStore.value(index), &value, sizeof value);
    }
    uint32_t find(const State& s) {
        mCodec.encode(s, mKey.data());
        return mStore.find(mKey.data());
    }
    State load(uint32_t index) const {
        State s;
        mCodec.decode(mStore.key(index), s);
        return s;
    }

    // Layer by layer: every state at distance d is expanded before any at d + 1. A layer's states are
    // found by scanning the indices, since a state's distance is known when it is added: d + 1 for a
    // counted move from layer d, d for an uncounted one, and later lowered at most from d + 1 to d (by an
    // uncounted move met after the counted one). So layer d's states were all added from the start of
    // layer d - 1 on; those added during the scan lie ahead of it, and the few lowered behind it are
    // expanded at once from a stack.
    //
    // A state's moves are added only once the next state's moves are worked out, so that the table
    // slots they need arrive meanwhile. The states are still added in the same order.
    void bfs() {
        bool added = false;
        mCodec.encode(startState(mBoard), mKey.data());
        setDist(add(mKey.data(), mStore.hash(mKey.data()), added), 0);
        size_t from = 0;  // where the additions of the layer before began
        const auto belowStepCount = [&](int d) { return mOptions.limit < 0 || d < mOptions.limit; };
        for (int d = 0; d <= mDeepest && d < mBest && belowStepCount(d); ++d) {
            const size_t layerFrom = from;
            from = mStore.size();
            Moves* ahead = &mMoves[0];
            Moves* waiting = nullptr;  // worked out, not yet added
            size_t i = layerFrom;
            while (true) {
                for (; i < mStore.size(); ++i) {
                    if (mExpanded[i] || dist(uint32_t(i)) != d) continue;
                    mCursor = uint32_t(i);
                    workOut(mCursor, *ahead);
                    if (waiting && !addAndExpandLowered(*waiting, d)) return;
                    waiting = ahead;
                    ahead = ahead == &mMoves[0] ? &mMoves[1] : &mMoves[0];
                    if (d >= mBest) return;  // an uncounted move reached the goal: nothing left costs less
                }
                if (!waiting) break;
                if (!addAndExpandLowered(*waiting, d)) return;  // may add states to scan at d
                waiting = nullptr;
            }
        }
    }

    // One state's moves to add: their keys, hashes and distances.
    struct Moves {
        std::vector<uint8_t> keys;
        uint64_t hashes[4];
        int costs[4];
        int count = 0;
    };

    // Works out the state's moves and starts fetching their table slots.
    void workOut(uint32_t u, Moves& out) {
        mExpanded[u] = true;
        const int d = dist(u);
        const State s = load(u);
        out.count = 0;
        for (int flick = 0; flick < 4; ++flick) {
            State next = s;
            const MoveResult r = playFlick(mBoard, next, flick);
            const int cost = d + (r.counted ? 1 : 0);
            if (r.kind == MoveResult::GOAL) {
                mBest = std::min(mBest, cost);
                continue;
            }
            // Off the goal, reaching the step count fails, and so does a piece that cannot move.
            if ((r.kind != MoveResult::PUSH && r.kind != MoveResult::SLIDE) ||
                (mOptions.limit >= 0 && cost >= mOptions.limit) || !canMoveAny(mBoard, next))
                continue;
            uint8_t* key = &out.keys[size_t(out.count) * mCodec.keySize()];
            mCodec.encode(next, key);
            out.hashes[out.count] = mStore.hash(key);
            mStore.prefetch(out.hashes[out.count]);
            out.costs[out.count++] = cost;
        }
    }

    // Adds the moves, then expands at once the states they lowered to distance d behind the scan; false
    // when the search gives up at the state limit.
    bool addAndExpandLowered(const Moves& moves, int d) {
        if (!addMoves(moves)) return false;
        while (d < mBest && !mLowered.empty()) {
            const uint32_t u = mLowered.back();
            mLowered.pop_back();
            if (mExpanded[u]) continue;
            workOut(u, mMoves[2]);
            if (!addMoves(mMoves[2])) return false;
        }
        return true;
    }

    bool addMoves(const Moves& moves) {
        for (int m = 0; m < moves.count; ++m) {
            if (mStore.size() >= mMaxStates) {
                mAborted = mBest == kUnreached;
                return false;
            }
            bool added = false;
            const uint32_t v = add(&moves.keys[size_t(m) * mCodec.keySize()], moves.hashes[m], added);
            const int cost = moves.costs[m];
            if (cost < dist(v)) {
                setDist(v, cost);
                mDeepest = std::max(mDeepest, cost);
                if (!added && v < mCursor) mLowered.push_back(v);
            }
        }
        return true;
    }

    // The next state along an optimal path, or kNone: the flick keeps the distance consistent and stays
    // below the goal's distance.
    uint32_t optimalNext(uint32_t u, const State& next, const MoveResult& r) {
        const int cost = dist(u) + (r.counted ? 1 : 0);
        if (cost >= mBest) return StateStore::kNone;
        const uint32_t v = find(next);
        if (v == StateStore::kNone || dist(v) != cost) return StateStore::kNone;
        return v;
    }

    // An optimal sequence; with `sameInHint`, one along which the hint replay's board equals the played
    // one after every flick and every counted move is one the hint's page test picks.
    bool searchOptimal(bool sameInHint, std::vector<int>& out) {
        struct Frame {
            uint32_t node;
            State state;
            int nextFlick;
        };
        mVisited.assign(mStore.size(), false);
        std::vector<Frame> stack{{0, load(0), 0}};
        mVisited[0] = true;
        std::vector<int> path;
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.nextFlick == 4) {
                stack.pop_back();
                if (!path.empty()) path.pop_back();
                continue;
            }
            const int flick = f.nextFlick++;
            State played = f.state;
            const MoveResult r = playFlick(mBoard, played, flick);
            if (r.kind == MoveResult::BUMP) continue;
            State hinted = f.state;
            MoveResult h;
            if (sameInHint) {
                if (r.counted && !isSlipMove(mBoard, f.state, flick)) continue;
                h = hintFlick(mBoard, hinted, flick);
                if (h.counted != r.counted) continue;
            }
            if (r.kind == MoveResult::GOAL) {
                // The hint stops at the goal, or (after a jump onto it) simply stands there.
                if (dist(f.node) + 1 == mBest && (!sameInHint || onGoal(mBoard, hinted))) {
                    out = path;
                    out.push_back(flick);
                    return true;
                }
                continue;
            }
            if (sameInHint && (h.kind == MoveResult::GOAL || !(hinted == played))) continue;
            const uint32_t v = optimalNext(f.node, played, r);
            if (v == StateStore::kNone || mVisited[v]) continue;
            mVisited[v] = true;
            path.push_back(flick);
            stack.push_back({v, played, 0});
        }
        return false;
    }

    // An optimal sequence that the hint replay clears perfectly, with a flick for every page, although
    // its boards differ from the played ones somewhere.
    bool searchClears(std::vector<int>& out) {
        struct Frame {
            uint32_t node;
            State state;
            HintTrack hint;
            int nextFlick;
        };
        // The pairs met: the state's index, the hint's board, its count and flags.
        const size_t boardAt = sizeof(uint32_t), countAt = boardAt + mCodec.keySize();
        std::vector<uint8_t> pair(countAt + 3);
        StateStore seen(pair.size(), 0, std::min(mOptions.hintBudget, StateStore::kMostKeys - 1) + 1);
        auto visit = [&](uint32_t node, const HintTrack& h) {
            std::memcpy(pair.data(), &node, sizeof node);
            mCodec.encode(h.state, pair.data() + boardAt);
            pair[countAt] = uint8_t(h.count & 0xFF);
            pair[countAt + 1] = uint8_t(h.count >> 8);
            pair[countAt + 2] = uint8_t(h.labelled | (h.done << 1));
            bool added = false;
            seen.insert(pair.data(), added);
            return added;
        };
        HintTrack first;
        first.state = load(0);
        std::vector<Frame> stack{{0, first.state, first, 0}};
        visit(0, first);
        std::vector<int> path;
        while (!stack.empty()) {
            if (seen.size() > mOptions.hintBudget) return false;
            Frame& f = stack.back();
            if (f.nextFlick == 4) {
                stack.pop_back();
                if (!path.empty()) path.pop_back();
                continue;
            }
            const int flick = f.nextFlick++;
            State played = f.state;
            const MoveResult r = playFlick(mBoard, played, flick);
            if (r.kind == MoveResult::BUMP) continue;
            HintTrack hint = f.hint;
            if (!hint.flick(mBoard, flick, mBest)) continue;
            if (r.kind == MoveResult::GOAL) {
                if (dist(f.node) + 1 == mBest && hint.cleared(mBoard, mBest)) {
                    out = path;
                    out.push_back(flick);
                    return true;
                }
                continue;
            }
            const uint32_t v = optimalNext(f.node, played, r);
            if (v == StateStore::kNone || !visit(v, hint)) continue;
            path.push_back(flick);
            stack.push_back({v, played, hint, 0});
        }
        return false;
    }

    const Board& mBoard;
    SolveOptions mOptions;
    size_t mMaxStates;
    StateCodec mCodec;
    StateStore mStore;
    std::vector<uint8_t> mKey;
    Moves mMoves[3];  // worked out ahead, waiting, and for a lowered state
    std::vector<bool> mExpanded;
    std::vector<uint32_t> mLowered;  // states lowered to the layer's distance behind its scan
    uint32_t mCursor = 0;            // the state the layer's scan is at
    int mDeepest = 0;                // the largest distance given so far
    std::vector<bool> mVisited;
    int mBest = kUnreached;
    bool mAborted = false;
};

}  // namespace

SolveResult solve(const Board& board, const SolveOptions& options) {
    return Search(board, options).run();
}

HintFit hintFitOf(const Board& board, const std::vector<int>& flicks, int perfectCount) {
    State played = startState(board);
    HintTrack hint;
    hint.state = played;
    bool same = true;
    for (int flick : flicks) {
        const MoveResult r = playFlick(board, played, flick);
        if (!hint.flick(board, flick, perfectCount)) return HintFit::FAILS;
        if (r.kind == MoveResult::GOAL) {
            if (!hint.cleared(board, perfectCount)) return HintFit::FAILS;
            return same ? HintFit::SAME : HintFit::CLEARS;
        }
        same = same && !hint.done && hint.state == played;
    }
    return HintFit::FAILS;
}

}  // namespace stagetool
