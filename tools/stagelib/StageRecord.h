// One stage as the master database stores it (the stage row, its squares, its barricades and the flicks
// of its stored solution), together with where it was read from, so that every later complaint about it
// can name the file and line.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "puzzle/Stage.h"

namespace stagetool {

// A place in a source file; line and column count from 1, 0 when unknown.
struct SourcePos {
    std::string file;
    int line = 0;
    int column = 0;

    // "file:line:column", leaving out what is unknown.
    std::string describe() const;
};

struct StageRecord {
    Stage stage;
    std::vector<StageSquare> squares;
    std::vector<StageBarricade> barricades;
    std::vector<StageHint> hints;  // move_no from 1, in order
    SourcePos origin;              // where the stage begins
    // Where parts of the stage were written, by name: "stage_id", "width", "height", "start",
    // "step_count", "perfect_count", "hints", "squares/N", "barricades/N", "hints/N".
    std::map<std::string, SourcePos> positions;

    // The position of a named part, or the stage's own when it is not known.
    SourcePos posOf(const std::string& part) const;

    int cellCount() const { return stage.width * stage.height; }
    int startCell() const { return stage.start_x + stage.start_y * stage.width; }
    // The directions of the stored flicks, in order.
    std::vector<int> hintDirections() const;
    void setHintDirections(const std::vector<int>& directions);
};

}  // namespace stagetool
