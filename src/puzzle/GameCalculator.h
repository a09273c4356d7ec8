// Conversions between cell indexes, column/row pairs and positions in the layer that holds the board.
// Every part of the puzzle addresses cells through these, for the one board size that is live.
#pragma once

#include <utility>

#include "engine/math/Geometry.h"

class GameCalculator {
public:
    // {width, height} of the board being played; set before any board, replay or piece is built.
    static std::pair<int, int> mData;

    static constexpr float kCellWidth = 93.0f;
    static constexpr float kCellHeight = 92.0f;

    // x + y * width; no range check.
    static int xyToIndex(int x, int y);
    static bool isEnableIndex(int index);
    // The lower-left corner of cell 0; throws std::out_of_range for a width outside 4 to 8.
    static eng::Vec2 getFieldStartPosition();
    // The centre of a cell, truncated to whole units and nudged one unit right from the display centre
    // on; (0, 0) for an invalid index.
    static eng::Vec2 indexToPosition(int index);
    // The cell containing the position, clamped onto the board, so always a valid index.
    static int positionToIndex(const eng::Vec2& position);
};
