// The stage authoring format: a readable text with the counts, the stored solution and the board drawn
// as a grid of cells, top row first. docs/stages.md describes it with examples:
//
//   stage 1001
//   steps 12
//   perfect 8
//   solution R,U,L
//   board
//     .  .  .  G
//     .  R  c  .
//     @  N  .  aUL
//
// A file holds one or more stages. Errors name the file, line and column.
#pragma once

#include <string>
#include <vector>

#include "stagelib/StageRecord.h"

namespace stagetool {

// Throws SourceError at the first problem.
std::vector<StageRecord> parseStageText(const std::string& text, const std::string& file);

// The stage in the text format. Throws std::invalid_argument when the records hold something the format
// cannot show (an unknown kind, a record off the board, a square param, two records for one cell).
std::string formatStageText(const StageRecord& record);

// The grid of a board from one token per cell (by cell index), top row first, columns aligned.
std::string drawGrid(const std::vector<std::string>& tokens, int width, int height,
                     const std::string& indent = "  ");

// The text of a walking obstacle's direction list ("0,3") as letters ("UL"); empty when the list is not
// one of directions 0 to 3.
std::string directionLettersOfParam(const std::string& param);

}  // namespace stagetool
