// Replays through the game itself: the puzzle scene is opened on the stage in the headless game, and
// every flick is a finger drag of 60 units through the scene's touch path, made once the play rests
// (the piece still, the board still); the game then runs frame by frame until it rests again.
#include <stdexcept>

#include "engine/headless/Harness.h"
#include "puzzle/Character.h"
#include "puzzle/Field.h"
#include "puzzle/GameController.h"
#include "puzzle/SceneGameMain.h"
#include "stagelib/BoardSnapshot.h"
#include "stagelib/GameHost.h"
#include "stagelib/Replay.h"

namespace stagetool {

namespace {

constexpr float kDragDistance = 60.0f;
constexpr int kDragMoves = 3;
constexpr int kMaxFrames = 6000;

Snapshot::Result resultOf(GameController::eRESULT result) {
    switch (result) {
        case GameController::RESULT_CLEAR:
            return Snapshot::CLEAR;
        case GameController::RESULT_PERFECT:
            return Snapshot::PERFECT;
        case GameController::RESULT_FAIL:
            return Snapshot::FAIL;
        default:
            return Snapshot::NONE;
    }
}

class ControllerReplayer : public Replayer {
public:
    explicit ControllerReplayer(const StageRecord& record)
        : mHost(GameHost::get()), mStageId(record.stage.stage_id) {
        mHost.requireBuiltAssets();
        mHost.putStage(record);
        SceneGameMain::Param param;
        param.areaNameKey = GameHost::kAreaNameKey;
        param.stage = record.stage;
        param.areaStageUser.area_id = -1;  // a stage without a place on the map
        eng::Scene* scene = nullptr;
        try {
            scene = SceneGameMain::createScene(param);
        } catch (const StageError& e) {
            throw std::invalid_argument(e.what());
        }
        mHost.harness().runScene(scene);
        mScene = SceneGameMain::find(scene);
        if (!mHost.harness().stepUntil([this] { return !controller()->isState(GameController::START); },
                                       kMaxFrames)) {
            fail("its entrance never ends");
        }
        mHost.harness().step();  // the first frame of play already fails a piece walled in from the start
        settle();
    }

    Snapshot snapshot() const override {
        GameController* c = controller();
        return snapshotOf(*c->getField(), c->getCharacter()->getNowIndex(), c->getCount(),
                          resultOf(c->getResult()));
    }

    ReplayStep flick(int direction) override {
        if (controller()->isResultDecided()) return ReplayStep{direction, false, snapshot()};
        const eng::Vec2 from = SceneGameMain::flickStartPoint();
        const eng::Vec2 offsets[] = {
            {0, kDragDistance}, {0, -kDragDistance}, {kDragDistance, 0}, {-kDragDistance, 0}};
        // A direction that is none of the four (bad data) is a touch that moves too little to flick.
        const eng::Vec2 offset = direction >= 0 && direction < 4 ? offsets[direction] : eng::Vec2(0, 10);
        mHost.harness().drag(from, from + offset, kDragMoves);
        settle();
        return ReplayStep{direction, true, snapshot()};
    }

    bool isSlipMove(int) const override { return false; }
    eng::Node* boardNode() const override { return controller()->getField()->getNode(); }

private:
    GameController* controller() const { return mScene->getController(); }

    // Steps until the piece and the board are still and the play takes flicks, or has ended.
    void settle() {
        const bool rested = mHost.harness().stepUntil(
            [this] {
                GameController* c = controller();
                const bool still = c->canFlick() && !c->getField()->isEffect();
                return still && (c->isState(GameController::NORMAL) || c->isResultDecided());
            },
            kMaxFrames);
        if (!rested) fail("the play has not come to rest after " + std::to_string(kMaxFrames) + " frames");
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("stage " + std::to_string(mStageId) + ": " + what);
    }

    GameHost& mHost;
    int mStageId;
    SceneGameMain* mScene = nullptr;
};

}  // namespace

std::unique_ptr<Replayer> makeControllerReplayer(const StageRecord& record) {
    return std::make_unique<ControllerReplayer>(record);
}

}  // namespace stagetool
