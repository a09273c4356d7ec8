// Board geometry: the layout of 93 x 92 cells from a start position that depends on the board size.
#include "puzzle/GameCalculator.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "display/Util.h"

std::pair<int, int> GameCalculator::mData{0, 0};

int GameCalculator::xyToIndex(int x, int y) {
    return x + y * mData.first;
}

bool GameCalculator::isEnableIndex(int index) {
    return index >= 0 && index < mData.first * mData.second;
}

eng::Vec2 GameCalculator::getFieldStartPosition() {
    const auto [width, height] = mData;
    switch (width) {
        case 4:
        case 5:
            return eng::Vec2(189.0f, 440.0f);
        case 6:
        case 7:
            return eng::Vec2(96.5f, 348.5f);
        case 8:
            // A tall board of the widest kind sits lower so that its top row stays clear of the UI.
            return eng::Vec2(3.5f, height > 8 ? 165.5f : 257.0f);
        default:
            throw std::out_of_range("board width " + std::to_string(width) +
                                    " cannot be laid out (widths 4 to 8 only)");
    }
}

eng::Vec2 GameCalculator::indexToPosition(int index) {
    if (!isEnableIndex(index)) return eng::Vec2(0, 0);
    const int width = mData.first;
    const int col = index % width;
    const int row = index / width;
    const eng::Vec2 start = getFieldStartPosition();
    int x = static_cast<int>(start.x + kCellWidth * col + 46);
    const int y = static_cast<int>(start.y + kCellHeight * row + 46);
    // Cells from the display centre rightwards sit one unit further right, as the board art expects.
    if (Util::getDisplayCenterPos().x <= static_cast<float>(x)) x += 1;
    return eng::Vec2(static_cast<float>(x), static_cast<float>(y));
}

int GameCalculator::positionToIndex(const eng::Vec2& position) {
    const auto [width, height] = mData;
    const eng::Vec2 start = getFieldStartPosition();
    const int dx = static_cast<int>(position.x - start.x);
    const int dy = static_cast<int>(position.y - start.y);
    const int col = std::clamp(dx / static_cast<int>(kCellWidth), 0, width - 1);
    const int row = std::clamp(dy / static_cast<int>(kCellHeight), 0, height - 1);
    return xyToIndex(col, row);
}
