// Random boards and the search for boards with a target optimum.
#include "stagelib/Generator.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "stagelib/Checker.h"
#include "stagelib/Layout.h"
#include "stagelib/Rules.h"

namespace stagetool {

// Empty words are skipped and repeats merge, so "rock,,jump,rock" gives two kinds and "" none.
// Blanks are not trimmed: "rock, jump" throws because of " jump".
std::set<Kind> parseKinds(const std::string& list) {
    std::set<Kind> out;
    std::istringstream in(list);
    std::string word;
    while (std::getline(in, word, ',')) {
        if (word.empty()) continue;
        if (word == "ground") {
            out.insert(Kind::GROUND);
        } else if (word == "rock") {
            out.insert(Kind::ROCK);
        } else if (word == "crack") {
            out.insert(Kind::CRACK);
        } else if (word == "jump") {
            out.insert(Kind::JUMP);
        } else if (word == "crap") {
            out.insert(Kind::CRAP);
        } else if (word == "animal") {
            out.insert(Kind::ANIMAL);
        } else {
            throw std::invalid_argument("unknown kind \"" + word +
                                        "\" (ground, rock, crack, jump, crap, animal)");
        }
    }
    return out;
}

namespace {

// Both ends can be drawn, and from must not exceed to. Each draw advances the shared generator, so
// adding, dropping or reordering calls changes the boards a seed yields.
int uniform(std::mt19937& random, int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random);
}

// Gives one to three direction numbers from 0 to 3, parted by commas, such as "2,0,2"; the same
// number may come more than once.
std::string randomDirections(std::mt19937& random) {
    std::string out;
    const int n = uniform(random, 1, 3);
    for (int k = 0; k < n; ++k) out += (k ? "," : "") + std::to_string(uniform(random, 0, 3));
    return out;
}

// The kinds as a flat grid, so changes are easy to make and to turn back into records.
struct Grid {
    // Cell i stands for x = i % width and y = i / width, so at width 5 cell 13 is x 3, y 2. The
    // vectors run in parallel, one entry a cell.
    int width, height;
    std::vector<int> square;     // eSQUARE_TYPE
    std::vector<int> barricade;  // eBARRICADE_TYPE
    std::vector<std::string> param;
    int start = 0, goal = 1;

    Grid(int w, int h)
        : width(w),
          height(h),
          square(size_t(w * h), StageSquare::NORMAL),
          barricade(size_t(w * h), StageBarricade::NONE),
          param(size_t(w * h)) {}
    int cells() const { return width * height; }

    // The goal is written whatever kind its cell holds, and an obstacle on the start is left out,
    // so the vectors may keep leftovers there. The step and perfect counts stay 0 until
    // takeCandidate has solved the board.
    StageRecord record(int stageId) const {
        StageRecord r;
        r.stage = Stage{stageId, width, height, start % width, start / width, 0, 0};
        for (int i = 0; i < cells(); ++i) {
            const int x = i % width, y = i / width;
            if (i == goal) {
                r.squares.push_back(StageSquare{stageId, x, y, StageSquare::GOAL, ""});
            } else if (square[size_t(i)] != StageSquare::NORMAL) {
                r.squares.push_back(StageSquare{stageId, x, y, square[size_t(i)], ""});
            }
            if (barricade[size_t(i)] != StageBarricade::NONE && i != start) {
                r.barricades.push_back(StageBarricade{stageId, x, y, barricade[size_t(i)], param[size_t(i)]});
            }
        }
        return r;
    }
};

std::vector<int> squareKinds(const std::set<Kind>& kinds) {
    std::vector<int> out;
    if (kinds.count(Kind::GROUND)) out.push_back(StageSquare::GROUND);
    if (kinds.count(Kind::ROCK)) out.push_back(StageSquare::ROCK);
    if (kinds.count(Kind::CRACK)) out.push_back(StageSquare::CRACK);
    if (kinds.count(Kind::JUMP)) out.push_back(StageSquare::JUMP);
    return out;
}

// Puts one random thing (a square kind or an obstacle) on a cell other than the start and the goal.
void putRandom(std::mt19937& random, Grid& g, const RandomBoardShape& shape, int cell) {
    const std::vector<int> squares = squareKinds(shape.kinds);
    const bool crap = shape.kinds.count(Kind::CRAP) > 0, animal = shape.kinds.count(Kind::ANIMAL) > 0;
    // The square kinds come first in the numbering, then crap, then the animal. With ground, rock,
    // crap and animal there are four choices: 0 and 1 are squares, 2 is crap, 3 is the animal.
    const int choices = int(squares.size()) + (crap ? 1 : 0) + (animal ? 1 : 0);
    if (!choices || cell == g.start || cell == g.goal) return;
    int pick = uniform(random, 0, choices - 1);
    const size_t c = size_t(cell);
    if (pick < int(squares.size())) {
        g.square[c] = squares[size_t(pick)];
        // A rock never shares its cell with an obstacle: laying a rock removes the obstacle, and
        // further down an obstacle turns a rock back into a plain square.
        if (g.square[c] == StageSquare::ROCK) g.barricade[c] = StageBarricade::NONE;
        return;
    }
    pick -= int(squares.size());
    if (g.square[c] == StageSquare::ROCK) g.square[c] = StageSquare::NORMAL;
    const int animals = int(std::count(g.barricade.begin(), g.barricade.end(), int(StageBarricade::ANIMAL)));
    // After the subtraction 0 means crap, if that is asked for. Once maxAnimals are on the board,
    // a draw of the animal gives crap as well.
    if (crap && (pick == 0 || animals >= shape.maxAnimals)) {
        g.barricade[c] = StageBarricade::CRAP;
        g.param[c].clear();
    } else {
        g.barricade[c] = StageBarricade::ANIMAL;
        g.param[c] = randomDirections(random);
    }
}

// Draws the start, then the goal, then gives each cell a chance of density to receive something.
// At density 0.3 a board of 30 cells gets about 9 tries; those on the start or goal change
// nothing.
Grid randomGrid(std::mt19937& random, const RandomBoardShape& shape) {
    Grid g(shape.width, shape.height);
    g.start = uniform(random, 0, g.cells() - 1);
    do {
        // Drawn again until it differs from the start; the cell count in the condition keeps a
        // board of one cell from looping for ever.
        g.goal = uniform(random, 0, g.cells() - 1);
    } while (g.goal == g.start && g.cells() > 1);
    for (int i = 0; i < g.cells(); ++i) {
        if (std::uniform_real_distribution<double>(0, 1)(random) < shape.density)
            putRandom(random, g, shape, i);
    }
    return g;
}

// One small change: a cell gets another kind or becomes plain, or the start or the goal moves.
void mutate(std::mt19937& random, Grid& g, const RandomBoardShape& shape) {
    // Of ten equally likely draws, 0 moves the start, 1 moves the goal, 2 to 4 clear the cell and
    // 5 to 9 put something new. A start drawn onto the goal, or a goal onto the start, falls
    // through to the clearing case, so the two never meet.
    const int cell = uniform(random, 0, g.cells() - 1);
    const int what = uniform(random, 0, 9);
    if (what == 0 && cell != g.goal) {
        g.start = cell;
        g.square[size_t(cell)] = StageSquare::NORMAL;
        g.barricade[size_t(cell)] = StageBarricade::NONE;
    } else if (what == 1 && cell != g.start) {
        g.goal = cell;
        g.barricade[size_t(cell)] = StageBarricade::NONE;
    } else if (what <= 4) {
        g.square[size_t(cell)] = StageSquare::NORMAL;
        g.barricade[size_t(cell)] = StageBarricade::NONE;
    } else {
        putRandom(random, g, shape, cell);
    }
}

// Judges the board as record() will write it: a square kind under the goal or an obstacle on the
// start does not count. An empty set of kinds is always satisfied.
bool hasKinds(const Grid& g, const std::set<Kind>& kinds) {
    auto any = [&](auto pred) {
        for (int i = 0; i < g.cells(); ++i) {
            if (pred(i)) return true;
        }
        return false;
    };
    for (Kind k : kinds) {
        bool present = false;
        switch (k) {
            case Kind::GROUND:
                present =
                    any([&](int i) { return g.square[size_t(i)] == StageSquare::GROUND && i != g.goal; });
                break;
            case Kind::ROCK:
                present = any([&](int i) { return g.square[size_t(i)] == StageSquare::ROCK && i != g.goal; });
                break;
            case Kind::CRACK:
                present =
                    any([&](int i) { return g.square[size_t(i)] == StageSquare::CRACK && i != g.goal; });
                break;
            case Kind::JUMP:
                present = any([&](int i) { return g.square[size_t(i)] == StageSquare::JUMP && i != g.goal; });
                break;
            case Kind::CRAP:
                present = any(
                    [&](int i) { return g.barricade[size_t(i)] == StageBarricade::CRAP && i != g.start; });
                break;
            case Kind::ANIMAL:
                present = any(
                    [&](int i) { return g.barricade[size_t(i)] == StageBarricade::ANIMAL && i != g.start; });
                break;
        }
        if (!present) return false;
    }
    return true;
}

// Makes a candidate of a board on target; answers why it was not taken, or "".
std::string takeCandidate(const Grid& g, const GenerateOptions& options, std::vector<Candidate>& found) {
    // The cheap test comes first, before the board is solved again and checked.
    if (!hasKinds(g, options.board.kinds)) return "lacks a kind asked for";
    Candidate c;
    // The id follows the number already taken, so rejected boards leave no gaps: with firstId 100
    // and two found, this one is 102.
    c.record = g.record(options.firstId + int(found.size()));
    // Leaves checkHint at its default, unlike the search, because the hint's verdict is read
    // below.
    SolveOptions full;
    full.maxStates = options.maxStates;
    c.solved = solve(Board(c.record), full);
    if (!c.solved.solved) return "no longer solved";
    if (c.solved.hint == HintFit::FAILS) return "no optimal solution replays in the hint";
    // An optimum of 7 with a slack of 3 gives a perfect count of 7 and a step count of 10. These
    // and the hint must be filled in before checkStage, which looks at the finished record.
    c.record.stage.perfect_count = c.solved.optimal;
    c.record.stage.step_count = c.solved.optimal + options.slack;
    c.record.setHintDirections(c.solved.solution);
    const CheckReport report = checkStage(c.record);
    if (!report.ok()) return "check: " + report.errors.front().message;
    found.push_back(std::move(c));
    return "";
}

}  // namespace

StageRecord randomStage(std::mt19937& random, const RandomBoardShape& shape, int stageId) {
    Grid g = randomGrid(random, shape);
    // Every requested kind at least once, on cells other than the start and the goal.
    for (int attempt = 0; attempt < 8 * g.cells() && !hasKinds(g, shape.kinds); ++attempt) {
        // A put can undo an earlier one, as a rock clears an obstacle, so the tries are limited:
        // 128 on a board of 16 cells. After the last one the board is used as it stands.
        putRandom(random, g, shape, uniform(random, 0, g.cells() - 1));
    }
    return g.record(stageId);
}

// Climbs from a random board by small changes, keeping those that score better, and starts over
// until enough boards are found or the restarts run out. The result may therefore hold fewer than
// options.count boards, or none.
std::vector<Candidate> generate(const GenerateOptions& options,
                                const std::function<void(int, int, const std::string&)>& progress) {
    if (!fitsLayout(options.board.width, options.board.height)) {
        const std::string covered = coveredRows(options.board.width, options.board.height);
        throw std::invalid_argument("a board of " + std::to_string(options.board.width) + " x " +
                                    std::to_string(options.board.height) + " does not fit the puzzle screen" +
                                    (covered.empty() ? std::string(" (widths 4 to 8)")
                                                     : ": " + covered +
                                                           " (0 = bottom) would lie under the "
                                                           "move counters; at most " +
                                                           std::to_string(maxHeight(options.board.width)) +
                                                           " rows at this width"));
    }
    // One generator serves all restarts, so the same seed and options repeat the same search.
    std::mt19937 random(options.seed);
    std::vector<Candidate> found;
    SolveOptions solveOptions;
    solveOptions.maxStates = options.maxStates;
    // The search solves a board at each step, so the hint test is left to takeCandidate, which
    // sees only boards on target.
    solveOptions.checkHint = false;

    struct Score {
        int distance = 1 << 20;  // |optimum - target|; large when unsolvable
        size_t states = 0;
        bool better(const Score& o) const {
            // With a target of 12, an optimum of 10 (distance 2) beats one of 15 (distance 3). At
            // equal distance the board with more states wins, which gives the climb a direction
            // even among boards that cannot be solved.
            return distance < o.distance || (distance == o.distance && states > o.states);
        }
    };
    auto score = [&](const Grid& g, SolveResult* out) {
        // The id 0 serves only for scoring; takeCandidate gives the real one.
        const Board board(g.record(0));
        const SolveResult r = solve(board, solveOptions);
        if (out) *out = r;
        Score s;
        if (r.solved) s.distance = std::abs(r.optimal - options.target);
        s.states = r.states;
        return s;
    };

    for (int restart = 0; restart < options.restarts && int(found.size()) < options.count; ++restart) {
        Grid g = randomGrid(random, options.board);
        Score best = score(g, nullptr);
        for (int step = 0; step < options.improvements && best.distance > 0; ++step) {
            // The change is made on a copy, so a trial that is no better is simply dropped.
            Grid trial = g;
            mutate(random, trial, options.board);
            const Score s = score(trial, nullptr);
            if (s.better(best)) {
                g = trial;
                best = s;
            }
        }
        std::string rejected;
        if (best.distance == 0) {
            rejected = takeCandidate(g, options, found);
        }
        // An empty reason has two meanings, told apart by the distance: at 0 the board was taken,
        // above 0 the climb ended off target.
        if (progress) progress(restart, best.distance, rejected);
    }
    return found;
}

}  // namespace stagetool
