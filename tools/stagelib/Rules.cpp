// The board's rules on flat arrays. Each function names the board operation it mirrors, so the two can
// be read side by side; the differential test holds them to the same results.
#include "stagelib/Rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string>

#include "puzzle/GameDefine.h"
#include "text/StringUtil.h"

namespace stagetool {

// Works out what one flick does to a board held in flat arrays. The Board constructor turns a
// stage record into fixed data, startState makes the first State from it, and playFlick or
// hintFlick changes that State in place through a short-lived Play. Within an ordinary slide the
// piece moves first, then an obstacle may be pushed, then the walking obstacles step, and last
// they plan their turns; each phase reads what the one before wrote, so the order decides the
// result. The piece lives only in State::piece, not among the cell tops.
bool readDirectionList(const std::string& text, std::vector<int>& out) {
    out.clear();
    for (const std::string& piece : StringUtil::split(text, ',')) {
        const char* begin = piece.data();
        const char* end = begin + piece.size();
        while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
        while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
        int value = 0;
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        // from_chars stops at the first character it cannot use, so the test on ptr is what
        // rejects "2x"; a number too large for int is rejected through ec. After a false return,
        // out may still hold the pieces read before the bad one.
        if (ec != std::errc() || ptr != end || begin == end) return false;
        out.push_back(value);
    }
    return !out.empty();
}

namespace {

// One board with one state: the queries and commands of the game's board, by the same names.
class Play {
public:
    // Holds references only, so the board and state must outlive it, and every command writes
    // straight into the caller's state.
    Play(const Board& b, State& s) : b(b), s(s) {}

    bool valid(int i) const { return i >= 0 && i < b.cells; }
    int square(int i) const { return b.square[size_t(i)]; }
    bool isCrap(int i) const { return s.top[size_t(i)] == kCrap; }
    bool isWalker(int i) const { return valid(i) && s.top[size_t(i)] >= kWalker; }

    // Square answers.
    bool squareCanSlipTo(int i) const {
        // A crack can be entered until it has broken; from then on it blocks like a rock.
        const int t = square(i);
        return t == StageSquare::ROCK ? false : t == StageSquare::CRACK ? !s.broken[size_t(i)] : true;
    }
    bool squareIsSliping(int i) const {
        const int t = square(i);
        if (t == StageSquare::CRACK) return !s.broken[size_t(i)];
        return t == StageSquare::JUMP || t == StageSquare::NORMAL;
    }
    bool squareIsStop(int i) const {
        return square(i) == StageSquare::GOAL || square(i) == StageSquare::GROUND;
    }
    bool enableBarricadeOn(int i) const { return squareCanSlipTo(i); }

    // Field queries.
    int getSlipToIndex(int i, int d) const {
        // Rows grow upwards: on a board 5 wide and 4 high, UP from cell 7 gives 12, and UP from 17
        // gives -1 because row 3 is the last. LEFT from cell 0 also gives -1, since i - 1 is
        // itself -1 even where the division rounds to row 0.
        if (!valid(i)) return -1;
        const int w = b.width, row = i / w;
        switch (d) {
            case GameDefine::UP:
                return row >= b.height - 1 ? -1 : i + w;
            case GameDefine::DOWN:
                return row <= 0 ? -1 : i - w;
            case GameDefine::RIGHT:
                return (i + 1) / w != row ? -1 : i + 1;
            case GameDefine::LEFT:
                return (i - 1) / w != row ? -1 : i - 1;
            default:
                return -1;
        }
    }
    // The walking obstacles look ahead with this. A number in their list that is none of the four
    // directions gives -1, which counts as blocked, so the obstacle stays put and turns on to its
    // next entry.
    int getDirectionIndex(int i, int d) const {
        if (!valid(i)) return -1;
        const int w = b.width, col = i % w;
        int next = -1;
        switch (d) {
            case GameDefine::UP:
                next = i + w;
                break;
            case GameDefine::DOWN:
                next = i - w;
                break;
            case GameDefine::RIGHT:
                next = col == w - 1 ? -1 : i + 1;
                break;
            case GameDefine::LEFT:
                next = col == 0 ? -1 : i - 1;
                break;
            default:
                return -1;
        }
        return valid(next) ? next : -1;
    }
    // Looks at the square and at what stands on it, but not at the piece, which has no entry in
    // top.
    bool isEnterable(int i) const { return squareCanSlipTo(i) && s.top[size_t(i)] == kEmpty; }
    bool canMoveTo(int i, int d) const {
        const int n = getSlipToIndex(i, d);
        return n >= 0 && isEnterable(n);
    }
    // Here c is the piece's cell. It has to be excluded by hand, or a walking obstacle could step
    // onto the piece.
    bool isCanSlipIndex(int i, int c) const { return valid(i) && isEnterable(i) && i != c; }
    bool isSlipSquare(int i) const { return square(i) != StageSquare::GROUND; }
    bool isSlipMove(int i, int d) const {
        // This test comes first because it also guarantees that the neighbour looked up below is
        // on the board.
        if (!canMoveTo(i, d)) return false;
        return squareIsSliping(i) || squareIsSliping(getSlipToIndex(i, d));
    }
    // A push needs the pushed obstacle right next to i and an empty, enterable cell behind it.
    // With width 5, pushing RIGHT from 6 needs the obstacle on 7 and room on 8; two obstacles in a
    // row do not move.
    bool isMoveoutEnable(int i, int d) const {
        const int n = getSlipToIndex(i, d);
        if (n < 0 || !isCrap(n)) return false;
        const int m = getSlipToIndex(n, d);
        return m >= 0 && s.top[size_t(m)] == kEmpty && enableBarricadeOn(m);
    }
    bool canMoveAny(int i) const {
        for (int d : {GameDefine::UP, GameDefine::DOWN, GameDefine::RIGHT, GameDefine::LEFT}) {
            if (isMoveoutEnable(i, d) || canMoveTo(i, d)) return true;
        }
        return false;
    }
    int getJumpIndex(int i, int d) const {
        if (d < GameDefine::UP || d > GameDefine::LEFT) return i;
        const int w = b.width, row = i / w;
        int j = i;
        // Passes over rocks, broken cracks and occupied cells until a cell can be entered. If the
        // board ends first, the answer is i, so the piece stays on the pad it jumped from.
        while (true) {
            switch (d) {
                case GameDefine::UP:
                    j += w;
                    break;
                case GameDefine::DOWN:
                    j -= w;
                    break;
                case GameDefine::RIGHT:
                    j += 1;
                    if (j / w != row) j = -1;
                    break;
                default:
                    j -= 1;
                    if (j / w != row) j = -1;
                    break;
            }
            if (!valid(j)) return i;
            if (isEnterable(j)) return j;
        }
    }

    // Field commands.
    void moved(int i) {
        // Called with the cell being left, not the one being entered. A crack therefore carries
        // whatever stands on it and breaks on departure, whether that was the piece, a pushed
        // obstacle or a walking one.
        if (square(i) == StageSquare::CRACK) s.broken[size_t(i)] = 1;
    }
    void moveend(int i, int d, bool push) {
        if (!push || !isMoveoutEnable(i, d)) return;
        // Both cells are found before top changes, because the push is only possible, and only
        // described, by the old layout.
        const int from = getSlipToIndex(i, d);
        const int to = getSlipToIndex(from, d);
        s.top[size_t(to)] = kCrap;
        s.top[size_t(from)] = kEmpty;
        moved(from);
    }
    int walkerDirection(int i) const {
        const int k = s.top[size_t(i)] - kWalker;
        return b.walkerDirections[size_t(k)][s.walkerIndex[size_t(k)]];
    }
    void turn(int i) {
        const int k = s.top[size_t(i)] - kWalker;
        const size_t n = b.walkerDirections[size_t(k)].size();
        // Wraps at the end of the list: with three entries, position 2 goes back to 0. A list of
        // one entry keeps its direction. The list is never empty, since the Board constructor
        // refuses that, so the remainder is defined.
        s.walkerIndex[size_t(k)] = uint8_t((s.walkerIndex[size_t(k)] + 1) % n);
    }
    void moveAnimal(int from, int to) {
        // The value copied is kWalker + k, so the obstacle keeps its number, and with it its list
        // and position, wherever it goes.
        s.top[size_t(to)] = s.top[size_t(from)];
        s.top[size_t(from)] = kEmpty;
        moved(from);
    }

    // The cells the walking obstacles stand on, in scan order; the count.
    int walkerCells(std::array<uint8_t, kMaxWalkers>& out) const {
        int count = 0;
        // Cells fit in uint8_t because kMaxCells is 128, and the Board constructor's limit on
        // walking obstacles keeps count within the array.
        forEachTop(s, b.cells, kWalker, [&](int i) { out[size_t(count++)] = uint8_t(i); });
        return count;
    }

    // The walking obstacles' step after a slide, in scan order with waiting for those further on. The
    // scan visits the cells that held one as it began: a step into a cell further on marks it done.
    void prepareNextMove(int c) {
        if (b.walkerStart.empty()) return;
        std::array<uint8_t, kMaxCells> done{};
        std::array<int, kMaxCells> waiting;
        size_t waitingCount = 0;
        std::array<uint8_t, kMaxWalkers> walkers;
        const int walkerCount = walkerCells(walkers);
        for (int w = 0; w < walkerCount; ++w) {
            const int i = walkers[size_t(w)];
            if (done[size_t(i)] || !isWalker(i)) continue;
            const int next = getDirectionIndex(i, walkerDirection(i));
            if (isCanSlipIndex(next, c)) {
                moveAnimal(i, next);
                done[size_t(next)] = 1;
            } else if (isWalker(next) && i < next) {
                // The obstacle ahead has not had its turn yet and may still clear the cell. With
                // width 5, obstacles on 6 and 7 both facing RIGHT and 8 free, 6 waits, 7 moves to
                // 8, and the loop below then moves 6 to 7.
                waiting[waitingCount++] = i;
            } else {
                done[size_t(i)] = 1;
            }
        }
        // Ends because an obstacle waits only for an unfinished one on a higher cell: the highest
        // one waiting has nobody left to wait for, so each pass settles at least one. Two that
        // face each other on 6 and 7 both stay.
        while (waitingCount) {
            size_t kept = 0;
            for (size_t k = 0; k < waitingCount; ++k) {
                const int i = waiting[k];
                const int next = getDirectionIndex(i, walkerDirection(i));
                if (isCanSlipIndex(next, c)) {
                    moveAnimal(i, next);
                    done[size_t(next)] = 1;
                } else if (isWalker(next) && !done[size_t(next)] && i < next) {
                    waiting[kept++] = i;
                } else {
                    done[size_t(i)] = 1;
                }
            }
            waitingCount = kept;
        }
    }

    // The turn planning once all movement has ended: who would be blocked turns once.
    void updateEffectEnd(int c) {
        if (b.walkerStart.empty()) return;
        std::array<int, kMaxCells> plan;
        // In plan, -1 means undecided, the cell's own number means stay, and another number is the
        // cell to step to. It is dropped on return: nothing moves here, and only the turned list
        // positions remain in the state.
        std::fill_n(plan.begin(), b.cells, -1);
        std::array<int, kMaxCells> waiting;
        size_t waitingCount = 0;
        auto turnAndStay = [&](int i) {
            turn(i);
            plan[size_t(i)] = i;
        };
        auto followPlanned = [&](int i, int next) {
            // Following works only if the obstacle ahead is leaving. If it stays, this one is
            // blocked too and turns.
            if (plan[size_t(next)] == next) {
                turnAndStay(i);
            } else {
                plan[size_t(i)] = next;
            }
        };
        std::array<uint8_t, kMaxWalkers> walkers;
        const int walkerCount = walkerCells(walkers);
        for (int w = 0; w < walkerCount; ++w) {
            const int i = walkers[size_t(w)];
            if (plan[size_t(i)] >= 0) continue;
            const int next = getDirectionIndex(i, walkerDirection(i));
            if (isCanSlipIndex(next, c)) {
                plan[size_t(i)] = next;
            } else if (next >= 0 && plan[size_t(next)] >= 0) {
                followPlanned(i, next);
            } else if (isWalker(next) && i < next) {
                // With obstacles on 6 and 7 facing RIGHT and a rock on 8, 6 waits here while 7
                // turns and plans to stay; the loop below then finds plan[7] equal to 7 and turns
                // 6 as well. With 8 free, neither turns.
                waiting[waitingCount++] = i;
            } else {
                turnAndStay(i);
            }
        }
        while (waitingCount) {
            size_t kept = 0;
            for (size_t k = 0; k < waitingCount; ++k) {
                const int i = waiting[k];
                const int next = getDirectionIndex(i, walkerDirection(i));
                if (isCanSlipIndex(next, c)) {
                    // dropped without a plan
                } else if (!isWalker(next) || i >= next) {
                    // This branch must come before plan is read at next, because it takes the case
                    // where next is -1.
                    turnAndStay(i);
                } else if (plan[size_t(next)] < 0) {
                    waiting[kept++] = i;
                } else {
                    followPlanned(i, next);
                }
            }
            waitingCount = kept;
        }
    }

    // One flick as the game controller plays it.
    MoveResult played(int d) {
        const int i = s.piece;
        // Sliding is tried before pushing; a flick that can do neither returns BUMP with the state
        // untouched.
        if (canMoveTo(i, d)) {
            bool slipped = isSlipSquare(i);
            moved(i);
            int j = getSlipToIndex(i, d);
            while (true) {
                // Any square on the path other than GROUND, the start included, makes the move
                // count. A step from ground to ground stops after one cell and is not counted.
                slipped = slipped || isSlipSquare(j);
                // Reaching the goal ends the flick at once, with no push, no step and no turn
                // planning.
                if (square(j) == StageSquare::GOAL) {
                    s.piece = j;
                    return {MoveResult::GOAL, slipped};
                }
                if (square(j) == StageSquare::JUMP) {
                    // The landing cell ends the move: the piece does not slide on from it, even in
                    // a free direction.
                    const int t = getJumpIndex(j, d);
                    s.piece = t;
                    // The pad's bounce ends while the piece is still in the air over its landing cell;
                    // being the last animation, it runs the turn planning before the piece lands.
                    updateEffectEnd(t);
                    if (square(t) == StageSquare::GOAL) return {MoveResult::GOAL, slipped};
                    prepareNextMove(t);
                    updateEffectEnd(t);
                    return {MoveResult::SLIDE, slipped};
                }
                if (squareIsStop(j) || !canMoveTo(j, d)) {
                    s.piece = j;
                    // The push comes before the obstacles step, so they meet the pushed obstacle
                    // on its new cell. A piece stopping on GROUND pushes nothing.
                    moveend(j, d, isSlipSquare(j));
                    prepareNextMove(j);
                    updateEffectEnd(j);
                    return {MoveResult::SLIDE, slipped};
                }
                // Only cells the piece passes break here; a crack it comes to rest on holds until
                // a later flick takes it away.
                moved(j);
                j = getSlipToIndex(j, d);
            }
        }
        if (isMoveoutEnable(i, d)) {
            moveend(i, d, true);
            // A push from rest gives the walking obstacles no step, but the changed board can
            // block or free them, so their turns are planned again.
            updateEffectEnd(i);
            return {MoveResult::PUSH, false};
        }
        return {MoveResult::BUMP, false};
    }

    // One flick as the hint replay plays it.
    MoveResult hinted(int d) {
        int i = s.piece;
        if (canMoveTo(i, d)) {
            bool slipped = false, goal = false;
            while (true) {
                slipped = slipped || isSlipSquare(i);
                moved(i);
                i = getSlipToIndex(i, d);
                if (square(i) == StageSquare::GOAL) {
                    goal = true;
                    break;
                }
                if (square(i) == StageSquare::JUMP) {
                    i = getJumpIndex(i, d);
                    break;
                }
                // Unlike the goal and the pad above, this stop depends on the surroundings: the
                // slide goes on until the piece is on GROUND or the next cell cannot be entered.
                if (!isSlipSquare(i) || !canMoveTo(i, d)) break;
            }
            const bool e = isSlipSquare(i);
            slipped = slipped || e;
            // The breaks above all lead here, so a flick that reaches the goal also pushes, steps
            // the walking obstacles and plans their turns, which played does not do.
            moveend(i, d, e);
            prepareNextMove(i);
            updateEffectEnd(i);
            s.piece = i;
            return {goal ? MoveResult::GOAL : MoveResult::SLIDE, slipped};
        }
        if (isMoveoutEnable(i, d)) {
            moveend(i, d, true);
            updateEffectEnd(i);
            return {MoveResult::PUSH, false};
        }
        return {MoveResult::BUMP, false};
    }

private:
    const Board& b;
    State& s;
};

}  // namespace

Board::Board(const StageRecord& record) {
    const Stage& st = record.stage;
    const std::string name = "stage " + std::to_string(st.stage_id);
    if (st.width < 1 || st.height < 1) {
        throw std::invalid_argument(name + ": a board of " + std::to_string(st.width) + " x " +
                                    std::to_string(st.height) + " has no cells");
    }
    // The limit matches the fixed arrays in State, which are indexed by cell without further
    // checks.
    if (st.width * st.height > kMaxCells) {
        throw std::invalid_argument(name + ": " + std::to_string(st.width * st.height) +
                                    " cells are more than the solver handles (" + std::to_string(kMaxCells) +
                                    ")");
    }
    width = st.width;
    height = st.height;
    cells = width * height;
    square.assign(size_t(cells), StageSquare::NORMAL);
    auto cellOf = [&](int x, int y, const char* what) {
        if (x < 0 || x >= width || y < 0 || y >= height) {
            throw std::invalid_argument(name + ": the " + std::string(what) + " at (" + std::to_string(x) +
                                        ", " + std::to_string(y) + ") lies off the " + std::to_string(width) +
                                        " x " + std::to_string(height) + " board");
        }
        // Cells are numbered row by row: on a board 5 wide, (2, 1) is cell 7.
        return size_t(x + y * width);
    };
    for (const StageSquare& q : record.squares) {
        // Cells without a record stay NORMAL, and a later record for the same cell overwrites an
        // earlier one.
        const int t = q.square_type;
        square[cellOf(q.x, q.y, "square")] =
            uint8_t(t >= StageSquare::GOAL && t <= StageSquare::NORMAL ? t : StageSquare::NORMAL);
    }
    // Runs after all square records are in, so a crack that a later record replaced is not listed.
    for (int i = 0; i < cells; ++i) {
        if (square[size_t(i)] == StageSquare::CRACK) crackCells.push_back(i);
    }
    // A later record for a cell replaces an earlier one, as on the game's board.
    std::vector<const StageBarricade*> top(size_t(cells), nullptr);
    for (const StageBarricade& r : record.barricades) {
        const size_t i = cellOf(r.x, r.y, "barricade");
        // Any other type stores nullptr, so it also clears an obstacle that an earlier record put
        // on the cell.
        top[i] = r.barricade_type == StageBarricade::CRAP || r.barricade_type == StageBarricade::ANIMAL
                     ? &r
                     : nullptr;
    }
    // Goes by cell, not by record, so walking obstacles are numbered in ascending order of their
    // start cells. walkerDirections and walkerStart are filled together and share that number.
    for (int i = 0; i < cells; ++i) {
        const StageBarricade* r = top[size_t(i)];
        if (!r) continue;
        if (r->barricade_type == StageBarricade::CRAP) {
            crapStart.push_back(i);
            continue;
        }
        std::vector<int> list;
        if (!readDirectionList(r->param, list)) {
            throw std::invalid_argument(name + ": the walking obstacle at (" + std::to_string(r->x) + ", " +
                                        std::to_string(r->y) + ") has the direction list \"" + r->param +
                                        "\", which is empty or not made of numbers");
        }
        // Tested before adding, so exactly kMaxWalkers are accepted and the next one throws.
        if (walkerDirections.size() == size_t(kMaxWalkers)) {
            throw std::invalid_argument(name + ": more than " + std::to_string(kMaxWalkers) +
                                        " walking obstacles are more than the solver handles");
        }
        // State keeps the position in the list as uint8_t, and 255 entries use positions 0 to 254.
        if (list.size() > 255)
            throw std::invalid_argument(name + ": a direction list longer than 255 entries");
        walkerDirections.push_back(std::move(list));
        walkerStart.push_back(i);
    }
    start = int(cellOf(st.start_x, st.start_y, "start"));
}

// Obstacle 0 is stored as 2 and obstacle 31 as 33. Cracks start whole and each list starts at its
// first entry, because State zeroes those arrays.
State startState(const Board& board) {
    State s;
    s.piece = board.start;
    for (int c : board.crapStart) s.top[size_t(c)] = kCrap;
    for (size_t k = 0; k < board.walkerStart.size(); ++k)
        s.top[size_t(board.walkerStart[k])] = uint8_t(kWalker + k);
    return s;
}

MoveResult playFlick(const Board& board, State& state, int direction) {
    return Play(board, state).played(direction);
}

MoveResult hintFlick(const Board& board, State& state, int direction) {
    return Play(board, state).hinted(direction);
}

bool isSlipMove(const Board& board, const State& state, int direction) {
    // Play wants a changeable State, but this query only reads it, so the cast does not alter the
    // caller's state. Adding a write to the query would break that.
    return Play(board, const_cast<State&>(state)).isSlipMove(state.piece, direction);
}

// True while at least one direction slides or pushes; false means the piece is stuck.
bool canMoveAny(const Board& board, const State& state) {
    return Play(board, const_cast<State&>(state)).canMoveAny(state.piece);
}

bool onGoal(const Board& board, const State& state) {
    return board.square[size_t(state.piece)] == StageSquare::GOAL;
}

}  // namespace stagetool
