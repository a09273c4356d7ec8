// The board as text, in the notation of the stage format: at the start it reads back as the same stage;
// after moves it shows broken cracks as X and each walking obstacle's list turned so that its current
// direction comes first.
#pragma once

#include <string>

#include "stagelib/Rules.h"

namespace stagetool {

std::string drawBoard(const Board& board, const State& state, const std::string& indent = "  ");

}  // namespace stagetool
