// The stage checker: everything a shipped stage must satisfy. The board fits the screen, its records
// make sense, the start is a free cell, there is a goal, the walking obstacles have lists of directions
// 0 to 3, perfect_count is the true optimum and step_count is not below it, and the stored solution
// clears perfectly both in the played game and in the hint replay (replayed through the game's own
// board), with a flick for every hint page.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "stagelib/Solver.h"
#include "stagelib/StageRecord.h"

namespace stagetool {

struct CheckIssue {
    SourcePos pos;
    std::string message;
};

struct CheckReport {
    int stageId = 0;
    SourcePos origin;
    std::vector<CheckIssue> errors;
    std::vector<CheckIssue> warnings;
    int optimal = -1;             // -1 when not solved
    std::vector<int> suggestion;  // an optimal solution the hint replays best, when the solver ran
    HintFit suggestionFit = HintFit::UNKNOWN;
    size_t states = 0;

    bool ok() const { return errors.empty(); }
};

struct CheckOptions {
    SolveOptions solve;
};

CheckReport checkStage(const StageRecord& record, const CheckOptions& options = {});
// Checks each stage and, across them, that no stage id occurs twice.
std::vector<CheckReport> checkStages(const std::vector<StageRecord>& records,
                                     const CheckOptions& options = {});

// "file:line:col: error: stage 1001: message" lines.
std::string formatReport(const CheckReport& report);
nlohmann::ordered_json reportToJson(const CheckReport& report);

}  // namespace stagetool
