// Positions and the stored solution of a stage record.
#include "stagelib/StageRecord.h"

namespace stagetool {

// Formats source positions for messages, finds where a named part of a stage was written, falling
// back to the stage's own position, and converts the stored solution between hint records and
// plain direction numbers.
std::string SourcePos::describe() const {
    std::string out = file.empty() ? std::string("<input>") : file;
    if (line > 0) {
        out += ":" + std::to_string(line);
        if (column > 0) out += ":" + std::to_string(column);
    }
    return out;
}

SourcePos StageRecord::posOf(const std::string& part) const {
    const auto it = positions.find(part);
    return it == positions.end() ? origin : it->second;
}

std::vector<int> StageRecord::hintDirections() const {
    std::vector<int> out;
    out.reserve(hints.size());
    for (const StageHint& hint : hints) out.push_back(hint.direction);
    return out;
}

void StageRecord::setHintDirections(const std::vector<int>& directions) {
    hints.clear();
    for (size_t i = 0; i < directions.size(); ++i) {
        // Moves count from 1, so index 0 becomes move 1. The id is copied as it stands now, so
        // stage_id has to be set before this call.
        hints.push_back(StageHint{stage.stage_id, int(i) + 1, directions[i]});
    }
}

}  // namespace stagetool
