// Drawing a board state as text.
#include "stagelib/BoardPicture.h"

#include <vector>

#include "stagelib/Direction.h"
#include "stagelib/StageText.h"

namespace stagetool {

// Builds one token per cell, the floor letter first, then @ for the piece, then the obstacle, and
// leaves the layout of the grid to drawGrid.
std::string drawBoard(const Board& board, const State& state, const std::string& indent) {
    std::vector<std::string> tokens(static_cast<size_t>(board.cells));
    for (int i = 0; i < board.cells; ++i) {
        std::string floor;
        switch (board.square[size_t(i)]) {
            case StageSquare::GOAL:
                floor = "G";
                break;
            case StageSquare::GROUND:
                floor = "N";
                break;
            case StageSquare::ROCK:
                floor = "R";
                break;
            case StageSquare::CRACK:
                floor = state.broken[size_t(i)] ? "X" : "C";
                break;
            case StageSquare::JUMP:
                floor = "J";
                break;
            default:
                floor = ".";
                break;
        }
        std::string top;
        if (state.piece == i) top = "@";
        const uint8_t what = state.top[size_t(i)];
        if (what == kCrap) top += "c";
        if (what >= kWalker) {
            // Values from kWalker up number the walkers, so the difference picks both the
            // direction list and the current index.
            const size_t k = what - kWalker;
            const std::vector<int>& list = board.walkerDirections[k];
            top += "a";
            // The list is read as a ring from the current index: directions 0,1,2 with index 1
            // give aDRU.
            for (size_t n = 0; n < list.size(); ++n)
                top += directionLetter(list[(state.walkerIndex[k] + n) % list.size()]);
        }
        // The plain floor's dot gives way to what stands on it: a pushed obstacle reads c there,
        // but Nc on ground.
        tokens[size_t(i)] = floor == "." && !top.empty() ? top : floor + top;
    }
    return drawGrid(tokens, board.width, board.height, indent);
}

}  // namespace stagetool
