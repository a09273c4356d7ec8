// The stage interchange format: a JSON object that mirrors the stored records field for field.
//   {"stage_id": 1001, "width": 5, "height": 7, "start_x": 0, "start_y": 0, "step_count": 12,
//    "perfect_count": 8, "squares": [{"x": 1, "y": 2, "type": 2, "param": ""}],
//    "barricades": [{"x": 3, "y": 4, "type": 1, "param": "0,3"}], "hints": [0, 2, 1, 3]}
// A file holds one such object or an array of them. Values are taken as stored (any integer); whether
// they make a playable stage is the checker's business.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "stagelib/JsonSource.h"
#include "stagelib/StageRecord.h"

namespace stagetool {

// Throws SourceError naming the file, line and column of the first problem.
std::vector<StageRecord> parseStageJson(const std::string& text, const std::string& file);
StageRecord readStageJson(const JsonCursor& object);

// Keys in the order of the stored columns.
nlohmann::ordered_json stageToJson(const StageRecord& record);

}  // namespace stagetool
