// Flick sequences for the journey.
#include "StageMoves.h"

#include "puzzle/StageData.h"
#include "stagelib/Rules.h"
#include "stagelib/Solver.h"
#include "stagelib/StageRecord.h"

namespace journey {

// Supplies the flicks for a stage. perfect copies the stored hint in the order it is returned,
// while withSpareMove tries the four directions in turn as an opening and lets the solver finish
// from there. An opening must be counted, miss the goal and change nothing but the piece; the
// first one with a suitable solution is used, and an empty result means none was found.
std::vector<int> StageMoves::perfect(const Stage& stage) {
    std::vector<int> out;
    for (const StageHint& hint : StageData::selectStageHintList(stage.stage_id))
        out.push_back(hint.direction);
    return out;
}

std::vector<int> StageMoves::withSpareMove(const Stage& stage) {
    stagetool::StageRecord record;
    record.stage = stage;
    record.squares = StageData::selectStageSquareList(stage.stage_id);
    record.barricades = StageData::selectStageBarricadeList(stage.stage_id);
    const stagetool::Board board(record);
    const stagetool::State start = stagetool::startState(board);
    for (int first = 0; first < 4; ++first) {
        stagetool::State after = start;
        const stagetool::MoveResult moved = stagetool::playFlick(board, after, first);
        if (!moved.counted || moved.kind == stagetool::MoveResult::GOAL) continue;
        // Only the piece moved: the rest of the board is as it started, so the search can begin there.
        stagetool::State onlyPiece = after;
        onlyPiece.piece = start.piece;
        if (!(onlyPiece == start)) continue;
        stagetool::Board detour = board;
        detour.start = after.piece;
        stagetool::SolveOptions options;
        // The opening flick has already used one of the allowed steps.
        options.limit = stage.step_count - 1;
        options.maxStates = 2'000'000;
        options.checkHint = false;
        const stagetool::SolveResult solved = stagetool::solve(detour, options);
        // The total includes the opening: with a perfect count of 6, a solution of 5 makes 6 and
        // is refused, while 6 makes 7 and is kept.
        if (!solved.solved || 1 + solved.optimal <= stage.perfect_count) continue;
        std::vector<int> out{first};
        out.insert(out.end(), solved.solution.begin(), solved.solution.end());
        return out;
    }
    return {};
}

}  // namespace journey
