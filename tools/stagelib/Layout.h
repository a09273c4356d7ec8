// The board sizes the puzzle screen can lay out: widths 4 to 8, and for each width the rows whose cells
// stay clear of the move counters in play and inside the window of the hint pages. The board pictures
// (art/board.py) are drawn for these sizes.
#pragma once

#include <string>

namespace stagetool {

constexpr int kMinWidth = 4;
constexpr int kMaxWidth = 8;
constexpr int kMinHeight = 3;
// The lowest edge of the move counters' pictures in the board layer: the step badge, 120 units high,
// centred at 1210, reaches down to 1150 (the plates, 104 and 112 high at 1207, to 1155 and 1151). The
// layout tests measure the drawn pictures against it.
constexpr float kCountersBottom = 1150.0f;

// The highest the top edge of a board may reach: under the counters in play and inside the hint page's
// window (which shows the board layer up to about 1130.8).
float maxBoardTop();
// The lower edge of cell 0 for a board size, from the puzzle's layout table (throws for a width it
// cannot lay out).
float boardStartY(int width, int height);
// The tallest board of a width (0 for a width that cannot be laid out).
int maxHeight(int width);
bool fitsLayout(int width, int height);
// The rows (0 = the bottom one) of a board of a width laid out in the puzzle's table whose cells reach
// above maxBoardTop(); empty for a board that fits or a width that cannot be laid out.
std::string coveredRows(int width, int height);

}  // namespace stagetool
