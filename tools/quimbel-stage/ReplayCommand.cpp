// quimbel-stage replay: the board after each flick, played through the game's own board.
#include <iostream>

#include "Args.h"
#include "Commands.h"
#include "stagelib/Direction.h"
#include "stagelib/Replay.h"

namespace stagecli {

namespace {

// Resolves one stage and its flicks, hands them to a replayer made for the game's own board, and
// prints the resulting steps. All flicks are played before anything is printed, so the text and
// JSON forms are two views of the same finished list. The exit status tells only that the replay
// ran: a failed stage or a flick that was not accepted still gives 0, and a caller has to read the
// steps to learn the outcome.
const char* kHelp = R"(usage: quimbel-stage replay STAGE [--moves U,R,D,L] [--hint] [--stage ID] [--json]

Plays the flicks (the stored solution when --moves is not given) through the game's own board, headless,
as the game controller does: each flick is made once the board has come to rest. --hint replays them as
the hint does instead. After each flick it reports the count of counted moves, the piece's cell, the
result (none, clear, perfect or fail), the pushed obstacles' cells, the walking obstacles as
[cell, direction, position in its list] and the broken cracks. Flicks after the result are not accepted.

  --json   print {"steps": [{"flick": "U", "accepted": true, "count": 1, "piece": 12, "result": "none",
           "crap": [...], "animals": [[cell, dir, index], ...], "broken": [...]}, ...]}
)";

std::string cells(const std::vector<int>& list) {
    std::string out;
    // The separator depends on out being empty, which holds only for the first cell, since a
    // number never adds an empty string: 3, 7 and 12 become "3 7 12".
    for (int c : list) out += (out.empty() ? "" : " ") + std::to_string(c);
    return out;
}

}  // namespace

int runReplay(const Words& words) {
    const Args args(words, {"help", "json", "hint"}, {"stage", "moves"});
    if (args.has("help")) {
        std::cout << kHelp;
        return 0;
    }
    if (args.positional().size() != 1) throw UsageError("name one stage file");
    const stagetool::StageRecord record =
        loadOneStage(args.positional()[0], args.getInt("stage").value_or(-1));
    // Without --moves this is the stage's stored solution, unlike render, which then plays no
    // flicks.
    const std::vector<int> flicks = movesOption(args.get("moves"), record);
    auto replayer = stagetool::makeGameReplayer(
        record, args.has("hint") ? stagetool::ReplayMode::HINT : stagetool::ReplayMode::PLAYED);
    const std::vector<stagetool::ReplayStep> steps = stagetool::replayAll(*replayer, flicks);
    if (args.has("json")) {
        std::cout << stagetool::stepsToJson(steps).dump() << "\n";
        return 0;
    }
    for (size_t n = 0; n < steps.size(); ++n) {
        const stagetool::ReplayStep& s = steps[n];
        // Steps are numbered from 1, and a flick that was not accepted still gets its line and
        // number, so line n belongs to the n-th flick.
        std::cout << n + 1 << " " << stagetool::directionLetter(s.flick)
                  << (s.accepted ? "" : " (not accepted)") << ": count " << s.board.count << ", piece "
                  << s.board.piece << ", " << stagetool::resultName(s.board.result);
        if (!s.board.crap.empty()) std::cout << ", pushed obstacles " << cells(s.board.crap);
        if (!s.board.animals.empty()) {
            std::cout << ", walking obstacles";
            for (const auto& a : s.board.animals) {
                // The three entries are the cell, the direction and the position in the obstacle's
                // list: 12, 1, 0 prints 12, the letter of direction 1, and then #0.
                std::cout << " " << a[0] << stagetool::directionLetter(a[1]) << "#" << a[2];
            }
        }
        if (!s.board.broken.empty()) std::cout << ", broken " << cells(s.board.broken);
        std::cout << "\n";
    }
    return 0;
}

}  // namespace stagecli
