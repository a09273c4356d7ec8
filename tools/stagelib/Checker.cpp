// Checking stages: the records first (so that nothing the game cannot build reaches the solver), then
// the optimum, then the stored solution through the game's own board in both replays.
#include "stagelib/Checker.h"

#include <cstdio>
#include <map>
#include <set>

#include "stagelib/Direction.h"
#include "stagelib/HintPages.h"
#include "stagelib/Layout.h"
#include "stagelib/Replay.h"
#include "stagelib/Rules.h"

namespace stagetool {

namespace {

// Judges a stage in two passes and collects errors and warnings tied to places in the record. The
// first pass reads the records and decides whether a board can be built at all. Only then does the
// second solve the board, compare the optimum with perfect_count and, if layout and kinds are in
// order, replay the stored flicks. Findings of both passes gather in one report, which the later
// steps consult. checkStages repeats this over a list and looks for repeated ids, and the last two
// functions turn a report into text or JSON.
std::string cellName(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Serves one record and one run: the flags and the report start fresh with the object and are
// never reset.
class StageChecker {
public:
    StageChecker(const StageRecord& record, const CheckOptions& options)
        : r(record), s(record.stage), mOptions(options) {
        mReport.stageId = s.stage_id;
        mReport.origin = record.origin;
    }

    // Call it once, since the report is moved out at the end. An exception from solving or
    // replaying becomes an error of this stage, so checkStages can go on with the next one.
    CheckReport run() {
        const bool buildable = checkRecords();
        if (buildable) {
            try {
                solveAndCompare();
            } catch (const std::exception& e) {
                // The game's own errors already name the stage.
                std::string what = e.what();
                // formatReport puts "stage 7: " before each message, so the same prefix is cut
                // here or the line would carry it twice. Searching backwards from position 0
                // matches only at the very start.
                const std::string prefix = "stage " + std::to_string(s.stage_id) + ": ";
                if (what.rfind(prefix, 0) == 0) what.erase(0, prefix.size());
                error("", what);
            }
        }
        return std::move(mReport);
    }

private:
    void error(const std::string& part, const std::string& message) {
        mReport.errors.push_back({r.posOf(part), message});
    }
    void warning(const std::string& part, const std::string& message) {
        mReport.warnings.push_back({r.posOf(part), message});
    }
    bool onBoard(int x, int y) const { return x >= 0 && x < s.width && y >= 0 && y < s.height; }

    // The records and counts; false when the game could not build the board at all.
    bool checkRecords() {
        // Stays true through errors the solver can live with, such as an obstacle on a rock, so
        // that one run reports as much as possible. It turns false only where no board can be made
        // or there is nothing to solve.
        bool buildable = true;
        if (s.width < kMinWidth || s.width > kMaxWidth) {
            mLayoutOk = false;
            error("width", "the width " + std::to_string(s.width) + " cannot be laid out (widths " +
                               std::to_string(kMinWidth) + " to " + std::to_string(kMaxWidth) + ")");
            // A board of the wrong width can still be solved as long as it has a cell; mLayoutOk
            // alone keeps it from the replay.
            buildable = s.width >= 1 && s.height >= 1;
        } else if (!fitsLayout(s.width, s.height)) {
            mLayoutOk = false;
            const std::string covered = coveredRows(s.width, s.height);
            char top[16];
            std::snprintf(top, sizeof top, "%.1f", double(maxBoardTop()));
            error("height",
                  "a board " + std::to_string(s.width) + " wide takes " + std::to_string(kMinHeight) +
                      " to " + std::to_string(maxHeight(s.width)) + " rows, not " + std::to_string(s.height) +
                      (covered.empty() ? std::string()
                                       : ": " + covered + " (0 = bottom) would reach above " + top +
                                             ", under the move counters and outside the hint pages"));
            buildable = s.height >= 1;
        }
        // The cell numbers below are worked out from width and height, so records are not looked
        // at until both are at least 1.
        if (!buildable) return false;
        if (s.width * s.height > kMaxCells) {
            error("height", "the board has more cells than the solver handles");
            return false;
        }

        std::map<int, int> squareAt;  // cell -> type of the record that holds it (the last one)
        for (size_t n = 0; n < r.squares.size(); ++n) {
            const StageSquare& q = r.squares[n];
            const std::string part = "squares/" + std::to_string(n);
            if (!onBoard(q.x, q.y)) {
                error(part, "the square at " + cellName(q.x, q.y) + " lies off the board");
                // The loop goes on after a bad record, so the other squares are still reported,
                // but the solver will not run.
                buildable = false;
                continue;
            }
            // The range test relies on GOAL being the lowest kind and NORMAL the highest. An
            // unknown kind by itself does not stop the solver; it only clears mKindsOk, which
            // rules out the replay.
            if (q.square_type < StageSquare::GOAL || q.square_type > StageSquare::NORMAL) {
                mKindsOk = false;
                error(part, "square type " + std::to_string(q.square_type) +
                                " is not a kind (0 goal, 1 ground, 2 rock, 3 crack, 4 jump, 5 plain)");
            }
            // Cells are numbered row by row from x 0, y 0: on a board 5 wide, (2, 3) is cell 17.
            const int cell = q.x + q.y * s.width;
            if (squareAt.count(cell))
                warning(part, "a second square for " + cellName(q.x, q.y) + " replaces the first");
            squareAt[cell] = q.square_type;
        }
        // A cell without a record counts as plain floor. The map must be complete before this is
        // used, which is why the squares are read before the obstacles and the start.
        auto squareOf = [&](int cell) {
            const auto it = squareAt.find(cell);
            return it == squareAt.end() ? int(StageSquare::NORMAL) : it->second;
        };
        std::set<int> barricadeCells;
        for (size_t n = 0; n < r.barricades.size(); ++n) {
            const StageBarricade& b = r.barricades[n];
            const std::string part = "barricades/" + std::to_string(n);
            if (!onBoard(b.x, b.y)) {
                error(part, "the obstacle at " + cellName(b.x, b.y) + " lies off the board");
                buildable = false;
                continue;
            }
            const int cell = b.x + b.y * s.width;
            // Comes before the test for NONE, so an empty record on a taken cell is also reported
            // as a replacement.
            if (!barricadeCells.insert(cell).second) {
                warning(part, "a second obstacle for " + cellName(b.x, b.y) + " replaces the first");
            }
            if (b.barricade_type == StageBarricade::NONE) continue;
            if (b.barricade_type != StageBarricade::CRAP && b.barricade_type != StageBarricade::ANIMAL) {
                mKindsOk = false;
                error(part, "barricade type " + std::to_string(b.barricade_type) +
                                " is not a kind (0 pushed obstacle, 1 walking obstacle, 2 none)");
                continue;
            }
            if (squareOf(cell) == StageSquare::ROCK)
                error(part, "an obstacle stands on the rock at " + cellName(b.x, b.y));
            if (b.barricade_type == StageBarricade::CRAP && !b.param.empty()) {
                warning(part, "the pushed obstacle's param \"" + b.param + "\" is not used");
            }
            if (b.barricade_type == StageBarricade::ANIMAL) {
                std::vector<int> list;
                // Two findings are kept apart: a list that reads but holds a 5, say, is an error
                // that leaves buildable as it was, while a list that cannot be read also clears
                // it.
                const bool readable = readDirectionList(b.param, list);
                bool directions = readable;
                for (int d : list) directions = directions && d >= 0 && d <= 3;
                if (!directions) {
                    error(part, "the walking obstacle at " + cellName(b.x, b.y) +
                                    " needs a list of directions 0 "
                                    "to 3 separated by commas, not \"" +
                                    b.param + "\"");
                }
                buildable = buildable && readable;  // the game builds none from an empty or unreadable list
            }
        }
        if (!onBoard(s.start_x, s.start_y)) {
            error("start", "the start " + cellName(s.start_x, s.start_y) + " lies off the board");
            buildable = false;
        } else {
            const int start = r.startCell();
            const int type = squareOf(start);
            if (type == StageSquare::ROCK)
                error("start", "the start " + cellName(s.start_x, s.start_y) + " is a rock");
            if (type == StageSquare::GOAL)
                error("start", "the start " + cellName(s.start_x, s.start_y) + " is the goal");
            for (const StageBarricade& b : r.barricades) {
                if (b.x == s.start_x && b.y == s.start_y && b.barricade_type != StageBarricade::NONE) {
                    error("start", "an obstacle stands on the start " + cellName(s.start_x, s.start_y));
                }
            }
        }
        bool goal = false;
        // squareAt holds only the last record of a cell, so a goal that a later record replaces
        // does not count.
        for (const auto& [cell, type] : squareAt) goal = goal || type == StageSquare::GOAL;
        if (!goal) {
            error("board", "the board has no goal");
            buildable = false;  // nothing to solve
        }
        if (s.perfect_count < 1) error("perfect_count", "perfect_count must be at least 1");
        // Neither count affects buildable. The solver still runs and can name the true optimum
        // beside these errors.
        if (s.step_count < s.perfect_count) {
            error("step_count", "step_count " + std::to_string(s.step_count) + " is below perfect_count " +
                                    std::to_string(s.perfect_count));
        }
        for (size_t n = 0; n < r.hints.size(); ++n) {
            // Records are counted from 0 and flicks from 1: a bad direction in hints/0 is reported
            // as flick 1.
            const int d = r.hints[n].direction;
            if (d < 0 || d > 3)
                error("hints/" + std::to_string(n), "flick " + std::to_string(n + 1) + " has the direction " +
                                                        std::to_string(d) + ", not 0 to 3");
        }
        return buildable;
    }

    // Needs a board that checkRecords let through. Leaving early keeps optimal at -1, which
    // reportToJson writes as null.
    void solveAndCompare() {
        const Board board(r);
        SolveOptions options = mOptions.solve;
        // The search stops at the stage's own step count, so finding nothing may only mean that
        // the allowance is too small.
        options.limit = s.step_count;
        const SolveResult result = solve(board, options);
        mReport.states = result.states;
        // Must be asked before solved: a search that gave up proves neither that a solution exists
        // nor that there is none.
        if (result.aborted) {
            error("", "the solver gave up after " + std::to_string(result.states) + " states");
            return;
        }
        if (!result.solved) {
            // The second search, without a limit, tells a step count that is too low from a board
            // that cannot be cleared. It skips the hint check because only the length and the
            // moves are reported.
            SolveOptions open = options;
            open.limit = -1;
            open.checkHint = false;
            const SolveResult unlimited = solve(board, open);
            if (unlimited.solved) {
                error("step_count", "the stage cannot be cleared within its step count " +
                                        std::to_string(s.step_count) + ": it takes " +
                                        std::to_string(unlimited.optimal) + " counted moves (" +
                                        formatMoves(unlimited.solution) + ")");
            } else {
                error("board", unlimited.aborted ? "the solver gave up after " +
                                                       std::to_string(unlimited.states) + " states"
                                                 : std::string("the stage cannot be cleared"));
            }
            return;
        }
        // From here on the optimum is known and goes into the report even if a later comparison or
        // the replay finds errors.
        mReport.optimal = result.optimal;
        mReport.suggestion = result.solution;
        mReport.suggestionFit = result.hint;
        const std::string example = formatMoves(result.solution);
        if (s.perfect_count != result.optimal) {
            error("perfect_count", "perfect_count " + std::to_string(s.perfect_count) +
                                       " is not the optimum " + std::to_string(result.optimal) +
                                       " (for example " + example + ")");
        }
        // The best hint fit among optimal solutions decides: FAILS is an error because no stored
        // solution could satisfy the check, CLEARS only a warning, and the other values add
        // nothing.
        if (result.hint == HintFit::FAILS) {
            error("board",
                  "no optimal solution clears perfectly in the hint replay with a flick for every page; "
                  "the stage needs changing");
        } else if (result.hint == HintFit::CLEARS) {
            warning("board",
                    "no optimal solution keeps the hint pages on the boards the player sees (the best, " +
                        example + ", shows other boards on some pages)");
        }
        // The game is only given boards it can lay out, of the kinds it knows.
        if (mLayoutOk && mKindsOk) checkStoredSolution(example, result.hint);
    }

    // Plays the flicks in the played game first, then in the hint replay, and last compares the
    // two board by board. best only chooses the wording of the advice.
    void checkStoredSolution(const std::string& example, HintFit best) {
        // Returning here also guarantees at least one flick, which the later playedSteps.back()
        // depends on.
        if (r.hints.empty()) {
            error("hints",
                  "there is no stored solution (the hint shows it; an optimal one is " + example + ")");
            return;
        }
        const std::vector<int> flicks = r.hintDirections();
        // Appended to the messages that ask for another solution, for example " (U,R is optimal
        // and replays in the hint)".
        const std::string suggest =
            " (" + example + " is optimal and " +
            (best == HintFit::SAME ? "keeps the hint on the played boards)" : "replays in the hint)");

        auto played = makeGameReplayer(r, ReplayMode::PLAYED);
        // Taken before the first flick, because the first hint page is compared with this
        // untouched board.
        const Snapshot playedStart = played->snapshot();
        std::vector<ReplayStep> playedSteps;
        for (size_t n = 0; n < flicks.size(); ++n) {
            playedSteps.push_back(played->flick(flicks[n]));
            const Snapshot& b = playedSteps.back().board;
            // NONE means that play goes on. Any other result ends it, so the branches below run at
            // most once and the loop then stops.
            if (b.result == Snapshot::NONE) continue;
            if (b.result == Snapshot::FAIL) {
                // CLEAR is a finish that was not perfect. What remains after FAIL and CLEAR is a
                // perfect finish, whose count may still differ from perfect_count.
                error("hints/" + std::to_string(n),
                      "the stored solution fails at flick " + std::to_string(n + 1) + suggest);
            } else if (b.result == Snapshot::CLEAR) {
                error("hints", "the stored solution clears with " + std::to_string(b.count) +
                                   " counted moves, not " + "perfectly" + suggest);
            } else if (b.count != s.perfect_count) {
                error("hints", "the stored solution clears with " + std::to_string(b.count) +
                                   " counted moves, fewer "
                                   "than perfect_count " +
                                   std::to_string(s.perfect_count));
            }
            // If the goal falls at the third of five flicks, n is 2: the warning points at hints/3
            // and speaks of the flicks from 4 on.
            if (n + 1 < flicks.size()) {
                warning("hints/" + std::to_string(n + 1), "the flicks from " + std::to_string(n + 2) +
                                                              " on come after "
                                                              "the goal and are never played");
            }
            break;
        }
        // The loop breaks at the first decided result, so NONE in the last step means that all
        // flicks were played without an end.
        if (playedSteps.back().board.result == Snapshot::NONE) {
            error("hints", "the stored solution does not reach the goal (" +
                               std::to_string(playedSteps.back().board.count) + " counted moves after its " +
                               std::to_string(flicks.size()) + " flicks)" + suggest);
        }

        // The hint replay, page by page: page k shows the board before counted move k and its flick.
        const std::vector<HintPage> pages = gameHintPages(r, flicks, std::max(s.perfect_count, 0));
        for (size_t k = 0; k < pages.size(); ++k) {
            if (pages[k].direction < 0 || pages[k].direction > 3) {
                error("hints", "hint page " + std::to_string(k + 1) +
                                   " has no flick to show: the hint replay finds no "
                                   "slippery move before counted move " +
                                   std::to_string(k + 1) + suggest);
                // One missing flick is enough to reject the solution, so only the first such page
                // is named.
                break;
            }
        }
        const Snapshot hintEnd = gameHintEnd(r, flicks);
        // The hint replay may end with no result and still be right, as long as the piece stands
        // on the goal; only then is its count compared.
        if (hintEnd.result == Snapshot::NONE && !isGoal(hintEnd.piece)) {
            error("hints", "in the hint replay the stored solution ends off the goal" + suggest);
        } else if (hintEnd.count != s.perfect_count) {
            error("hints", "in the hint replay the stored solution makes " + std::to_string(hintEnd.count) +
                               " counted moves, not perfect_count " + std::to_string(s.perfect_count) +
                               suggest);
        }
        // What follows can only warn, so it is left out once anything, including the record
        // checks, has found an error.
        if (!mReport.errors.empty()) return;
        // Each page against the board the player has before the same counted move.
        Snapshot before = playedStart;
        size_t page = 0;
        for (const ReplayStep& step : playedSteps) {
            // A page belongs to a counted move, so the page advances only when the count rises.
            // With counts 1, 1, 2 after three flicks, page 1 is held against the start, the second
            // flick uses no page, and page 2 is held against the board after the second flick.
            if (step.board.count > before.count && page < pages.size()) {
                Snapshot shown = pages[page].board;
                // The result is not part of the picture, so it is levelled on both sides before
                // the comparison. Changing before does no harm, as it is replaced at the end of
                // the round.
                before.result = shown.result = Snapshot::NONE;
                if (!(shown == before)) {
                    // The advice is added only for SAME, since only then does the suggested
                    // solution keep the pages on the played boards. The first differing page ends
                    // the comparison.
                    warning("hints", "hint page " + std::to_string(page + 1) +
                                         " shows another board than the one "
                                         "the player has before counted move " +
                                         std::to_string(page + 1) +
                                         (best == HintFit::SAME ? suggest : std::string()));
                    break;
                }
                ++page;
            }
            before = step.board;
        }
    }

    // The last square record for the cell decides, as on the game's board.
    bool isGoal(int cell) const {
        bool goal = false;
        for (const StageSquare& q : r.squares) {
            if (q.x + q.y * s.width == cell) goal = q.square_type == StageSquare::GOAL;
        }
        return goal;
    }

    // Both refer to the caller's record, which must outlive the checker; checkStage meets this by
    // running a temporary within one expression.
    const StageRecord& r;
    const Stage& s;
    CheckOptions mOptions;
    CheckReport mReport;
    // Cleared by checkRecords and read before the replay. They are separate from buildable because
    // the solver can work on boards that the game cannot lay out or does not know.
    bool mLayoutOk = true;
    bool mKindsOk = true;
};

}  // namespace

CheckReport checkStage(const StageRecord& record, const CheckOptions& options) {
    return StageChecker(record, options).run();
}

std::vector<CheckReport> checkStages(const std::vector<StageRecord>& records, const CheckOptions& options) {
    std::vector<CheckReport> out;
    // Points into the caller's list, which stays unchanged during the call.
    std::map<int, const StageRecord*> seen;
    for (const StageRecord& record : records) {
        out.push_back(checkStage(record, options));
        // emplace leaves an existing entry alone, so a third use of an id also refers to the
        // first. The error goes to the later record, and the first one's report stays as it was.
        const auto [it, added] = seen.emplace(record.stage.stage_id, &record);
        if (!added) {
            out.back().errors.push_back(
                {record.posOf("stage_id"), "the stage id " + std::to_string(record.stage.stage_id) +
                                               " is also used at " + it->second->origin.describe()});
        }
    }
    return out;
}

// Errors come before warnings whatever their place in the source, and a report with neither gives
// an empty text.
std::string formatReport(const CheckReport& report) {
    std::string out;
    const std::string stage = "stage " + std::to_string(report.stageId) + ": ";
    for (const CheckIssue& e : report.errors)
        out += e.pos.describe() + ": error: " + stage + e.message + "\n";
    for (const CheckIssue& w : report.warnings)
        out += w.pos.describe() + ": warning: " + stage + w.message + "\n";
    return out;
}

nlohmann::ordered_json reportToJson(const CheckReport& report) {
    auto issues = [](const std::vector<CheckIssue>& list) {
        // Starts as an explicit array so that an empty list is written as [] and not as null.
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const CheckIssue& i : list) {
            nlohmann::ordered_json item;
            item["at"] = i.pos.describe();
            item["message"] = i.message;
            out.push_back(item);
        }
        return out;
    };
    nlohmann::ordered_json out;
    out["stage_id"] = report.stageId;
    out["source"] = report.origin.describe();
    out["ok"] = report.ok();
    out["optimal"] =
        report.optimal >= 0 ? nlohmann::ordered_json(report.optimal) : nlohmann::ordered_json(nullptr);
    out["errors"] = issues(report.errors);
    out["warnings"] = issues(report.warnings);
    return out;
}

}  // namespace stagetool
