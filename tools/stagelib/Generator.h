// Generating stages: random boards of a size and a set of kinds, and a search for boards whose optimum
// is a target number of counted moves. The search restarts from random boards and improves each by
// small changes (a square, an obstacle, the start or the goal moved), keeping a change when the solver
// finds its optimum closer to the target, or as close with more states to get lost in.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "stagelib/Solver.h"
#include "stagelib/StageRecord.h"

namespace stagetool {

// The kinds a random board may hold besides plain squares, the start and one goal.
enum class Kind { GROUND, ROCK, CRACK, JUMP, CRAP, ANIMAL };
// "ground", "rock", "crack", "jump", "crap", "animal"; throws std::invalid_argument naming a bad one.
std::set<Kind> parseKinds(const std::string& list);

struct RandomBoardShape {
    int width = 5;
    int height = 7;
    std::set<Kind> kinds;
    double density = 0.3;  // share of cells holding something other than a plain square
    int maxAnimals = 2;
};

// A random stage (no counts, no solution); every requested kind appears at least once when the board
// has room for it.
StageRecord randomStage(std::mt19937& random, const RandomBoardShape& shape, int stageId);

struct GenerateOptions {
    RandomBoardShape board;
    int target = 8;          // the optimum to look for
    int count = 1;           // candidates wanted
    int restarts = 200;      // random boards tried at most
    int improvements = 300;  // changes tried on each board
    int slack = 4;           // step_count = optimum + slack
    int firstId = 90001;
    uint32_t seed = 1;
    size_t maxStates = 2'000'000;
};

struct Candidate {
    StageRecord record;  // with its counts and an optimal solution as the stored one
    SolveResult solved;
};

// Stops early once `count` candidates are found. `progress` (may be empty) hears of each restart: how far
// its best board's optimum is from the target, and why a board on target was not taken ("" when it was).
std::vector<Candidate> generate(
    const GenerateOptions& options,
    const std::function<void(int restart, int distance, const std::string& rejected)>& progress = {});

}  // namespace stagetool
