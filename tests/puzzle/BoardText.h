// Boards written as text pictures, for the puzzle tests. One string per row, the top row first; cells
// separated by spaces. A cell is a square letter, then optionally what stands on it:
//   squares   . plain   G goal   N ground   R rock   C crack (X once broken)   J jump pad
//   on top    c pushed obstacle   a<list> walking obstacle with its direction list, e.g. a2 or a0,1
//             (drawn as a<current direction>)   @ the piece
#pragma once

#include <string>
#include <vector>

#include "puzzle/Stage.h"

class Field;

namespace puzzletest {

struct BoardText {
    Stage stage;
    std::vector<StageSquare> squares;
    std::vector<StageBarricade> barricades;
    int piece = -1;           // cell of the @, -1 when there is none
    std::vector<int> broken;  // cells of the cracks drawn X, to be broken once the board is built
};

BoardText parseBoard(const std::vector<std::string>& rows, int stageId = 1);

// The board as a picture in the same notation, cells separated by single spaces.
std::vector<std::string> drawBoard(const Field& field, int piece = -1);

// Rows with their cells re-joined by single spaces, so expected pictures may be aligned freely.
std::vector<std::string> board(const std::vector<std::string>& rows);

}  // namespace puzzletest
