// Solving every shipped stage (content/*/stages) to optimality, as the content compiler's check does:
// the whole set per iteration, with the states searched per second and the process's peak memory; and a
// board past the state limit, for the memory a state takes in a long search.
// The target is 10 s or less for the whole set on one core, under 1 GB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <random>

#include "stagelib/Generator.h"
#include "stagelib/Rules.h"
#include "stagelib/Solver.h"
#include "stagelib/StageFiles.h"
#include "stagelib/StageText.h"

namespace {

std::vector<stagetool::Board> shippedBoards() {
    std::vector<stagetool::Board> boards;
    for (const auto& version : std::filesystem::directory_iterator(QP_CONTENT_DIR)) {
        const auto folder = version.path() / "stages";
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            for (const stagetool::StageRecord& r : stagetool::loadStageFile(file.path().string())) {
                boards.emplace_back(r);
            }
        }
    }
    return boards;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void solveAll(benchmark::State& state, bool checkHint) {
    const std::vector<stagetool::Board> boards = shippedBoards();
    stagetool::SolveOptions options;
    options.checkHint = checkHint;
    size_t states = 0, unsolved = 0;
    for (auto _ : state) {
        for (const stagetool::Board& board : boards) {
            const stagetool::SolveResult r = stagetool::solve(board, options);
            states += r.states;
            unsolved += r.solved ? 0 : 1;
        }
    }
    state.counters["stages"] = double(boards.size());
    state.counters["states/s"] = benchmark::Counter(double(states), benchmark::Counter::kIsRate);
    state.counters["states/set"] = double(states) / double(state.iterations());
    state.counters["peak_MB"] = peakMegabytes();
    if (unsolved) state.SkipWithError("a shipped stage has no solution");
}

// The optimum and the choice of a solution the hint replays faithfully.
void BM_SolveShippedStages(benchmark::State& state) {
    solveAll(state, true);
}
// The optimum alone.
void BM_SolveShippedStagesOptimumOnly(benchmark::State& state) {
    solveAll(state, false);
}

// Harder boards than most stages, for the solver's raw speed: twenty random 8 x 10 boards with every kind
// and two walking obstacles each, searched without a step count (some have no solution).
void BM_SolveLargeRandomBoards(benchmark::State& state) {
    std::mt19937 random(7);
    stagetool::RandomBoardShape shape;
    shape.width = 8;
    shape.height = 10;
    shape.kinds = {stagetool::Kind::GROUND, stagetool::Kind::ROCK, stagetool::Kind::CRACK,
                   stagetool::Kind::JUMP,   stagetool::Kind::CRAP, stagetool::Kind::ANIMAL};
    shape.density = 0.35;
    shape.maxAnimals = 2;
    std::vector<stagetool::Board> boards;
    for (int n = 0; n < 20; ++n) boards.emplace_back(stagetool::randomStage(random, shape, n + 1));
    size_t states = 0;
    for (auto _ : state) {
        for (const stagetool::Board& board : boards)
            states += stagetool::solve(board, stagetool::SolveOptions{}).states;
    }
    state.counters["states/s"] = benchmark::Counter(double(states), benchmark::Counter::kIsRate);
    state.counters["states/set"] = double(states) / double(state.iterations());
    state.counters["peak_MB"] = peakMegabytes();
}

// A board with no goal and more states than the default limit allows (three walking obstacles, eight
// pushed ones, two cracks on 8 x 10), searched up to a limit: the search's speed and its memory per
// state once its arrays are large. The argument is the limit in millions: 2, and the default 15 (some
// 12 s and 250 MB).
void BM_SolveToTheStateLimit(benchmark::State& state) {
    const stagetool::Board board(stagetool::parseStageText(R"(stage 1
board
  .  .  .     .   .   .  c  .
  .  c  .     Jc  .   .  .  .
  .  .  .     .   .   c  .  J
  .  .  .     .   aLD .  .  .
  c  C  aRLU  .   .   N  R  @
  .  .  .     Cc  aU  .  .  .
  .  .  .     .   .   .  c  .
  .  .  .     .   .   .  .  .
  .  N  .     .   .   .  R  .
  .  .  .     .   c   R  .  .
)",
                                                               "limit board")
                                     .front());
    stagetool::SolveOptions options;
    options.maxStates = size_t(state.range(0)) * 1'000'000;
    stagetool::SolveResult r;
    for (auto _ : state) r = stagetool::solve(board, options);
    if (!r.aborted) state.SkipWithError("the search ended before its limit");
    state.counters["states"] = double(r.states);
    state.counters["bytes/state"] = double(r.bytes) / double(r.states);
    state.counters["peak_MB"] = peakMegabytes();
}

}  // namespace

BENCHMARK(BM_SolveLargeRandomBoards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveShippedStages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveShippedStagesOptimumOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveToTheStateLimit)->Arg(2)->Arg(15)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
