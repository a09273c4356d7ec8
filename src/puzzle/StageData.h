// Reads a stage, its squares, its barricades and its stored solution from the master database.
#pragma once

#include <vector>

#include "puzzle/Stage.h"

class StageData {
public:
    // Exactly one row must match: no row or several throw SqliteError naming the query.
    static Stage selectStage(int stage_id);
    // In the order the database returns them; empty when the stage has none.
    static std::vector<StageSquare> selectStageSquareList(int stage_id);
    static std::vector<StageBarricade> selectStageBarricadeList(int stage_id);
    // Ascending move_no.
    static std::vector<StageHint> selectStageHintList(int stage_id);
};
