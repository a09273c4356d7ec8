// The board's construction, its rule queries, the push at the end of a slide, and the two algorithms
// of the walking obstacles: the step after a counted move and the turn planning after all movement.
#include "puzzle/Field.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "display/Util.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "puzzle/Barricade.h"
#include "puzzle/BarricadeFactory.h"
#include "puzzle/FieldObjectPicture.h"
#include "puzzle/GameCalculator.h"
#include "puzzle/Square.h"
#include "puzzle/SquareFactory.h"

namespace {

// Keeps the board as two parallel lists, a square and a barricade for each cell, where index /
// width is the row and UP adds one width. Rule queries combine both lists, and commands swap
// barricades between cells while their nodes are still travelling. Walking obstacles work in two
// phases: prepareNextMove() sends them off, update() steps them, and once the last effect ends
// updateEffectEnd() decides which of them turn. mDone, mPlan and mWaiting are working lists,
// refilled at the start of the phase that uses them.
bool isDirection(GameDefine::eDIRECTION direction) {
    return direction >= GameDefine::UP && direction <= GameDefine::LEFT;
}

std::string describeCell(const Stage& stage, int x, int y) {
    return "stage " + std::to_string(stage.stage_id) + ": cell (" + std::to_string(x) + ", " +
           std::to_string(y) + ")";
}

// Values outside the stored tables build the plain kinds.
StageSquare::eSQUARE_TYPE toSquareType(int value) {
    // The range is tested before the cast, so a stored number beyond the table becomes NORMAL
    // instead of an enum value without a meaning.
    return value >= StageSquare::GOAL && value <= StageSquare::NORMAL ? StageSquare::eSQUARE_TYPE(value)
                                                                      : StageSquare::NORMAL;
}

StageBarricade::eBARRICADE_TYPE toBarricadeType(int value) {
    return value >= StageBarricade::CRAP && value <= StageBarricade::NONE
               ? StageBarricade::eBARRICADE_TYPE(value)
               : StageBarricade::NONE;
}

}  // namespace

// Records go into the lists by cell first, and the nodes are attached only when the lists are
// complete. If two records name the same cell, the later one takes it.
Field::Field(const Stage& stage, const std::vector<StageSquare>& squares,
             const std::vector<StageBarricade>& barricades)
    : mNode(eng::Node::create()), mStage(stage) {
    const int width = mStage.width, height = mStage.height;
    // The geometry is shared static state. With another board's size in it, the index and position
    // conversions would not fit this stage.
    if (GameCalculator::mData != std::make_pair(width, height)) {
        throw std::logic_error("stage " + std::to_string(mStage.stage_id) + " is " + std::to_string(width) +
                               " x " + std::to_string(height) + " but the board geometry is set for " +
                               std::to_string(GameCalculator::mData.first) + " x " +
                               std::to_string(GameCalculator::mData.second));
    }
    GameCalculator::getFieldStartPosition();  // throws for a width that cannot be laid out
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(field_object::kSheet);

    const int count = cellCount();
    mSquareList.assign(count, nullptr);
    mBarricadeList.assign(count, nullptr);
    mDone.assign(count, 0);
    mPlan.assign(count, -1);
    // A cell waits at most once per phase, so this capacity is enough and the lists do not grow
    // during play.
    mWaiting.reserve(count);

    auto checkOnBoard = [&](int x, int y, const char* what) {
        if (x < 0 || x >= width || y < 0 || y >= height) {
            throw std::invalid_argument(describeCell(mStage, x, y) + ": the " + what + " lies off the " +
                                        std::to_string(width) + " x " + std::to_string(height) + " board");
        }
    };
    for (const StageSquare& record : squares) {
        checkOnBoard(record.x, record.y, "square");
        Square* square = SquareFactory::make(toSquareType(record.square_type));
        if (!square) {
            throw std::invalid_argument(describeCell(mStage, record.x, record.y) + ": square type " +
                                        std::to_string(record.square_type) + " cannot be built");
        }
        mSquareList[GameCalculator::xyToIndex(record.x, record.y)] = square;
    }
    for (const StageBarricade& record : barricades) {
        checkOnBoard(record.x, record.y, "barricade");
        Barricade* barricade = BarricadeFactory::make(toBarricadeType(record.barricade_type), record.param);
        if (!barricade) {
            throw std::invalid_argument(describeCell(mStage, record.x, record.y) + ": barricade type " +
                                        std::to_string(record.barricade_type) + " with param \"" +
                                        record.param + "\" cannot be built");
        }
        mBarricadeList[GameCalculator::xyToIndex(record.x, record.y)] = barricade;
    }

    for (int row = height - 1; row >= 0; --row) {
        for (int col = width - 1; col >= 0; --col) {
            const int index = GameCalculator::xyToIndex(col, row);
            // After this loop no cell is null in either list. The queries depend on that and do
            // not test for it.
            if (!mSquareList[index]) mSquareList[index] = SquareFactory::make();
            if (!mBarricadeList[index]) mBarricadeList[index] = BarricadeFactory::make();
            const eng::Vec2 position = GameCalculator::indexToPosition(index);
            mSquareList[index]->setPosition(position);
            mNode->addChild(mSquareList[index], squareZOrder(row));
            mBarricadeList[index]->setPosition(position);
            mNode->addChild(mBarricadeList[index], barricadeZOrder(row));
        }
    }
}

Field::~Field() {
    // A board that was never shown (a tool's or a test's) is the last owner of its node: stop the idle
    // animations, or the action manager would keep their sprites alive for good. A shown board's node
    // is cleaned up by its owner when it leaves the scene.
    if (!mNode->getParent()) mNode->cleanup();
}

// Returns the index, so the check can stand inside the list access itself.
int Field::checked(int index) const {
    if (index < 0 || index >= cellCount()) {
        throw std::out_of_range("stage " + std::to_string(mStage.stage_id) + ": cell " +
                                std::to_string(index) + " is not on the board");
    }
    return index;
}

Square* Field::getSquare(int index) const {
    return mSquareList[checked(index)];
}
Barricade* Field::getBarricade(int index) const {
    return mBarricadeList[checked(index)];
}

// ---- queries

int Field::getSlipToIndex(int index, GameDefine::eDIRECTION direction) const {
    // A bad cell or direction gives -1 instead of throwing, so the results can be chained, as
    // isMoveoutEnable() does.
    if (index < 0 || index >= cellCount() || !isDirection(direction)) return -1;
    const int width = mStage.width;
    const int row = index / width;
    switch (direction) {
        case GameDefine::UP:
            return row >= mStage.height - 1 ? -1 : index + width;
        case GameDefine::DOWN:
            return row <= 0 ? -1 : index - width;
        case GameDefine::RIGHT:
            // Stepping off the right edge shows as a change of row: with width 5, cell 4 gives 5 /
            // 5 = 1 instead of 0, so there is no neighbour.
            return (index + 1) / width != row ? -1 : index + 1;
        case GameDefine::LEFT:
            // Cell 0 gives -1 either way: (0 - 1) / width truncates to row 0 and the answer is -1.
            return (index - 1) / width != row ? -1 : index - 1;
        default:
            return -1;
    }
}

// The walking obstacles' neighbour query. Sideways steps are stopped by the column and vertical
// ones by the range test at the end: with width 5, DOWN from cell 3 gives -2 and so -1.
int Field::getDirectionIndex(int index, GameDefine::eDIRECTION direction) const {
    if (index < 0 || index >= cellCount()) return -1;
    const int width = mStage.width;
    const int col = index % width;
    int next = -1;
    switch (direction) {
        case GameDefine::UP:
            next = index + width;
            break;
        case GameDefine::DOWN:
            next = index - width;
            break;
        case GameDefine::RIGHT:
            next = col == width - 1 ? -1 : index + 1;
            break;
        case GameDefine::LEFT:
            next = col == 0 ? -1 : index - 1;
            break;
        default:
            return -1;
    }
    return next >= 0 && next < cellCount() ? next : -1;
}

eng::Vec2 Field::getSlipToPosition(int index, GameDefine::eDIRECTION direction) const {
    // Unlike getSlipToIndex(), a missing neighbour throws here, so the caller must know that the
    // step stays on the board.
    const int next = getSlipToIndex(index, direction);
    if (next < 0) {
        throw std::out_of_range("stage " + std::to_string(mStage.stage_id) + ": cell " +
                                std::to_string(index) + " has no neighbour in direction " +
                                std::to_string(int(direction)));
    }
    return GameCalculator::indexToPosition(next);
}

// Both layers must let something in. The index is not tested, so it has to be on the board; the
// callers here make sure of that.
bool Field::isEnterable(int index) const {
    return mSquareList[index]->canSlipTo() && mBarricadeList[index]->canSlipTo();
}

// Accepts -1, so a neighbour's index can be passed in without a test.
bool Field::isAnimal(int index) const {
    return index >= 0 && index < cellCount() && mBarricadeList[index]->isType(StageBarricade::ANIMAL);
}

bool Field::canMoveTo(int index, GameDefine::eDIRECTION direction) const {
    const int next = getSlipToIndex(index, direction);
    return next >= 0 && isEnterable(next);
}

// The piece is in neither list, so its cell has to be ruled out separately or an obstacle could
// walk into it.
bool Field::isCanSlipIndex(int index, int pieceIndex) const {
    return index >= 0 && index < cellCount() && isEnterable(index) && index != pieceIndex;
}

bool Field::isStop(int index) const {
    checked(index);
    return mSquareList[index]->isStop() || mBarricadeList[index]->isStop();
}

bool Field::isSlipSquare(int index) const {
    // Only the type counts here, not the present state: a broken crack is still not ground and
    // gives true.
    return !mSquareList[checked(index)]->isType(StageSquare::GROUND);
}

bool Field::isSquare(int index, StageSquare::eSQUARE_TYPE type) const {
    return mSquareList[checked(index)]->isType(type);
}

StageSquare::eSQUARE_TYPE Field::getSquareType(int index) const {
    const Square* square = mSquareList[checked(index)];
    // Types are asked in the order of their numbers and the first match wins; NORMAL is what
    // remains when none answers.
    for (int type = StageSquare::GOAL; type < StageSquare::NORMAL; ++type) {
        if (square->isType(StageSquare::eSQUARE_TYPE(type))) return StageSquare::eSQUARE_TYPE(type);
    }
    return StageSquare::NORMAL;
}

bool Field::isSlipMove(int index, GameDefine::eDIRECTION direction) const {
    if (!canMoveTo(index, direction)) return false;
    const int next = getSlipToIndex(index, direction);
    // One slippery end is enough, either the cell left or the cell entered. The test above has
    // already made sure that `next` exists.
    return mSquareList[index]->isSlipingSquare() || mSquareList[next]->isSlipingSquare();
}

bool Field::isMoveoutEnable(int index, GameDefine::eDIRECTION direction) const {
    const int next = getSlipToIndex(index, direction);
    if (next < 0 || !mBarricadeList[next]->isType(StageBarricade::CRAP)) return false;
    const int beyond = getSlipToIndex(next, direction);
    // The cell behind the obstacle must hold the empty barricade and a square that accepts one.
    // For a piece at 0 pushing RIGHT against 1, that is cell 2; a broken crack there refuses the
    // push.
    return beyond >= 0 && mBarricadeList[beyond]->isType(StageBarricade::NONE) &&
           mSquareList[beyond]->isEnableBarricadeOn();
}

// A possible push counts as a move as well as a free neighbour, so false means the piece is stuck
// on every side.
bool Field::canMoveAny(int index) const {
    for (GameDefine::eDIRECTION direction :
         {GameDefine::UP, GameDefine::DOWN, GameDefine::RIGHT, GameDefine::LEFT}) {
        if (isMoveoutEnable(index, direction) || canMoveTo(index, direction)) return true;
    }
    return false;
}

int Field::getJumpIndex(int index, GameDefine::eDIRECTION direction) const {
    // Without a direction the jump goes straight up and lands on the pad.
    if (!isDirection(direction)) return index;
    const int width = mStage.width;
    const int row = index / width;
    int cell = index;
    // Every blocked cell is jumped over; the board's edge ends the flight on the pad itself.
    while (true) {
        switch (direction) {
            case GameDefine::UP:
                cell += width;
                break;
            case GameDefine::DOWN:
                cell -= width;
                break;
            case GameDefine::RIGHT:
                cell += 1;
                // With width 5 and a pad at 6, a blocked 7 and a free 8 give 8. If 7 to 9 are all
                // blocked, cell 10 belongs to row 2 instead of 1, and the answer is the pad, 6.
                if (cell / width != row) cell = -1;
                break;
            case GameDefine::LEFT:
                cell -= 1;
                // In row 0 the step from cell 0 to -1 still divides to row 0 and passes this test;
                // the range check below ends the flight.
                if (cell / width != row) cell = -1;
                break;
            default:
                break;
        }
        if (cell < 0 || cell >= cellCount()) return index;
        if (isEnterable(cell)) return cell;
    }
}

bool Field::isInField(const eng::Vec2& position) const {
    return position.x >= 0 && position.x <= Util::getDisplayVisibleSize().width && position.y >= 100 &&
           position.y <= 950;
}

bool Field::isAnyEffect() const {
    for (int i = 0, n = cellCount(); i < n; ++i) {
        if (mSquareList[i]->isEffect() || mBarricadeList[i]->isEffect()) return true;
    }
    return false;
}

bool Field::isEffect() const {
    return isAnyEffect();
}

// ---- commands

void Field::moved(int index) {
    // Tells the square that something has left it, which is what breaks a crack. It serves pushed
    // and walking obstacles as well.
    mSquareList[checked(index)]->slipped();
}

void Field::moveIn(int index) {
    Square* square = mSquareList[checked(index)];
    // The pad changes state on entry here and once more in jump(), when the piece takes off from
    // it.
    if (square->isType(StageSquare::JUMP)) square->changeState();
}

void Field::jump(int to, int from) {
    Square* square = mSquareList[checked(from)];
    if (square->isType(StageSquare::JUMP)) square->changeState();
}

// Sets the list entry, the position and the drawing order together. It places the node at once, so
// it suits a barricade that is not meant to be seen travelling.
void Field::placeBarricade(Barricade* barricade, int index) {
    mBarricadeList[index] = barricade;
    barricade->setPosition(GameCalculator::indexToPosition(index));
    const int z = barricadeZOrder(index / mStage.width);
    if (barricade->getLocalZOrder() != z) mNode->reorderChild(barricade, z);
}

void Field::moveend(int index, GameDefine::eDIRECTION direction, bool push) {
    // A push that is not possible is silently ignored, and everything below can rely on both cells
    // being on the board.
    if (!push || !isMoveoutEnable(index, direction)) return;
    const int from = getSlipToIndex(index, direction);
    const int to = getSlipToIndex(from, direction);
    Barricade* pushed = mBarricadeList[from];
    pushed->move(GameCalculator::indexToPosition(to));
    // The obstacle belongs to its destination from now on; the empty barricade that stood there takes
    // the cell it left. (Empty barricades are stateless, so trading them is the same as a new one.)
    Barricade* empty = mBarricadeList[to];
    // Written directly, because placeBarricade() would set the obstacle on its destination and
    // skip the slide. For a piece at 5 pushing RIGHT, the obstacle is listed at 7 at once while
    // its picture still travels from 6.
    mBarricadeList[to] = pushed;
    placeBarricade(empty, from);
    moved(from);
}

void Field::prepareFirstMove() {
    for (int i = 0, n = cellCount(); i < n; ++i) {
        if (!isAnimal(i)) continue;
        Barricade* animal = mBarricadeList[i];
        const int next = getDirectionIndex(i, animal->getTartgetDirection());
        // Only gives each walking obstacle its target before the first move; nothing moves yet.
        // One that faces the edge gets no target.
        if (next >= 0) animal->setTartgetPosition(GameCalculator::indexToPosition(next));
    }
}

void Field::moveAnimal(int from, int to) {
    Barricade* animal = mBarricadeList[from];
    Barricade* empty = mBarricadeList[to];
    // The target has to be set before move(), which is given no position here.
    animal->setTartgetPosition(GameCalculator::indexToPosition(to));
    animal->move();
    empty->setPosition(GameCalculator::indexToPosition(from));
    // The lists change at once while the picture is still on its way, so from here on the rules
    // see the obstacle at `to`. update() corrects its drawing order when it crosses over.
    mBarricadeList[from] = empty;
    mBarricadeList[to] = animal;
    moved(from);
}

void Field::prepareNextMove(int pieceIndex) {
    // mDone marks the cells whose obstacle is resolved: one that stays is marked where it stands, one
    // that moves where it arrives. A resolved obstacle never moves again, so the mark stays true.
    std::fill(mDone.begin(), mDone.end(), 0);
    mWaiting.clear();
    for (int i = 0, n = cellCount(); i < n; ++i) {
        if (mDone[i] || !isAnimal(i)) continue;
        const int next = getDirectionIndex(i, mBarricadeList[i]->getTartgetDirection());
        if (isCanSlipIndex(next, pieceIndex)) {
            moveAnimal(i, next);
            // Marks the arrival cell, because the scan may still come to it: an obstacle going
            // from 2 to 3 would otherwise be moved again at 3.
            mDone[next] = 1;
        } else if (isAnimal(next) && i < next) {
            mWaiting.push_back(i);  // the obstacle in front comes later in the scan
        } else {
            // The way is closed by the edge, the piece, something fixed, or an obstacle earlier in
            // the scan that has not cleared the cell.
            mDone[i] = 1;
        }
    }
    // Each entry waits only for a cell later in the scan, so every pass resolves at least the last
    // entry of a chain and the list empties.
    while (!mWaiting.empty()) {
        size_t kept = 0;
        for (size_t k = 0; k < mWaiting.size(); ++k) {
            const int i = mWaiting[k];
            const int next = getDirectionIndex(i, mBarricadeList[i]->getTartgetDirection());
            if (isCanSlipIndex(next, pieceIndex)) {
                // With obstacles at 1 and 2 both heading RIGHT and 3 free, the scan leaves 1
                // waiting and moves 2 to 3. On this pass cell 2 is empty and 1 follows.
                moveAnimal(i, next);
                mDone[next] = 1;
            } else if (isAnimal(next) && !mDone[next] && i < next) {
                // Entries still waiting are packed to the front in their old order, and the resize
                // after the pass drops the rest.
                mWaiting[kept++] = i;
            } else {
                // The obstacle in front is resolved and still there, so it will not make room in
                // this move.
                mDone[i] = 1;
            }
        }
        mWaiting.resize(kept);
    }
    // When nothing is in motion, update() would see no effect come to an end and the turns would
    // not be planned. This flag asks for the planning in that case.
    mIsEffectEnd = !isAnyEffect();
}

void Field::updateEffectEnd(int pieceIndex) {
    // mPlan[i]: the cell the obstacle at i will occupy next (i itself when it stays), -1 while unplanned.
    std::fill(mPlan.begin(), mPlan.end(), -1);
    mWaiting.clear();
    // Planning its own cell tells the obstacle behind that this one does not leave.
    auto turnAndStay = [this](int i) {
        mBarricadeList[i]->changeState();
        mPlan[i] = i;
    };
    // Needs a finished plan for `next`. If the obstacle there stays, the one behind turns as well;
    // if it leaves, the one behind can take its cell.
    auto followPlanned = [&](int i, int next) {
        if (mPlan[next] == next) {
            turnAndStay(i);
        } else {
            mPlan[i] = next;
        }
    };
    for (int i = 0, n = cellCount(); i < n; ++i) {
        if (!isAnimal(i) || mPlan[i] >= 0) continue;
        const int next = getDirectionIndex(i, mBarricadeList[i]->getTartgetDirection());
        if (isCanSlipIndex(next, pieceIndex)) {
            mPlan[i] = next;
        } else if (next >= 0 && mPlan[next] >= 0) {
            followPlanned(i, next);
        } else if (isAnimal(next) && i < next) {
            // Whether this one can go on depends on a plan that is not made yet. With 1 and 2
            // heading RIGHT, 1 waits: if 2 plans 3, then 1 plans 2, and if 2 turns, 1 turns too.
            mWaiting.push_back(i);
        } else {
            // This also settles two obstacles face to face: 1 heading RIGHT waits for 2, while 2
            // heading LEFT finds 1 without a plan and turns here. Then 1 sees that 2 stays and
            // turns as well.
            turnAndStay(i);
        }
    }
    while (!mWaiting.empty()) {
        size_t kept = 0;
        for (size_t k = 0; k < mWaiting.size(); ++k) {
            const int i = mWaiting[k];
            const int next = getDirectionIndex(i, mBarricadeList[i]->getTartgetDirection());
            if (isCanSlipIndex(next, pieceIndex)) {
                // dropped without a plan
            } else if (!isAnimal(next) || i >= next) {
                turnAndStay(i);
            } else if (mPlan[next] < 0) {
                // The obstacle in front is itself waiting, so this one is looked at again on the
                // next pass.
                mWaiting[kept++] = i;
            } else {
                followPlanned(i, next);
            }
        }
        mWaiting.resize(kept);
    }
}

void Field::update(int pieceIndex) {
    bool before = false, after = false;
    for (int i = 0, n = cellCount(); i < n; ++i) {
        Square* square = mSquareList[i];
        // The state is read before and after each step, for squares and barricades alike, so the
        // end of the last effect can be seen within one call.
        before |= square->isEffect();
        square->update();
        after |= square->isEffect();

        Barricade* barricade = mBarricadeList[i];
        before |= barricade->isEffect();
        barricade->update();
        if (barricade->isEffect()) {
            after = true;
            // Once it has crossed into its destination it is drawn among that row's neighbours.
            if (GameCalculator::positionToIndex(barricade->getPosition()) == i) {
                const int z = barricadeZOrder(i / mStage.width);
                if (barricade->getLocalZOrder() != z) mNode->reorderChild(barricade, z);
            }
        }
    }
    // True in the step in which the last effect ends: with two obstacles moving, the first arrival
    // leaves `after` true and only the second starts the planning. The flag covers a move in which
    // nothing was in motion.
    if ((before && !after) || mIsEffectEnd) {
        updateEffectEnd(pieceIndex);
        mIsEffectEnd = false;
    }
}

// Finishes everything in one call for a caller that does not wait for the movement. The planning
// comes after the loop, so it starts from a board at rest.
void Field::updateForceEnd(int pieceIndex) {
    for (int i = 0, n = cellCount(); i < n; ++i) {
        mSquareList[i]->updateForceEnd();
        Barricade* barricade = mBarricadeList[i];
        barricade->updateForceEnd();
        // The steps in which update() would have changed the drawing order are skipped, so each
        // barricade is sorted into the row of its listed cell here.
        const int z = barricadeZOrder(i / mStage.width);
        if (barricade->getLocalZOrder() != z) mNode->reorderChild(barricade, z);
    }
    updateEffectEnd(pieceIndex);
    // The planning a still-pending request asked for has just run; it must not run again on update.
    mIsEffectEnd = false;
}
