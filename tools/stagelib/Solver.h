// The exact solver: the fewest counted moves that clear a stage under the played game's rules, found by
// a 0-1 breadth-first search over board states (uncounted moves cost 0, counted ones 1), with one
// optimal flick sequence. Among the optimal sequences it prefers one that the hint replays faithfully.
#pragma once

#include <cstddef>
#include <vector>

#include "stagelib/Rules.h"

namespace stagetool {

struct SolveOptions {
    int limit = -1;  // the step count: states at this count off the goal have failed; < 0: none
    size_t maxStates = 15'000'000;  // the search gives up beyond this many states (some 17 bytes each)
    bool checkHint = true;          // look for an optimal sequence the hint replays
    size_t hintBudget = 2'000'000;  // pairs of boards the search for a diverging one may visit
};

// How the hint replays the chosen optimal sequence.
enum class HintFit {
    SAME,     // every page shows the board the player will see; both clear perfectly
    CLEARS,   // both clear perfectly and every page names a flick, but some page shows another board
    FAILS,    // no optimal sequence clears perfectly in the hint replay with a flick for every page
    UNKNOWN,  // not looked at
};
const char* hintFitName(HintFit fit);

struct SolveResult {
    bool solved = false;
    bool aborted = false;  // the state limit was reached before an answer
    int optimal = -1;
    std::vector<int> solution;
    size_t states = 0;
    size_t bytes = 0;  // memory the search held at its end
    HintFit hint = HintFit::UNKNOWN;
};

SolveResult solve(const Board& board, const SolveOptions& options);

// How the hint replays a flick sequence, with the stage's perfect count as the number of pages.
HintFit hintFitOf(const Board& board, const std::vector<int>& flicks, int perfectCount);

}  // namespace stagetool
