// Reading stages from where they live: stage files (the text format, or JSON by its .json ending) and
// the stage tables of a game database, read with the game's own stage readers.
#pragma once

#include <string>
#include <vector>

#include "stagelib/StageRecord.h"

namespace stagetool {

// Throws SourceError naming the file (and line and column) when it cannot be read or parsed.
std::vector<StageRecord> loadStageFile(const std::string& path);

// Every stage of the database, by ascending id. The file is read through a private copy, so it is never
// changed. Throws SourceError when it cannot be opened or holds no stage table.
std::vector<StageRecord> loadStagesFromDatabase(const std::string& path);

// The one stage of a file, or the one with `stageId` when the file holds several (stageId < 0: none
// given). Throws SourceError when there is no such single stage.
StageRecord pickStage(const std::vector<StageRecord>& stages, int stageId, const std::string& path);

}  // namespace stagetool
