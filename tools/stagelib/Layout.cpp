// Board sizes that fit the puzzle screen, measured with the game's own layout table.
#include "stagelib/Layout.h"

#include <utility>

#include "puzzle/GameCalculator.h"

namespace stagetool {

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

int maxHeight(int width) {
    if (width < kMinWidth || width > kMaxWidth) return 0;
    int best = 0;
    for (int h = kMinHeight; h <= 32; ++h) {
        if (boardStartY(width, h) + GameCalculator::kCellHeight * float(h) <= kMaxBoardTop) best = h;
    }
    return best;
}

bool fitsLayout(int width, int height) {
    return width >= kMinWidth && width <= kMaxWidth && height >= kMinHeight && height <= maxHeight(width);
}

}  // namespace stagetool
