// The board as the game draws it: the board background, the squares and obstacles of the game's own
// board after the flicks, and the piece, drawn by the engine headless and written as a PNG of the
// 750 x 1334 design screen.
#pragma once

#include <string>
#include <vector>

#include "stagelib/StageRecord.h"

namespace stagetool {

// Throws std::runtime_error when the board's pictures have not been built.
void writeBoardPng(const StageRecord& record, const std::vector<int>& flicks, bool hint, const std::string& path);

}  // namespace stagetool
