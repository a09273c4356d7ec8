// What the subcommands share: the stage a command line names and the flicks it gives.
#include "Args.h"
#include "Commands.h"
#include "stagelib/Direction.h"
#include "stagelib/StageFiles.h"

namespace stagecli {

stagetool::StageRecord loadOneStage(const std::string& path, long long stageId) {
    return stagetool::pickStage(stagetool::loadStageFile(path), int(stageId), path);
}

std::vector<int> movesOption(const std::optional<std::string>& moves, const stagetool::StageRecord& stage) {
    if (!moves) return stage.hintDirections();
    size_t bad = 0;
    const auto parsed = stagetool::parseMoves(*moves, &bad);
    if (!parsed) {
        throw UsageError("--moves: \"" + std::string(1, (*moves)[bad]) + "\" at position " +
                         std::to_string(bad + 1) + " is not a direction (U, D, R or L)");
    }
    return *parsed;
}

}  // namespace stagecli
