// Playing a stage flick by flick and reporting the board after each flick, in the output contract that
// other tools check the game against:
//   {"steps": [{"flick": "U", "accepted": true, "count": 1, "piece": 12, "result": "none",
//               "crap": [cells], "animals": [[cell, dir, index], ...], "broken": [cells]}, ...]}
// Two modes: the played game and the hint replay. Two implementations of each: through the game's own
// board (the reference) and through the stage tool's rules (fast; the solver's); the differential test
// holds them to identical steps.
#pragma once

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "stagelib/StageRecord.h"

namespace eng {
class Node;
}

namespace stagetool {

enum class ReplayMode {
    PLAYED,  // as the game controller plays flicks
    HINT,    // as the hint replays the stored solution
};

struct Snapshot {
    enum Result { NONE, CLEAR, PERFECT, FAIL };

    int piece = -1;
    int count = 0;  // counted moves so far
    Result result = NONE;
    std::vector<int> crap;                    // ascending cells
    std::vector<std::array<int, 3>> animals;  // [cell, direction, index in its list], ascending by cell
    std::vector<int> broken;                  // ascending cells

    bool operator==(const Snapshot&) const = default;
};

const char* resultName(Snapshot::Result result);

struct ReplayStep {
    int flick = 0;
    bool accepted = false;  // false for a flick made after the result
    Snapshot board;         // after the flick, once everything has come to rest
};

class Replayer {
public:
    virtual ~Replayer() = default;
    // The board before any flick (a piece walled in from the start has already failed).
    virtual Snapshot snapshot() const = 0;
    virtual ReplayStep flick(int direction) = 0;
    // The hint replay's test for the flick a page shows (see isSlipMove); false in the played mode.
    virtual bool isSlipMove(int direction) const = 0;
    // The node that draws the board (the game's board only; nullptr otherwise).
    virtual eng::Node* boardNode() const { return nullptr; }
};

// Through the game itself, headless: the played mode drives the puzzle scene with finger drags, the
// hint mode the game's hint replay. Both need the game's built assets. Throw std::invalid_argument when
// the game cannot build the board, std::runtime_error when the assets are missing or a move never rests.
std::unique_ptr<Replayer> makeGameReplayer(const StageRecord& record, ReplayMode mode);
std::unique_ptr<Replayer> makeControllerReplayer(const StageRecord& record);
std::unique_ptr<Replayer> makeSimulatorReplayer(const StageRecord& record);
// Through the stage tool's rules.
std::unique_ptr<Replayer> makeRulesReplayer(const StageRecord& record, ReplayMode mode);

std::vector<ReplayStep> replayAll(Replayer& replayer, const std::vector<int>& flicks);

nlohmann::ordered_json stepToJson(const ReplayStep& step);
nlohmann::ordered_json stepsToJson(const std::vector<ReplayStep>& steps);

// The result the game gives a stage that ends on the goal with `count` counted moves.
Snapshot::Result goalResult(const Stage& stage, int count);

}  // namespace stagetool
