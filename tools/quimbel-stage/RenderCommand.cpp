// quimbel-stage render: a picture of the board at the start or after flicks.
#include <iostream>
#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "stagelib/BoardPicture.h"
#include "stagelib/EnginePicture.h"
#include "stagelib/Replay.h"
#include "stagelib/Rules.h"

namespace stagecli {

namespace {

// Plays the given flicks on two models side by side and draws where they end. The State is moved
// by the rules functions and supplies the picture, while the replayer supplies the count, the
// result and the decision whether a flick is accepted. Both must start from the same record and
// use the same mode, hint or played, or the picture and the numbers beside it would describe
// different boards.
const char* kHelp =
    R"(usage: quimbel-stage render STAGE [--moves U,R,...] [--hint] [--png FILE] [--stage ID] [--json]

Draws the board at the start, or after the flicks of --moves, in the notation of the stage format:
. plain, G goal, N ground, R rock, C crack (X once broken), J jump pad; on them @ the piece, c a pushed
obstacle, a a walking obstacle with its directions, the current one first. --hint plays the flicks as the
hint replay does. --png FILE also writes the board as the game draws it (needs the built pictures).

  --json   print {"picture": "...", "count": n, "result": "none"}
)";

}  // namespace

int runRender(const Words& words) {
    const Args args(words, {"help", "json", "hint"}, {"stage", "moves", "png"});
    if (args.has("help")) {
        std::cout << kHelp;
        return 0;
    }
    if (args.positional().size() != 1) throw UsageError("name one stage file");
    const stagetool::StageRecord record =
        loadOneStage(args.positional()[0], args.getInt("stage").value_or(-1));
    // movesOption falls back to the stored solution when it gets no moves, so it is called only
    // when --moves is present; otherwise the board is drawn at its start.
    const std::vector<int> flicks =
        args.has("moves") ? movesOption(args.get("moves"), record) : std::vector<int>{};
    const bool hint = args.has("hint");

    const stagetool::Board board(record);
    stagetool::State state = stagetool::startState(board);
    auto counter = stagetool::makeRulesReplayer(
        record, hint ? stagetool::ReplayMode::HINT : stagetool::ReplayMode::PLAYED);
    // Taken before the first flick, so that an empty flick list still has a count and a result to
    // print.
    stagetool::Snapshot last = counter->snapshot();
    for (int flick : flicks) {
        const stagetool::ReplayStep step = counter->flick(flick);
        // Leaving before state is touched keeps the two models in step: the picture and the last
        // snapshot both stay at the last accepted flick.
        if (!step.accepted) break;
        if (hint) {
            stagetool::hintFlick(board, state, flick);
        } else {
            stagetool::playFlick(board, state, flick);
        }
        last = step.board;
    }
    const std::string picture = stagetool::drawBoard(board, state);
    // The PNG is made from the record and the flick list, not from state. It comes before the
    // printing, so the "wrote" line appears only after the call has returned.
    if (args.has("png")) stagetool::writeBoardPng(record, flicks, hint, *args.get("png"));
    if (args.has("json")) {
        nlohmann::ordered_json out;
        out["picture"] = picture;
        out["count"] = last.count;
        out["result"] = stagetool::resultName(last.result);
        std::cout << out.dump() << "\n";
    } else {
        std::cout << "stage " << record.stage.stage_id << " after " << flicks.size() << " flick"
                  << (flicks.size() == 1 ? "" : "s") << ": count " << last.count << ", "
                  << stagetool::resultName(last.result) << "\n"
                  << picture;
        if (args.has("png")) std::cout << "wrote " << *args.get("png") << "\n";
    }
    return 0;
}

}  // namespace stagecli
