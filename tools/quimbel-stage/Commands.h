// The subcommands of quimbel-stage. Each takes its words after the subcommand's name, prints to stdout
// and returns the exit status; bad usage throws UsageError and unreadable input SourceError.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "stagelib/StageRecord.h"

namespace stagecli {

using Words = std::vector<std::string>;

int runSolve(const Words& words);
int runCheck(const Words& words);
int runReplay(const Words& words);
int runRender(const Words& words);
int runGenerate(const Words& words);

// The stage named on a command line: the file's only stage, or the one given by --stage.
stagetool::StageRecord loadOneStage(const std::string& path, long long stageId);
// The flicks of --moves, or the stage's stored solution when there is none.
std::vector<int> movesOption(const std::optional<std::string>& moves, const stagetool::StageRecord& stage);

}  // namespace stagecli
