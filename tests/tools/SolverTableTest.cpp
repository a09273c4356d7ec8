// Small boards with hand-checked optima and solutions, one for each rule that changes the optimum, and
// boards that cannot be cleared. Each hand solution is replayed through the game's own board, and the
// solver's own solution must clear with the same count. Random boards are held to a plain reference
// search.
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <random>

#include "stagelib/Direction.h"
#include "stagelib/Generator.h"
#include "stagelib/Replay.h"
#include "stagelib/Rules.h"
#include "stagelib/Solver.h"
#include "stagelib/StageText.h"

namespace {

using namespace stagetool;

StageRecord stageOf(const std::string& board, int steps = 20) {
    StageRecord r = parseStageText("stage 1\nboard\n" + board, "table").front();
    r.stage.step_count = steps;
    return r;
}

// The result of playing flicks in the game, and the count it ends with.
Snapshot playInGame(StageRecord r, const std::vector<int>& flicks, int perfect) {
    r.stage.perfect_count = perfect;
    auto game = makeGameReplayer(r, ReplayMode::PLAYED);
    Snapshot last = game->snapshot();
    for (int f : flicks) last = game->flick(f).board;
    return last;
}

struct Solvable {
    const char* rule;
    const char* board;  // top row first
    int optimal;
    const char* solution;  // checked by hand
};

// Tracing each hand solution: (x, y) with y = 0 at the bottom; [n] is the count after the move.
const Solvable kSolvable[] = {
    // R slides (1,0) to (3,0) at the edge [1]; U slides to the goal (3,2) [2].
    {"plain slides stop at the edge", "  .  .  .  G\n  .  .  .  .\n  @  .  .  .\n", 2, "R,U"},
    // R stops on the ground at (2,0) [1]; R onto the goal [2]. A plain square there would give 1.
    {"ground stops a slide", "  .  .  .  .\n  .  .  .  .\n  @  .  N  G\n", 2, "R,R"},
    // U, U: ground to ground, not counted; U slides over the plain (0,3) onto the goal [1].
    {"slides from ground to ground are free",
     "  G  R  .  .\n  .  R  .  .\n  N  R  .  .\n  N  R  .  .\n"
     "  N@ .  .  .\n",
     1, "U,U,U"},
    // R pushes the obstacle from rest to (2,1), not counted; R slides to (1,1) and stops before it (the
    // rock behind it takes no push) [1]; U onto the goal [2].
    {"a push from rest is free", "  R  G  R  R\n  @  c  .  R\n  R  R  R  R\n", 2, "R,R,U"},
    // R reaches the pad at (1,1), which throws the piece over the two rocks onto the goal [1].
    {"a jump pad clears blocked cells", "  .  .  .  .  .\n  @  J  R  R  G\n  .  .  .  .  .\n", 1, "R"},
    // L passes the crack at (2,1), which breaks behind the piece, so the short way back up is closed:
    // U to (3,3) [1], L to (0,3) [2], D to (0,0) [3], R stops at the crack (2,0) before the rock [4],
    // U crosses the unbroken crack (2,1) to the goal [5]. With plain squares L,D,R,U takes 4.
    {"a crack closes a path", "  .  .  .  .\n  .  .  G  .\n  .  .  C  @\n  .  .  C  R\n", 5, "U,L,D,R,U"},
    // R slides over the slippery crack at (1,2) to (3,2) [1], and the crack breaks behind the piece;
    // L now stops at (2,2) against the broken crack [2]; D slides to the goal (2,0) [3].
    {"a broken crack stops a slide", "  R  C  .  .\n  @  C  .  .\n  R  .  .  R\n  .  C  G  .\n", 3, "R,L,D"},
    // The walking obstacle at (2,1) faces left and blocks the way up. L to (0,0) [1]; it steps to (1,1).
    // R to (2,0) before the rock [2]; it steps to (0,1). U is free now: onto the goal (2,2) [3].
    {"a walking obstacle blocks, then clears the way",
     "  .  .  .  R\n  .  R  G  .\n  .  .  aL .\n  .  .  @  R\n", 3, "L,R,U"},
};

TEST(SolverTableTest, HandCheckedOptimaAndSolutions) {
    for (const Solvable& c : kSolvable) {
        SCOPED_TRACE(c.rule);
        const StageRecord r = stageOf(c.board);
        const SolveResult result = solve(Board(r), SolveOptions{});
        ASSERT_TRUE(result.solved);
        EXPECT_EQ(result.optimal, c.optimal);

        const std::vector<int> hand = *parseMoves(c.solution);
        const Snapshot byHand = playInGame(r, hand, c.optimal);
        EXPECT_EQ(byHand.result, Snapshot::PERFECT);
        EXPECT_EQ(byHand.count, c.optimal);

        const Snapshot bySolver = playInGame(r, result.solution, c.optimal);
        EXPECT_EQ(bySolver.result, Snapshot::PERFECT) << formatMoves(result.solution);
        EXPECT_EQ(bySolver.count, c.optimal);
    }
}

TEST(SolverTableTest, BoardsThatCannotBeCleared) {
    const struct {
        const char* why;
        const char* board;
    } cases[] = {
        // The obstacle can only be pushed right, along the corridor, and ends on the goal.
        {"the only obstacle ends on the goal", "  R  R  R  R  R\n  @  c  .  .  G\n  R  R  R  R  R\n"},
        {"the start is walled in", "  .  R  .  G\n  R  @  R  .\n  .  R  .  .\n"},
        {"rocks wall in the goal", "  .  .  R  G\n  .  .  .  R\n  @  .  .  .\n"},
        // D crosses both cracks, and back up there is no way but through them.
        {"cracks close the only way", "  R  @  C  R\n  G  C  R  .\n  .  C  .  .\n  R  .  .  R\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const SolveResult result = solve(Board(stageOf(c.board)), SolveOptions{});
        EXPECT_FALSE(result.solved);
        EXPECT_FALSE(result.aborted);
    }
}

TEST(SolverTableTest, TheStepCountBoundsTheSearch) {
    // The crack board needs 5 counted moves: with a step count of 4 the fourth move off the goal fails.
    const char* board = "  .  .  .  .\n  .  .  G  .\n  .  .  C  @\n  .  .  C  R\n";
    SolveOptions options;
    options.limit = 4;
    EXPECT_FALSE(solve(Board(stageOf(board)), options).solved);
    options.limit = 5;
    EXPECT_EQ(solve(Board(stageOf(board)), options).optimal, 5);
}

TEST(SolverTableTest, PrefersASolutionTheHintReplaysOnThePlayedBoards) {
    // From ground next to the goal the last move is counted but is not a slippery move, so the hint
    // would find no flick for its only page: no optimal solution replays.
    const SolveResult stuck =
        solve(Board(stageOf("  G  R  .  .\n  N  R  .  .\n  N  R  .  .\n  N@ .  .  .\n")), SolveOptions{});
    EXPECT_EQ(stuck.optimal, 1);
    EXPECT_EQ(stuck.hint, HintFit::FAILS);

    // Two optimal ways. U stops on the ground at (0,1) [1] and R steps onto the goal [2], but from ground
    // straight onto the goal is no slippery move, so the hint's second page would have no flick. R stops
    // at (1,0) before the rock [1] and U slides from that plain square onto the goal [2]. The search meets
    // U,R first; the solver picks R,U.
    const Board board(stageOf("  .  .  .  .\n  N  G  .  .\n  @  .  R  .\n"));
    SolveOptions first;
    first.checkHint = false;
    EXPECT_EQ(formatMoves(solve(board, first).solution), "U,R");
    const SolveResult choice = solve(board, SolveOptions{});
    EXPECT_EQ(choice.optimal, 2);
    EXPECT_EQ(formatMoves(choice.solution), "R,U");
    EXPECT_EQ(choice.hint, HintFit::SAME);

    // No optimal sequence keeps the hint on the played boards here, but one that the hint replays on
    // other boards still clears perfectly: the search over pairs of boards finds it.
    const Board diverging(stageOf("  J  .      c  C    .\n  .  R      G  .    .\n  .  JaDLR  R  N    N\n"
                                  "  c  c      .  .    J\n  .  .      c  .    .\n  @  Nc     .  aLL  .\n"));
    const SolveResult clears = solve(diverging, SolveOptions{});
    EXPECT_EQ(clears.optimal, 7);
    EXPECT_EQ(clears.hint, HintFit::CLEARS);
    EXPECT_EQ(hintFitOf(diverging, clears.solution, 7), HintFit::CLEARS);
}

// The search the solver's must agree with: Dijkstra over whole states in an ordered map. It expands
// every state cheaper than the goal, so the states it meets are the solver's exactly.
struct Reference {
    int optimal = -1;
    size_t states = 0;
};
Reference referenceSearch(const Board& board, int limit) {
    auto keyOf = [](const State& s) {
        std::string k(reinterpret_cast<const char*>(&s.piece), sizeof s.piece);
        k.append(s.top.begin(), s.top.end());
        k.append(s.broken.begin(), s.broken.end());
        return k.append(s.walkerIndex.begin(), s.walkerIndex.end());
    };
    std::map<std::string, int> dist;
    using Entry = std::pair<int, State>;
    auto later = [](const Entry& a, const Entry& b) { return a.first > b.first; };
    std::priority_queue<Entry, std::vector<Entry>, decltype(later)> open(later);
    const State start = startState(board);
    dist[keyOf(start)] = 0;
    open.push({0, start});
    int best = INT32_MAX;
    while (!open.empty()) {
        const auto [d, s] = open.top();
        open.pop();
        if (d >= best || (limit >= 0 && d >= limit)) break;
        if (dist[keyOf(s)] < d) continue;
        for (int flick = 0; flick < 4; ++flick) {
            State next = s;
            const MoveResult r = playFlick(board, next, flick);
            const int cost = d + (r.counted ? 1 : 0);
            if (r.kind == MoveResult::GOAL) best = std::min(best, cost);
            if ((r.kind != MoveResult::PUSH && r.kind != MoveResult::SLIDE) || (limit >= 0 && cost >= limit) ||
                !canMoveAny(board, next))
                continue;
            const auto [it, added] = dist.emplace(keyOf(next), cost);
            if (added || cost < it->second) {
                it->second = cost;
                open.push({cost, next});
            }
        }
    }
    return {best == INT32_MAX ? -1 : best, dist.size()};
}

TEST(SolverTableTest, RandomBoardsMatchAPlainReferenceSearch) {
    // Grounds and pushes make many uncounted moves, so a state's distance often drops after it was met;
    // on the first board one drops when the search has already passed it.
    std::vector<StageRecord> boards{stageOf("  R  c  N   .  c\n  .  C  Cc  .  c\n  @  c  aD  .  Jc\n"
                                            "  N  .  G   R  aRRR\n  .  .  N   c  .\n  N  N  .   c  .\n")};
    RandomBoardShape shape;
    shape.width = 5;
    shape.height = 6;
    shape.kinds = {Kind::GROUND, Kind::ROCK, Kind::CRACK, Kind::JUMP, Kind::CRAP, Kind::ANIMAL};
    shape.density = 0.45;
    std::mt19937 random(5);
    for (int n = 0; n < 60; ++n) boards.push_back(randomStage(random, shape, n + 1));
    SolveOptions options;
    options.checkHint = false;
    for (size_t n = 0; n < boards.size(); ++n) {
        SCOPED_TRACE("board " + std::to_string(n));
        const Board board(boards[n]);
        options.limit = n % 3 == 2 ? 6 : -1;
        const Reference expected = referenceSearch(board, options.limit);
        const SolveResult result = solve(board, options);
        ASSERT_EQ(result.solved ? result.optimal : -1, expected.optimal);
        ASSERT_EQ(result.states, expected.states);
        if (!result.solved) continue;
        State s = startState(board);
        int count = 0;
        MoveResult last;
        for (const int flick : result.solution) count += (last = playFlick(board, s, flick)).counted;
        ASSERT_EQ(last.kind, MoveResult::GOAL);
        ASSERT_EQ(count, result.optimal);
    }
}

}  // namespace
