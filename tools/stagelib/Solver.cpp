// The 0-1 breadth-first search and the choice among optimal sequences.
//
// The search stores every state it meets with its distance (counted moves) and the flick that first
// reached it at that distance. Once the cheapest goal is known, every state at a smaller distance has
// been expanded, so the optimal sequences are exactly the paths along flicks that keep the distance
// consistent (distance of the next state = distance + cost). The preferred sequence is looked for among
// those paths: first one on which the hint replay stays on the played boards (a plain reachability
// search, since whether a flick keeps them together depends only on the state), then one on which the
// replay differs but still clears perfectly with a flick for every page (a search over pairs of boards,
// within a budget).
#include "stagelib/Solver.h"

#include <deque>
#include <string>
#include <unordered_set>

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
        : mBoard(board), mOptions(options), mCodec(board), mStore(mCodec.keySize()), mKey(mCodec.keySize()) {}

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
        result.solution = pathTo(mGoalFrom);
        result.solution.push_back(mGoalFlick);
        if (mOptions.checkHint) {
            result.hint = HintFit::FAILS;
            std::vector<int> chosen;
            if (searchSame(chosen)) {
                result.hint = HintFit::SAME;
                result.solution = chosen;
            } else if (searchClears(chosen)) {
                result.hint = HintFit::CLEARS;
                result.solution = chosen;
            }
        }
        result.bytes = bytes();
        return result;
    }

private:
    size_t bytes() const {
        return mStore.bytes() + mDist.capacity() * sizeof(uint16_t) + mParent.capacity() * sizeof(uint32_t) +
               mParentFlick.capacity() + mExpanded.capacity() + mVisited.capacity();
    }

    uint32_t add(const State& s, bool& added) {
        mCodec.encode(s, mKey.data());
        const uint32_t index = mStore.insert(mKey.data(), added);
        if (added) {
            mDist.push_back(kUnreached);
            mParent.push_back(StateStore::kNone);
            mParentFlick.push_back(0);
            mExpanded.push_back(0);
        }
        return index;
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

    void bfs() {
        bool added = false;
        const uint32_t start = add(startState(mBoard), added);
        mDist[start] = 0;
        std::deque<uint32_t> queue{start};
        while (!queue.empty()) {
            const uint32_t u = queue.front();
            queue.pop_front();
            if (mExpanded[u]) continue;  // met again at a smaller distance and expanded then
            mExpanded[u] = 1;
            const int d = mDist[u];
            if (d >= mBest) break;  // everything left costs at least as much as the goal found
            if (mOptions.limit >= 0 && d >= mOptions.limit) continue;  // failed at the step count
            const State s = load(u);
            for (int flick = 0; flick < 4; ++flick) {
                State next = s;
                const MoveResult r = playFlick(mBoard, next, flick);
                if (r.kind == MoveResult::BUMP) continue;
                const int cost = d + (r.counted ? 1 : 0);
                if (r.kind == MoveResult::GOAL) {
                    if (cost < mBest) {
                        mBest = cost;
                        mGoalFrom = u;
                        mGoalFlick = flick;
                    }
                    continue;
                }
                // Off the goal, reaching the step count fails, and so does a piece that cannot move.
                if (mOptions.limit >= 0 && cost >= mOptions.limit) continue;
                if (!canMoveAny(mBoard, next)) continue;
                if (mStore.size() >= mOptions.maxStates) {
                    mAborted = mBest == kUnreached;
                    return;
                }
                const uint32_t v = add(next, added);
                if (cost < mDist[v]) {
                    mDist[v] = uint16_t(cost);
                    mParent[v] = u;
                    mParentFlick[v] = uint8_t(flick);
                    if (r.counted) {
                        queue.push_back(v);
                    } else {
                        queue.push_front(v);
                    }
                }
            }
        }
    }

    std::vector<int> pathTo(uint32_t node) const {
        std::vector<int> path;
        for (uint32_t v = node; mParent[v] != StateStore::kNone; v = mParent[v])
            path.push_back(mParentFlick[v]);
        return {path.rbegin(), path.rend()};
    }

    // The next state along an optimal path, or kNone: the flick keeps the distance consistent and stays
    // below the goal's distance.
    uint32_t optimalNext(uint32_t u, const State& next, const MoveResult& r) {
        const int cost = mDist[u] + (r.counted ? 1 : 0);
        if (cost >= mBest) return StateStore::kNone;
        const uint32_t v = find(next);
        if (v == StateStore::kNone || mDist[v] != cost) return StateStore::kNone;
        return v;
    }

    // An optimal sequence along which the hint replay's board equals the played one after every flick
    // and every counted move is one the hint's page test picks.
    bool searchSame(std::vector<int>& out) {
        struct Frame {
            uint32_t node;
            State state;
            int nextFlick;
        };
        mVisited.assign(mStore.size(), 0);
        std::vector<Frame> stack{{0, load(0), 0}};
        mVisited[0] = 1;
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
            if (r.counted && !isSlipMove(mBoard, f.state, flick)) continue;
            State hinted = f.state;
            const MoveResult h = hintFlick(mBoard, hinted, flick);
            if (h.counted != r.counted) continue;
            if (r.kind == MoveResult::GOAL) {
                // The hint stops at the goal, or (after a jump onto it) simply stands there.
                if (mDist[f.node] + 1 == mBest && onGoal(mBoard, hinted)) {
                    out = path;
                    out.push_back(flick);
                    return true;
                }
                continue;
            }
            if (h.kind == MoveResult::GOAL || !(hinted == played)) continue;
            const uint32_t v = optimalNext(f.node, played, r);
            if (v == StateStore::kNone || mVisited[v]) continue;
            mVisited[v] = 1;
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
        std::unordered_set<std::string> seen;
        std::vector<uint8_t> hintKey(mCodec.keySize());
        auto visit = [&](uint32_t node, const HintTrack& h) {
            mCodec.encode(h.state, hintKey.data());
            std::string key(reinterpret_cast<const char*>(&node), sizeof node);
            key.append(reinterpret_cast<const char*>(hintKey.data()), hintKey.size());
            key += char(h.count & 0xFF);
            key += char(h.count >> 8);
            key += char(h.labelled | (h.done << 1));
            return seen.insert(std::move(key)).second;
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
                if (mDist[f.node] + 1 == mBest && hint.cleared(mBoard, mBest)) {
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
    StateCodec mCodec;
    StateStore mStore;
    std::vector<uint8_t> mKey;
    std::vector<uint16_t> mDist;
    std::vector<uint32_t> mParent;
    std::vector<uint8_t> mParentFlick;
    std::vector<uint8_t> mExpanded;
    std::vector<uint8_t> mVisited;
    int mBest = kUnreached;
    uint32_t mGoalFrom = 0;
    int mGoalFlick = 0;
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
