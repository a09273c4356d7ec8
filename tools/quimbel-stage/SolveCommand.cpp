// quimbel-stage solve: the optimum of a stage and one optimal solution.
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "stagelib/Direction.h"
#include "stagelib/Rules.h"
#include "stagelib/Solver.h"

namespace stagecli {

namespace {

// Runs the solver on one stage and reports the optimum with a solution, or why there is none. The
// options are settled in steps, from the stage's own step count to what the command line
// overrides. Three outcomes are kept apart in the text, the JSON and the exit status: solved,
// searched without finding a solution, and stopped early. Only the middle one says that the stage
// cannot be cleared under the limit in force.
constexpr int kExitGaveUp = 3;  // not "unsolvable": nothing is known about the stage

const char* kHelp =
    R"(usage: quimbel-stage solve STAGE [--stage ID] [--limit N | --no-limit] [--max-states N] [--json]

The fewest counted moves that clear the stage under the played game's rules, and one optimal flick
sequence. Among optimal sequences it prefers one that the hint replays on the very boards the player
sees. The search stops at the stage's step count (a stage fails when the count reaches it off the goal);
--limit sets another, --no-limit none (also the default when the stage has no step count).

  --stage ID        the stage to solve when the file holds several
  --max-states N    give up beyond N board states (default 15000000)
  --json            print {"optimal": n or null, "solution": "U,R,..." or null, "states": k,
                    "gave_up": true when the search stopped at --max-states, else false}

Exit status: 0 solved, 1 the stage cannot be cleared, 2 bad input, 3 the search gave up at its state
limit (the stage may or may not be clearable).
)";

}  // namespace

int runSolve(const Words& words) {
    const Args args(words, {"help", "json", "no-limit"}, {"stage", "limit", "max-states"});
    if (args.has("help")) {
        std::cout << kHelp;
        return 0;
    }
    if (args.positional().size() != 1) throw UsageError("name one stage file");
    const std::string path = args.positional()[0];
    const stagetool::StageRecord record = loadOneStage(path, args.getInt("stage").value_or(-1));
    const stagetool::Board board(record);

    stagetool::SolveOptions options;
    // -1 means no limit, and a step count of 0 or less leads to it as well.
    options.limit = record.stage.step_count > 0 ? record.stage.step_count : -1;
    if (args.has("limit")) options.limit = int(*args.getInt("limit"));
    // Standing after --limit, this wins when both are given: --limit 12 --no-limit searches
    // without a limit.
    if (args.has("no-limit")) options.limit = -1;
    if (args.has("max-states")) options.maxStates = size_t(*args.getInt("max-states"));

    // The steady clock never runs backwards, so a change of the system time during a long search
    // cannot spoil the duration. The time is shown only in the text output for a solved stage,
    // which leaves the JSON free of values that differ from run to run.
    const auto began = std::chrono::steady_clock::now();
    const stagetool::SolveResult result = stagetool::solve(board, options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    if (args.has("json")) {
        nlohmann::ordered_json out;
        // Both branches are wrapped in the JSON type because the conditional operator needs a
        // common type for a number and null. An unsolved stage gives null here and for the
        // solution; gave_up then tells whether the search was cut short.
        out["optimal"] =
            result.solved ? nlohmann::ordered_json(result.optimal) : nlohmann::ordered_json(nullptr);
        out["solution"] = result.solved ? nlohmann::ordered_json(stagetool::formatMoves(result.solution))
                                        : nlohmann::ordered_json(nullptr);
        out["states"] = result.states;
        out["gave_up"] = result.aborted;
        std::cout << out.dump() << "\n";
    } else {
        const std::string name = "stage " + std::to_string(record.stage.stage_id);
        // Part of the "cannot be cleared" message, since that verdict holds only for the limit
        // used: with 12 it reads "cannot be cleared within 12 counted moves", and without a limit
        // nothing is added.
        const std::string limit =
            options.limit >= 0 ? " within " + std::to_string(options.limit) + " counted moves" : "";
        if (result.solved) {
            std::cout << name << ": optimal " << result.optimal
                      << " counted moves: " << stagetool::formatMoves(result.solution) << "\n";
            std::cout << "  hint replay: " << stagetool::hintFitName(result.hint) << "; " << result.states
                      << " states in " << seconds << " s\n";
        } else if (result.aborted) {
            std::cout << name << ": gave up after " << result.states << " states\n";
        } else {
            std::cout << name << ": cannot be cleared" << limit << " (" << result.states << " states)\n";
        }
    }
    if (result.solved) return 0;
    // Reached only when unsolved, so a stopped search gives 3 and a finished one 1.
    return result.aborted ? kExitGaveUp : 1;
}

}  // namespace stagecli
