// Parsing and drawing text pictures of boards.
#include "BoardText.h"

#include <sstream>
#include <stdexcept>

#include "puzzle/Animal.h"
#include "puzzle/Barricade.h"
#include "puzzle/Field.h"
#include "puzzle/Square.h"

namespace puzzletest {

namespace {

// Translates between text pictures of boards and the game's records: parseBoard() turns a picture
// into a stage, squares and barricades, and drawBoard() turns a live Field back into a picture.
// Both number cells as x + y * width with y growing upwards, while text rows run from the top
// down, so each of them flips the rows. A test usually builds a field from one picture, acts on it
// and compares drawBoard() with an expected picture passed through board(), which evens out the
// spacing. The splitting at whitespace done here is shared by parseBoard() and board().
std::vector<std::string> cellsOf(const std::string& row) {
    std::istringstream in(row);
    std::vector<std::string> cells;
    for (std::string cell; in >> cell;) cells.push_back(cell);
    return cells;
}

}  // namespace

BoardText parseBoard(const std::vector<std::string>& rows, int stageId) {
    BoardText out;
    const int height = static_cast<int>(rows.size());
    // The first row sets the width and the others must match it. With no rows at all the width is
    // 0 and the first row is not touched.
    const int width = height ? static_cast<int>(cellsOf(rows[0]).size()) : 0;
    // The start cell stays at (0, 0) unless an '@' is found below. In that case out.piece keeps
    // its -1, which tells a missing piece from one standing on cell 0.
    out.stage = Stage{stageId, width, height, 0, 0, 99, 99};
    for (int r = 0; r < height; ++r) {
        // In a picture of three rows the top one, r = 0, becomes y = 2, so its first cell in a
        // board four wide has index 0 + 2 * 4 = 8.
        const int y = height - 1 - r;
        const std::vector<std::string> cells = cellsOf(rows[r]);
        if (static_cast<int>(cells.size()) != width)
            throw std::invalid_argument("ragged board row: " + rows[r]);
        for (int x = 0; x < width; ++x) {
            std::string cell = cells[x];
            // The piece mark is the last character of a cell, so it is taken off before the rest
            // is read: "N@" becomes "N". A lone "@" would leave an empty string, and it becomes
            // plain floor so that cell[0] below is a valid letter.
            if (cell.back() == '@') {
                out.piece = x + y * width;
                out.stage.start_x = x;
                out.stage.start_y = y;
                cell.pop_back();
                if (cell.empty()) cell = ".";
            }
            switch (cell[0]) {
                // Plain floor adds no record; the field fills cells without one by itself.
                case '.':
                    break;
                case 'G':
                    out.squares.push_back({stageId, x, y, StageSquare::GOAL, ""});
                    break;
                case 'N':
                    out.squares.push_back({stageId, x, y, StageSquare::GROUND, ""});
                    break;
                case 'R':
                    out.squares.push_back({stageId, x, y, StageSquare::ROCK, ""});
                    break;
                case 'C':
                    out.squares.push_back({stageId, x, y, StageSquare::CRACK, ""});
                    break;
                case 'X':
                    out.squares.push_back({stageId, x, y, StageSquare::CRACK, ""});
                    // A record can only describe a whole crack, so the broken state travels
                    // separately, as a cell index to be applied after the field is built.
                    out.broken.push_back(x + y * width);
                    break;
                case 'J':
                    out.squares.push_back({stageId, x, y, StageSquare::JUMP, ""});
                    break;
                default:
                    throw std::invalid_argument("unknown square in board cell: " + cells[x]);
            }
            if (cell.size() == 1) continue;
            if (cell[1] == 'c') {
                out.barricades.push_back({stageId, x, y, StageBarricade::CRAP, ""});
            } else if (cell[1] == 'a') {
                // The text after the 'a' is passed on unchecked as the direction list: ".a2,1"
                // gives "2,1". A list that cannot be read is rejected later, when the barricade is
                // built.
                out.barricades.push_back({stageId, x, y, StageBarricade::ANIMAL, cell.substr(2)});
            } else {
                throw std::invalid_argument("unknown barricade in board cell: " + cells[x]);
            }
        }
    }
    return out;
}

std::vector<std::string> drawBoard(const Field& field, int piece) {
    const int width = field.getStage().width, height = field.getStage().height;
    std::vector<std::string> rows;
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const int i = x + y * width;
            // The square and the barricade are used without a null check: a Field holds both for
            // each cell, the barricade being of type NONE where nothing stands.
            const Square* square = field.getSquare(i);
            std::string cell;
            if (square->isType(StageSquare::GOAL))
                cell = "G";
            else if (square->isType(StageSquare::GROUND))
                cell = "N";
            else if (square->isType(StageSquare::ROCK))
                cell = "R";
            else if (square->isType(StageSquare::CRACK))
                cell = square->canSlipTo() ? "C" : "X";
            else if (square->isType(StageSquare::JUMP))
                cell = "J";
            else
                cell = ".";
            const Barricade* barricade = field.getBarricade(i);
            if (barricade->isType(StageBarricade::CRAP)) cell += "c";
            if (barricade->isType(StageBarricade::ANIMAL)) {
                // Only the current direction can be drawn, not the list, so a walker written as
                // a0,1 comes back as a0 and, after one turn, as a1.
                cell += "a" + std::to_string(int(barricade->getTartgetDirection()));
            }
            // The default piece of -1 matches no cell, so no '@' is drawn. On plain floor the mark
            // replaces the dot, while other cells keep their letters, as in "N@".
            if (i == piece) cell = cell == "." ? "@" : cell + "@";
            if (!row.empty()) row += ' ';
            row += cell;
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> board(const std::vector<std::string>& rows) {
    std::vector<std::string> out;
    for (const std::string& row : rows) {
        std::string joined;
        // A space is put in only when something is already joined, so a row neither starts nor
        // ends with one and matches the form drawBoard() gives.
        for (const std::string& cell : cellsOf(row)) joined += (joined.empty() ? "" : " ") + cell;
        out.push_back(joined);
    }
    return out;
}

}  // namespace puzzletest
