// The four stage readers: fixed SQL texts with the stage id formatted in, columns read by position.
#include "puzzle/StageData.h"

#include "data/SqliteQuery.h"

using SqliteQuery::columnInt;
using SqliteQuery::columnText;

// Each reader hands SqliteQuery a query and a lambda that builds one record from the current row.
// The queries select every column, so the tables' column order has to match the field order of the
// structs in Stage.h; a column inserted in the middle would shift values into the wrong fields
// without an error.
Stage StageData::selectStage(int stage_id) {
    return SqliteQuery::selectExactlyOne<Stage>(
        SqliteQuery::format("select * from stage where stage_id = %d;", stage_id), [](sqlite3_stmt* s) {
            return Stage{columnInt(s, 0), columnInt(s, 1), columnInt(s, 2), columnInt(s, 3),
                         columnInt(s, 4), columnInt(s, 5), columnInt(s, 6)};
        });
}

std::vector<StageSquare> StageData::selectStageSquareList(int stage_id) {
    return SqliteQuery::selectList<StageSquare>(
        SqliteQuery::format("select * from stage_square where stage_id = %d;", stage_id),
        [](sqlite3_stmt* s) {
            // Aggregate initialization: the fifth column is text and lands in param, the four
            // before it are integers.
            return StageSquare{columnInt(s, 0), columnInt(s, 1), columnInt(s, 2), columnInt(s, 3),
                               columnText(s, 4)};
        });
}

std::vector<StageBarricade> StageData::selectStageBarricadeList(int stage_id) {
    return SqliteQuery::selectList<StageBarricade>(
        SqliteQuery::format("select * from stage_barricade where stage_id = %d;", stage_id),
        [](sqlite3_stmt* s) {
            return StageBarricade{columnInt(s, 0), columnInt(s, 1), columnInt(s, 2), columnInt(s, 3),
                                  columnText(s, 4)};
        });
}

std::vector<StageHint> StageData::selectStageHintList(int stage_id) {
    // The order has to be asked for, since SQL promises none by itself and the flicks solve the
    // stage only in sequence.
    return SqliteQuery::selectList<StageHint>(
        SqliteQuery::format("select * from stage_hint where stage_id = %d order by move_no;", stage_id),
        [](sqlite3_stmt* s) {
            return StageHint{columnInt(s, 0), columnInt(s, 1), columnInt(s, 2)};
        });
}
