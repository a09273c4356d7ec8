// The flicks the journey makes on a stage: the solver's optimal sequence stored with the stage (a
// perfect clear), or a clear with one spare counted move for the journey's second mode, found with the
// solver from the board after a first flick that wastes a move.
#pragma once

#include <vector>

#include "puzzle/Stage.h"

namespace journey {

class StageMoves {
public:
    static std::vector<int> perfect(const Stage& stage);
    // A sequence that clears within the step count but above the perfect count; empty when the board
    // offers no such detour that the solver can prove quickly.
    static std::vector<int> withSpareMove(const Stage& stage);
};

}  // namespace journey
