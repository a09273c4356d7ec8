// What the hint shows: page k is the board just before the k-th counted move of the stored solution,
// with the flick to make (NONE when the replay finds none). Both through the game's own hint replay and
// through the stage tool's rules.
#pragma once

#include <vector>

#include "stagelib/Replay.h"

namespace stagetool {

struct HintPage {
    int direction = 4;  // GameDefine::eDIRECTION; 4 (NONE) when the page has no flick to show
    Snapshot board;     // the result field is not used
};

std::vector<HintPage> gameHintPages(const StageRecord& record, const std::vector<int>& flicks, int pages);
std::vector<HintPage> rulesHintPages(const StageRecord& record, const std::vector<int>& flicks, int pages);

// The board once the hint replay has run through every flick, or stopped at the goal (the result then
// says clear or perfect; a flick that reaches the goal leaves the piece where it began, as on the page).
Snapshot gameHintEnd(const StageRecord& record, const std::vector<int>& flicks);
Snapshot rulesHintEnd(const StageRecord& record, const std::vector<int>& flicks);

}  // namespace stagetool
