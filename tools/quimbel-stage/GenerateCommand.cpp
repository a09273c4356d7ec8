// quimbel-stage generate: searching for new stages with a target optimum.
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "Args.h"
#include "Commands.h"
#include "stagelib/Direction.h"
#include "stagelib/Generator.h"
#include "stagelib/StageJson.h"
#include "stagelib/StageText.h"

namespace stagecli {

namespace {

// Turns the command line into generator options, runs the search and writes the candidates it
// returns. Progress goes to stderr while the candidates go to stdout or the --out file, so the
// output can be piped on without the progress lines. The result is built as one string first,
// which lets both formats share the same writing step. Bad values found by the generator library
// arrive as invalid_argument and are turned into UsageError, so that main answers them with the
// pointer to --help.
const char* kHelp =
    R"(usage: quimbel-stage generate --width W --height H --target N [--kinds LIST] [--count K]
                             [--seed S] [--restarts R] [--improvements I] [--slack S] [--first-id ID]
                             [--max-states N] [--out FILE] [--json]

Searches for stages of the given size whose optimum is N counted moves: random boards with the given
kinds, each improved by small changes (a square, an obstacle, the start or the goal), keeping a change
when the solver finds the optimum closer to N, or as close with more states. Candidates must pass check;
they are written in the stage text format with perfect N, steps N + slack and an optimal solution that
the hint replays.

  --kinds LIST       comma-separated: ground, rock, crack, jump, crap, animal (default ground,rock)
  --count K          candidates wanted (default 1)
  --seed S           the random seed (default 1), so a run can be repeated
  --restarts R       random boards to try at most (default 200)
  --improvements I   changes tried on each board (default 300)
  --slack S          step_count = perfect_count + S (default 4)
  --first-id ID      the first candidate's stage id (default 90001)
  --out FILE         write the candidates there instead of to stdout
  --json             print the candidates in the JSON stage format, as an array
)";

}  // namespace

int runGenerate(const Words& words) {
    const Args args(words, {"help", "json"},
                    {"width", "height", "target", "kinds", "count", "seed", "restarts", "improvements",
                     "slack", "first-id", "max-states", "out"});
    if (args.has("help")) {
        std::cout << kHelp;
        return 0;
    }
    if (!args.positional().empty()) throw UsageError("takes no stage file");
    // These three have no default. The check also guards the dereferences below: getInt is empty
    // only for an absent option, and a malformed number throws instead.
    for (const char* needed : {"width", "height", "target"}) {
        if (!args.has(needed)) throw UsageError(std::string("--") + needed + " is needed");
    }
    stagetool::GenerateOptions options;
    options.board.width = int(*args.getInt("width"));
    options.board.height = int(*args.getInt("height"));
    options.target = int(*args.getInt("target"));
    if (options.target < 1) throw UsageError("--target must be at least 1");
    try {
        options.board.kinds = stagetool::parseKinds(args.get("kinds").value_or("ground,rock"));
    } catch (const std::invalid_argument& e) {
        throw UsageError(std::string("--kinds: ") + e.what());
    }
    options.count = int(args.getInt("count").value_or(1));
    options.seed = uint32_t(args.getInt("seed").value_or(1));
    // From here on the fallback is the value GenerateOptions starts with, so the defaults of these
    // settings live in the library and leaving an option out changes nothing.
    options.restarts = int(args.getInt("restarts").value_or(options.restarts));
    options.improvements = int(args.getInt("improvements").value_or(options.improvements));
    options.slack = int(args.getInt("slack").value_or(options.slack));
    options.firstId = int(args.getInt("first-id").value_or(options.firstId));
    options.maxStates = size_t(args.getInt("max-states").value_or(static_cast<long long>(options.maxStates)));

    std::vector<stagetool::Candidate> candidates;
    try {
        candidates =
            stagetool::generate(options, [&](int restart, int distance, const std::string& rejected) {
                std::cerr << "restart " << restart + 1 << "/" << options.restarts << ": "
                          << (distance == 0 ? "on target" : "off by " + std::to_string(distance))
                          << (distance == 0 ? (rejected.empty() ? ", taken" : ", not taken: " + rejected)
                                            : std::string())
                          << "\n";
            });
    } catch (const std::invalid_argument& e) {
        throw UsageError(e.what());  // a board size the screen cannot lay out
    }
    std::cerr << candidates.size() << " candidate" << (candidates.size() == 1 ? "" : "s") << " found\n";

    std::string text;
    if (args.has("json")) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& c : candidates) list.push_back(stagetool::stageToJson(c.record));
        text = list.dump(2) + "\n";
    } else {
        for (const auto& c : candidates) {
            // Each candidate gets a line with its solver figures above the stage text; the JSON
            // form holds only the record.
            text += "# optimum " + std::to_string(c.solved.optimal) + ", " + std::to_string(c.solved.states) +
                    " states, hint " + stagetool::hintFitName(c.solved.hint) + "\n";
            text += stagetool::formatStageText(c.record) + "\n";
        }
    }
    if (args.has("out")) {
        // Binary mode keeps the line ends as \n on every platform. Opening the file replaces what
        // it held before.
        std::ofstream out(*args.get("out"), std::ios::binary);
        out << text;
        // A failed open leaves the stream in a failed state and the write after it does nothing,
        // so this one test covers a path that cannot be opened. The exception is not a UsageError,
        // so main reports it without the hint about --help.
        if (!out) throw std::runtime_error("cannot write " + *args.get("out"));
    } else {
        std::cout << text;
    }
    // Finding nothing is status 1, apart from the 2 of bad input. The output is written even then:
    // an empty text, or an empty array with --json.
    return candidates.empty() ? 1 : 0;
}

}  // namespace stagecli
