// The silent replay of a stored solution.
#include "puzzle/Simulator.h"

#include <algorithm>

#include "display/Util.h"
#include "engine/scene/Node.h"
#include "puzzle/Background.h"
#include "puzzle/Character.h"
#include "puzzle/Field.h"
#include "puzzle/GameCalculator.h"
#include "puzzle/GameData.h"
#include "puzzle/StageData.h"

namespace {
// Clears the replay flag on every way out of a replay.
struct SimulateFlag {
    SimulateFlag() { GameData::isSimulate = true; }
    ~SimulateFlag() { GameData::isSimulate = false; }
};
}  // namespace

// Only fetches the stored flicks; the other constructor does all the building.
Simulator::Simulator(const Stage& stage, const std::vector<StageSquare>& squares,
                     const std::vector<StageBarricade>& barricades)
    : Simulator(stage, squares, barricades, StageData::selectStageHintList(stage.stage_id)) {}

Simulator::Simulator(const Stage& stage, const std::vector<StageSquare>& squares,
                     const std::vector<StageBarricade>& barricades, const std::vector<StageHint>& hints)
    : mStage(stage),
      mSquareList(squares),
      mBarricadeList(barricades),
      mHintList(hints),
      mNode(eng::Node::create()) {
    SimulateFlag silent;  // building the board makes no sound either
    init();
}

Simulator::~Simulator() {
    destroy();
}

// Expects the parts to be absent, as in the constructor or after destroy. It leaves mCount and
// mHintIndex alone, so simulate resets them itself on a rebuild.
void Simulator::init() {
    mBackgroundNode = eng::Node::create();
    mNode->addChild(mBackgroundNode);
    mFieldNode = eng::Node::create();
    mFieldNode->setPositionX(Util::getDisplayVisibleSize().width * 0.5f - 375.0f);
    mNode->addChild(mFieldNode);

    mBackground = std::make_unique<Background>(mStage);
    mBackgroundNode->addChild(mBackground->getNode(), 0);
    mField = std::make_unique<Field>(mStage, mSquareList, mBarricadeList);
    mFieldNode->addChild(mField->getNode(), 2);
    mCharacter = std::make_unique<Character>(GameCalculator::xyToIndex(mStage.start_x, mStage.start_y));
    mFieldNode->addChild(mCharacter->getNode(), 5);
    mField->prepareFirstMove();
}

// mNode survives, so a picture obtained from getNode stays valid when simulate rebuilds the board
// beneath it. The pointers are cleared so that a second call finds nothing to detach.
void Simulator::destroy() {
    mCharacter.reset();
    mField.reset();
    mBackground.reset();
    if (mFieldNode) mFieldNode->removeFromParent();
    if (mBackgroundNode) mBackgroundNode->removeFromParent();
    mFieldNode = mBackgroundNode = nullptr;
}

void Simulator::simulate(int n) {
    SimulateFlag silent;
    // Page n shows the board after n - 1 counted moves. A replay only runs forwards, so any page at or
    // before the one it has passed is rebuilt from the start.
    if (n <= mCount) {
        // simulate(3) normally stops with mCount at 2. A following simulate(5) plays on from
        // there, simulate(3) stops again at the same flick, and simulate(2) lands here and starts
        // over.
        destroy();
        init();
        mCount = 0;
        mHintIndex = 0;
    }
    // An n below 1 is never above mCount, so the board has just been rebuilt and stays at its
    // starting position.
    if (n < 1) return;
    // Pages past the end show the last counted move: with a perfect_count of 5, n = 9 is treated
    // as 5.
    const int limit = std::min(n, mStage.perfect_count);
    mNextDirection = GameDefine::NONE;
    while (mHintIndex < int(mHintList.size())) {
        const auto direction = GameDefine::eDIRECTION(mHintList[size_t(mHintIndex)].direction);
        const int here = mCharacter->getNowIndex();
        // The stored list also holds flicks that do not count. One of those is still replayed when
        // the count is already right, because the counted flick after it depends on the board it
        // leaves. Breaking before mHintIndex rises keeps the shown flick as the first one for the
        // next page.
        if (mField->isSlipMove(here, direction) && mCount == limit - 1) {
            mNextDirection = direction;  // the next counted move is the one to show
            break;
        }
        const bool goal = replay(direction);
        ++mHintIndex;
        if (goal) break;
    }
    // No direction was found because the list ran out or the goal was reached first.
    if (mNextDirection == GameDefine::NONE) {
        mCharacter->setCharacterViewNormal();
    } else {
        mCharacter->setCharacterViewDirection(mNextDirection);
    }
}

// A flick either slides the piece, acts on the board while the piece stays on its cell, or does
// nothing. Only a slide can raise mCount.
bool Simulator::replay(GameDefine::eDIRECTION d) {
    const int width = mStage.width;
    int i = mCharacter->getNowIndex();
    bool goal = false;
    if (mField->canMoveTo(i, d)) {
        // The whole slide at once, with the board's rules cell by cell.
        bool slipped = false;
        for (;;) {
            // Once set it stays set: a single slippery cell along the way makes the whole slide a
            // counted move. The cell where the slide ends is tested after the loop.
            if (!slipped) slipped = mField->isSlipSquare(i);
            // The field is told which cell is being left, so this has to come before i changes.
            // With a width of 6, cell 8 then leads up to 14, down to 2, right to 9 or left to 7.
            mField->moved(i);
            i += d == GameDefine::UP      ? width
                 : d == GameDefine::DOWN  ? -width
                 : d == GameDefine::RIGHT ? 1
                                          : -1;
            if (mField->isSquare(i, StageSquare::GOAL)) {
                goal = true;
                break;
            }
            if (mField->isSquare(i, StageSquare::JUMP)) {
                // The landing cell replaces the pad's own index, and the slide ends there even if
                // that cell is slippery.
                i = mField->getJumpIndex(i, d);
                break;
            }
            if (!mField->isSlipSquare(i) || !mField->canMoveTo(i, d)) break;
        }
        const bool slippery = mField->isSlipSquare(i);
        if (!slipped) slipped = slippery;
        mField->moveend(i, d, slippery);
        mField->prepareNextMove(i);
        if (slipped) ++mCount;
        mField->updateForceEnd(i);
    } else if (mField->isMoveoutEnable(i, d)) {
        mField->moveend(i, d, true);
        mField->updateForceEnd(i);
    }
    // On reaching the goal the piece is not moved, so the picture keeps it where the last flick
    // began.
    if (!goal) mCharacter->setCharacterIndex(i);
    return goal;
}
