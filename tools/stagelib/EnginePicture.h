// The puzzle screen as the game draws it after the flicks (or, for the hint replay, the board the hint
// page shows), drawn by the engine headless and written as a PNG of the 750 x 1334 design screen.
#pragma once

#include <string>
#include <vector>

#include "stagelib/StageRecord.h"

namespace stagetool {

// Throws std::runtime_error when the game's assets have not been built.
void writeBoardPng(const StageRecord& record, const std::vector<int>& flicks, bool hint,
                   const std::string& path);

}  // namespace stagetool
