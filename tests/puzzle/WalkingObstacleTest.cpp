// The walking obstacles: the step after a counted move (all together, in scan order, followers stepping
// into cells vacated in the same move) and the turn planning once all movement has ended.
#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "puzzle/Barricade.h"
#include "puzzle/GameCalculator.h"

namespace puzzletest {
namespace {

using Strings = std::vector<std::string>;

class WalkingObstacleTest : public PuzzleTest {
protected:
    // One counted move of the obstacles, frame by frame until everything rests; the frames it took.
    static int stepFrameByFrame(Field& field, int piece) {
        field.prepareNextMove(piece);
        int frames = 0;
        do {
            field.update(piece);
            ++frames;
        } while (field.isEffect() && frames < 1000);
        return frames;
    }
    static void stepAtOnce(Field& field, int piece) {
        field.prepareNextMove(piece);
        field.updateForceEnd(piece);
    }
    // Every barricade stands on the centre of the cell it is stored in, and every obstacle is drawn
    // with its row (empty barricades draw nothing, so their order does not matter).
    static void expectNodesOnTheirCells(const Field& field) {
        const int cells = field.getStage().width * field.getStage().height;
        for (int i = 0; i < cells; ++i) {
            const Barricade* barricade = field.getBarricade(i);
            EXPECT_EQ(barricade->getPosition(), GameCalculator::indexToPosition(i)) << "cell " << i;
            if (!barricade->isType(StageBarricade::NONE)) {
                EXPECT_EQ(barricade->getLocalZOrder(), Field::barricadeZOrder(i / field.getStage().width))
                    << i;
            }
        }
    }
};

struct MoveCase {
    const char* name;
    Strings before, after;  // after one counted move and its turn planning
};

const MoveCase kMoveCases[] = {
    {"train of two, the back one first in the scan", {". .a2 .a2 . ."}, {". . .a2 .a2 ."}},
    {"train of two, the front one first in the scan", {". .a3 .a3 . ."}, {".a3 .a3 . . ."}},
    {"train of three", {".a2 .a2 .a2 . ."}, {". .a2 .a2 .a2 ."}},
    {"train stepping up to a rock: the front turns, the one behind it too",
     {". .a2,3 .a2,3 . R"},
     {". . .a3 .a3 R"}},
    {"train against a rock: neither steps, both turn", {". .a2,3 .a2,3 R"}, {". .a3 .a3 R"}},
    {"train of three against a rock: all turn", {". .a2,3 .a2,3 .a2,3 R"}, {". .a3 .a3 .a3 R"}},
    {"behind one that stays and comes first in the scan: turns", {"R .a3,2 .a3,2 . ."}, {"R .a2 .a2 . ."}},
    {"behind one that will step on: keeps its direction", {". . .a3,2 .a3,2 ."}, {". .a3 .a3 . ."}},
    {"two facing each other: neither steps, both turn", {".a2,3 .a3,2 . ."}, {".a3 .a2 . ."}},
    {"two wanting the same cell: the first in the scan takes it", {".a2,3 . .a3,2 ."}, {". .a3 .a2 ."}},
    {"two wanting the same cell from below and above",
     {". .a1,0 . .", ". . . .", ". .a0,1 . ."},
     {". .a0 . .", ". .a1 . .", ". . . ."}},
    {"facing the piece: stays and turns", {".a2,3 @ . ."}, {".a3 @ . ."}},
    {"walking up to the piece: steps, then turns", {".a2,3 . @ ."}, {". .a3 @ ."}},
    {"never onto a pushed obstacle, a rock or a broken crack",
     {".a2,3 .c .a1,0 .", ". . R .", ". . X ."},
     {".a3 .c .a0 .", ". . R .", ". . X ."}},
    {"off the board's edge: stays and turns", {".a3,2 . . .a2,1"}, {".a2 . . .a1"}},
    {"a turn is not tested again", {".a2,3,1 R . ."}, {".a3 R . ."}},
    {"a walking obstacle enters and crosses ground, goals and unbroken cracks",
     {".a2 N G C ."},
     {". Na2 G C ."}},
};

TEST_F(WalkingObstacleTest, OneCountedMoveFrameByFrame) {
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.name);
        const BoardText text = parseBoard(c.before);
        auto field = makeField(text);
        field->prepareFirstMove();
        stepFrameByFrame(*field, text.piece);
        EXPECT_EQ(drawBoard(*field, text.piece), board(c.after));
        expectNodesOnTheirCells(*field);
    }
}

TEST_F(WalkingObstacleTest, OneCountedMoveForcedToItsEnd) {
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.name);
        const BoardText text = parseBoard(c.before);
        auto field = makeField(text);
        field->prepareFirstMove();
        stepAtOnce(*field, text.piece);
        EXPECT_FALSE(field->isEffect());
        EXPECT_EQ(drawBoard(*field, text.piece), board(c.after));
        expectNodesOnTheirCells(*field);
    }
}

TEST_F(WalkingObstacleTest, ManyMovesAgreeFrameByFrameAndForced) {
    const Strings start = {
        ".a1,2   .       C      .a3,0",
        ".       R       .c     .",
        ".a0,2,1 .a2,3   .      J",
        "N       .       .a3,1  @",
    };
    const BoardText text = parseBoard(start);
    auto slow = makeField(text);
    auto fast = makeField(text);
    slow->prepareFirstMove();
    fast->prepareFirstMove();
    for (int move = 0; move < 12; ++move) {
        SCOPED_TRACE("move " + std::to_string(move));
        stepFrameByFrame(*slow, text.piece);
        stepAtOnce(*fast, text.piece);
        ASSERT_EQ(drawBoard(*slow, text.piece), drawBoard(*fast, text.piece));
        expectNodesOnTheirCells(*slow);
    }
}

TEST_F(WalkingObstacleTest, PlanningRunsOnceWhenNothingMoved) {
    auto field = makeField({"R .a3,2,1 . ."});
    field->prepareNextMove(-1);
    EXPECT_FALSE(field->isEffect());
    EXPECT_EQ(field->getBarricade(1)->getTartgetDirection(), GameDefine::LEFT);  // not before the next frame
    field->update(-1);
    EXPECT_EQ(field->getBarricade(1)->getTartgetDirection(), GameDefine::RIGHT);
    for (int f = 0; f < 5; ++f) field->update(-1);
    EXPECT_EQ(field->getBarricade(1)->getTartgetDirection(), GameDefine::RIGHT);
}

TEST_F(WalkingObstacleTest, PlanningRunsOnceWhenTheLastMovementEnds) {
    // 93 units at 5.5 a frame: it arrives in the 17th frame, and then faces the rock.
    auto field = makeField({".a2,3 . R ."});
    field->prepareNextMove(-1);
    for (int f = 0; f < 16; ++f) field->update(-1);
    Barricade* animal = field->getBarricade(1);
    EXPECT_TRUE(animal->isEffect());
    EXPECT_EQ(animal->getTartgetDirection(), GameDefine::RIGHT);
    field->update(-1);
    EXPECT_FALSE(animal->isEffect());
    EXPECT_EQ(animal->getTartgetDirection(), GameDefine::LEFT);
    for (int f = 0; f < 5; ++f) field->update(-1);
    EXPECT_EQ(animal->getTartgetDirection(), GameDefine::LEFT);  // a second planning would turn it back
    // A forced end after a move that produced no movement plans once too, not again on the next frame.
    auto still = makeField({"R .a3,2 . ."});
    still->prepareNextMove(-1);
    still->updateForceEnd(-1);
    EXPECT_EQ(still->getBarricade(1)->getTartgetDirection(), GameDefine::RIGHT);
    still->update(-1);
    EXPECT_EQ(still->getBarricade(1)->getTartgetDirection(), GameDefine::RIGHT);
}

TEST_F(WalkingObstacleTest, FirstMoveTargetsTheCellInFront) {
    auto field = makeField({".a2 . . .a2", ". . . .", ".a0 . . ."});
    field->prepareFirstMove();
    EXPECT_EQ(field->getBarricade(8)->getTartgetPosition(), GameCalculator::indexToPosition(9));
    EXPECT_EQ(field->getBarricade(0)->getTartgetPosition(), GameCalculator::indexToPosition(4));
    EXPECT_EQ(field->getBarricade(11)->getTartgetPosition(), eng::Vec2(0, 0));  // facing off the board
}

}  // namespace
}  // namespace puzzletest
