// Board geometry: cell centres with their truncation and centre nudge, cells of positions with their
// clamping, and the start positions by board size.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/headless/Harness.h"
#include "puzzle/GameCalculator.h"

namespace {

struct PositionCase {
    int width, height, index;
    float x, y;
};

class GameCalculatorTest : public ::testing::Test {
protected:
    eng::Harness harness;  // 750 x 1334: the display centre is x = 375
};

TEST_F(GameCalculatorTest, IndexToPositionTruncatesAndNudgesFromTheCentre) {
    const PositionCase cases[] = {
        {4, 6, 0, 235, 486},   // 189 + 46
        {4, 6, 1, 328, 486},   // left of the centre: not nudged
        {4, 6, 2, 422, 486},   // 421 >= 375: nudged
        {4, 6, 23, 515, 946},  // top right
        {5, 7, 4, 608, 486},   // width 5 keeps width 4's origin
        {6, 6, 0, 142, 394},   // 142.5 and 394.5 truncated
        {7, 6, 6, 701, 394},   // 96.5 + 558 + 46 = 700.5, nudged
        {8, 8, 0, 49, 303},    // height 8: start y 257
        {8, 9, 0, 49, 211},    // height 9: start y 165.5
        {8, 9, 71, 701, 947},  // 3.5 + 651 + 46 = 700.5 -> 700 + 1; 165.5 + 736 + 46
        {4, 6, -1, 0, 0},      // no cell
        {4, 6, 24, 0, 0},      // W x H is past the board
    };
    for (const auto& c : cases) {
        GameCalculator::mData = {c.width, c.height};
        const eng::Vec2 p = GameCalculator::indexToPosition(c.index);
        EXPECT_EQ(p, eng::Vec2(c.x, c.y))
            << c.width << "x" << c.height << " index " << c.index << " gave (" << p.x << ", " << p.y << ")";
    }
}

TEST(GameCalculatorWideScreen, CellExactlyAtTheDisplayCentreIsNudged) {
    eng::Harness harness(eng::Size(842, 1334));  // fixed height: visible width 842, centre x 421
    GameCalculator::mData = {4, 6};
    EXPECT_EQ(GameCalculator::indexToPosition(1).x, 328);
    EXPECT_EQ(GameCalculator::indexToPosition(2).x, 422);  // truncated 421 equals the centre
    EXPECT_EQ(GameCalculator::indexToPosition(3).x, 515);
}

TEST_F(GameCalculatorTest, PositionToIndexTruncatesTowardsZeroAndClamps) {
    GameCalculator::mData = {4, 6};  // start (189, 440), 93 x 92 cells
    const struct {
        float x, y;
        int index;
    } cases[] = {
        {189, 440, 0},
        {189 + 93 * 2 + 1, 440 + 92 * 3, 14},
        {189 + 93 - 0.5f, 440 + 92 - 0.5f, 0},  // just inside cell 0
        {100, 500, 0},                          // -89 units left: truncates to column 0 without the clamp
        {0, 0, 0},                              // left of and below the board
        {189 + 93 * 4 + 10, 300, 3},            // right of the board
        {235, 2000, 20},                        // above the top row, like the top of a jump arc
        {1000, 2000, 23},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameCalculator::positionToIndex(eng::Vec2(c.x, c.y)), c.index) << c.x << ", " << c.y;
    }
}

TEST_F(GameCalculatorTest, IndexRangeAndUnsupportedWidths) {
    GameCalculator::mData = {5, 3};
    EXPECT_EQ(GameCalculator::xyToIndex(2, 1), 7);
    EXPECT_FALSE(GameCalculator::isEnableIndex(-1));
    EXPECT_TRUE(GameCalculator::isEnableIndex(0));
    EXPECT_TRUE(GameCalculator::isEnableIndex(14));
    EXPECT_FALSE(GameCalculator::isEnableIndex(15));
    for (int width : {3, 9}) {
        GameCalculator::mData = {width, 5};
        EXPECT_THROW(GameCalculator::getFieldStartPosition(), std::out_of_range) << width;
    }
}

}  // namespace
