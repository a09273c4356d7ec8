// Board sizes that fit the puzzle screen, measured with the game's own layout table.
#include "stagelib/Layout.h"

#include <algorithm>
#include <utility>

#include "puzzle/GameCalculator.h"
#include "puzzle/HintDialog.h"

namespace stagetool {

float maxBoardTop() {
    return std::min(kCountersBottom, HintDialog::kPageTop);
}

float boardStartY(int width, int height) {
    // The layout table answers for the live board size; ask it for this one and put the live one back.
    const std::pair<int, int> live = GameCalculator::mData;
    GameCalculator::mData = {width, height};
    float y = 0;
    try {
        y = GameCalculator::getFieldStartPosition().y;
    } catch (...) {
        GameCalculator::mData = live;
        throw;
    }
    GameCalculator::mData = live;
    return y;
}

namespace {
// The top edge of row `row` (0 = bottom) of a board of this size.
float rowTop(int width, int height, int row) {
    return boardStartY(width, height) + GameCalculator::kCellHeight * float(row + 1);
}
}  // namespace

int maxHeight(int width) {
    if (width < kMinWidth || width > kMaxWidth) return 0;
    int best = 0;
    for (int h = kMinHeight; h <= 32; ++h) {
        if (rowTop(width, h, h - 1) <= maxBoardTop()) best = h;
    }
    return best;
}

bool fitsLayout(int width, int height) {
    return width >= kMinWidth && width <= kMaxWidth && height >= kMinHeight && height <= maxHeight(width);
}

std::string coveredRows(int width, int height) {
    if (width < kMinWidth || width > kMaxWidth) return "";
    int first = height;
    while (first > 0 && rowTop(width, height, first - 1) > maxBoardTop()) --first;
    if (first == height) return "";
    if (first == height - 1) return "row " + std::to_string(first);
    return "rows " + std::to_string(first) + " to " + std::to_string(height - 1);
}

}  // namespace stagetool
