// Replays through the game's hint replay (its Simulator, given the flicks as the stored solution). The
// Simulator stops only before a page's counted move or at the goal, so the board after flick k is the
// replay of the first k flicks with no page to stop at.
#include <climits>

#include "engine/base/Ref.h"
#include "puzzle/Character.h"
#include "puzzle/GameCalculator.h"
#include "puzzle/Simulator.h"
#include "stagelib/BoardSnapshot.h"
#include "stagelib/GameHost.h"
#include "stagelib/HintPages.h"
#include "stagelib/Replay.h"

namespace stagetool {

namespace {

std::vector<StageHint> hintsOf(int stageId, const std::vector<int>& flicks, size_t count) {
    std::vector<StageHint> hints;
    for (size_t n = 0; n < count && n < flicks.size(); ++n)
        hints.push_back(StageHint{stageId, int(n) + 1, flicks[n]});
    return hints;
}

// A Simulator of the stage with the flicks as its solution and `pages` hint pages.
std::unique_ptr<Simulator> simulatorOf(const StageRecord& record, const std::vector<int>& flicks,
                                       size_t count, int pages) {
    GameHost::get().requireBuiltAssets();
    Stage stage = record.stage;
    stage.perfect_count = pages;
    GameCalculator::mData = {stage.width, stage.height};
    auto simulator = std::make_unique<Simulator>(stage, record.squares, record.barricades,
                                                 hintsOf(stage.stage_id, flicks, count));
    eng::AutoreleasePool::getInstance().clear();
    return simulator;
}

// The hint replay through every flick (no page to stop at). The Simulator does not say why it stopped;
// it is given one flick more that changes nothing (a direction that is none), which it leaves unplayed
// exactly when it stopped at the goal.
std::unique_ptr<Simulator> replayThrough(const StageRecord& record, std::vector<int> flicks, bool& goal) {
    const int count = int(flicks.size());
    flicks.push_back(GameDefine::NONE);
    auto simulator = simulatorOf(record, flicks, flicks.size(), INT_MAX);
    GameCalculator::mData = {record.stage.width, record.stage.height};
    simulator->simulate(INT_MAX);
    goal = simulator->getHintIndex() <= count;
    return simulator;
}

Snapshot snapshotOf(const Simulator& s, Snapshot::Result result) {
    return snapshotOf(*s.getField(), s.getCharacter()->getNowIndex(), s.getCount(), result);
}

class SimulatorReplayer : public Replayer {
public:
    explicit SimulatorReplayer(const StageRecord& record) : mRecord(record) {
        mLast = snapshotOf(*simulatorOf(mRecord, {}, 0, INT_MAX), Snapshot::NONE);
    }

    Snapshot snapshot() const override { return mLast; }

    ReplayStep flick(int direction) override {
        if (mLast.result != Snapshot::NONE) return ReplayStep{direction, false, mLast};
        mFlicks.push_back(direction);
        bool goal = false;
        auto simulator = replayThrough(mRecord, mFlicks, goal);
        mLast =
            snapshotOf(*simulator, goal ? goalResult(mRecord.stage, simulator->getCount()) : Snapshot::NONE);
        mBoard = std::move(simulator);
        return ReplayStep{direction, true, mLast};
    }

    bool isSlipMove(int) const override { return false; }
    eng::Node* boardNode() const override { return mBoard ? mBoard->getNode() : nullptr; }

private:
    StageRecord mRecord;
    std::vector<int> mFlicks;
    Snapshot mLast;
    std::unique_ptr<Simulator> mBoard;
};

}  // namespace

std::unique_ptr<Replayer> makeSimulatorReplayer(const StageRecord& record) {
    return std::make_unique<SimulatorReplayer>(record);
}

std::vector<HintPage> gameHintPages(const StageRecord& record, const std::vector<int>& flicks, int pages) {
    std::vector<HintPage> out;
    // One replay serves the pages in turn. Once a page has no flick the replay may have passed the goal,
    // and asked for a later page it would go on with flicks stored after it, so each later page gets a
    // fresh replay.
    auto simulator = simulatorOf(record, flicks, flicks.size(), pages);
    bool fresh = false;
    for (int page = 1; page <= pages; ++page) {
        if (fresh) simulator = simulatorOf(record, flicks, flicks.size(), pages);
        GameCalculator::mData = {record.stage.width, record.stage.height};
        simulator->simulate(page);
        out.push_back(HintPage{int(simulator->getNextDirection()), snapshotOf(*simulator, Snapshot::NONE)});
        fresh = fresh || simulator->getNextDirection() == GameDefine::NONE;
    }
    return out;
}

Snapshot gameHintEnd(const StageRecord& record, const std::vector<int>& flicks) {
    bool goal = false;
    auto simulator = replayThrough(record, flicks, goal);
    return snapshotOf(*simulator, goal ? goalResult(record.stage, simulator->getCount()) : Snapshot::NONE);
}

}  // namespace stagetool
