// The board sizes the puzzle screen can lay out: widths 4 to 8, and for each width the rows that fit
// between the board's start position and the move counters at the top of the 1334-unit screen. The
// board pictures (art/board.py) are drawn for exactly these sizes.
#pragma once

namespace stagetool {

constexpr int kMinWidth = 4;
constexpr int kMaxWidth = 8;
constexpr int kMinHeight = 3;
// The top edge of the board may reach this high; the counters' plates sit above it, centred at 1207.
constexpr float kMaxBoardTop = 1180.0f;

// The lower edge of cell 0 for a board size, from the puzzle's layout table (throws for a width it
// cannot lay out).
float boardStartY(int width, int height);
// The tallest board of a width (0 for a width that cannot be laid out).
int maxHeight(int width);
bool fitsLayout(int width, int height);

}  // namespace stagetool
