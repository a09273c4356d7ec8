// The replay output and what the two implementations share.
#include "stagelib/Replay.h"

#include "stagelib/Direction.h"

namespace stagetool {

// Plays a list of flicks through a Replayer and turns the resulting steps into the JSON report.
// replayAll collects the steps, and stepsToJson wraps what stepToJson makes of each. goalResult
// grades a run that has reached the goal.
const char* resultName(Snapshot::Result result) {
    switch (result) {
        case Snapshot::CLEAR:
            return "clear";
        case Snapshot::PERFECT:
            return "perfect";
        case Snapshot::FAIL:
            return "fail";
        default:
            return "none";
    }
}

Snapshot::Result goalResult(const Stage& stage, int count) {
    // The limit is tested first, so it wins over perfect_count. With step_count 5 and
    // perfect_count 3, a count of 3 is PERFECT, 5 is CLEAR and 6 is FAIL.
    if (count > stage.step_count) return Snapshot::FAIL;
    return count <= stage.perfect_count ? Snapshot::PERFECT : Snapshot::CLEAR;
}

std::unique_ptr<Replayer> makeGameReplayer(const StageRecord& record, ReplayMode mode) {
    return mode == ReplayMode::HINT ? makeSimulatorReplayer(record) : makeControllerReplayer(record);
}

std::vector<ReplayStep> replayAll(Replayer& replayer, const std::vector<int>& flicks) {
    std::vector<ReplayStep> steps;
    // The replayer keeps its state between calls, so flicks must go in playing order, and refused
    // ones still give a step.
    for (int d : flicks) steps.push_back(replayer.flick(d));
    return steps;
}

nlohmann::ordered_json stepToJson(const ReplayStep& step) {
    // ordered_json keeps insertion order, so the assignments below fix the field order of the
    // output.
    nlohmann::ordered_json out;
    out["flick"] = std::string(1, directionLetter(step.flick));
    out["accepted"] = step.accepted;
    out["count"] = step.board.count;
    out["piece"] = step.board.piece;
    out["result"] = resultName(step.board.result);
    out["crap"] = step.board.crap;
    nlohmann::ordered_json animals = nlohmann::ordered_json::array();
    for (const auto& a : step.board.animals) animals.push_back({a[0], a[1], a[2]});
    out["animals"] = animals;
    out["broken"] = step.board.broken;
    return out;
}

nlohmann::ordered_json stepsToJson(const std::vector<ReplayStep>& steps) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ReplayStep& step : steps) list.push_back(stepToJson(step));
    nlohmann::ordered_json out;
    out["steps"] = list;
    return out;
}

}  // namespace stagetool
