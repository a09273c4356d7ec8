// The board: construction from records, neighbours without wrapping, jump landings, pushes, cracks
// breaking under everything that leaves them, the touch area and the draw orders.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PuzzleFixture.h"
#include "audio/AudioManager.h"
#include "engine/action/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "puzzle/Barricade.h"
#include "puzzle/GameCalculator.h"
#include "puzzle/GameData.h"
#include "puzzle/Jump.h"
#include "puzzle/Square.h"

namespace puzzletest {
namespace {

using D = GameDefine;
using Strings = std::vector<std::string>;

// Runs a Field built from text pictures through the calls a play makes and compares the board, the
// positions, the draw orders and the sounds. Cells are numbered from the bottom left, row by row,
// and a query that finds no cell answers -1. moveend() starts a push and prepareNextMove() a walk;
// the board changes cells at that moment, while the pictures follow with update() or arrive at
// once with updateForceEnd(). Leaving a cell is what breaks a crack, through moved() for the piece
// itself. The board size in GameCalculator::mData and the flag GameData::isSimulate are static and
// shared with the code under test.
class FieldTest : public PuzzleTest {};

TEST_F(FieldTest, BuildsEveryCellFromTheRecords) {
    auto field = makeField({
        "G  .  R   .",
        "N  .c .a1 .",
        "C  J  .   .",
    });
    EXPECT_EQ(drawBoard(*field), board({"G . R .", "N .c .a1 .", "C J . ."}));
    // Index 8 is the left end of the top row (0 + 2 * 4), and index 5 is the second cell of the
    // middle row, where the obstacle stands on plain floor.
    EXPECT_EQ(field->getSquareType(8), StageSquare::GOAL);
    EXPECT_EQ(field->getSquareType(5), StageSquare::NORMAL);
    EXPECT_TRUE(field->isSquare(1, StageSquare::JUMP));
    EXPECT_TRUE(field->isStop(4));   // ground
    EXPECT_FALSE(field->isStop(5));  // an obstacle does not stop the piece by itself
    EXPECT_FALSE(field->isSlipSquare(4));
    EXPECT_TRUE(field->isSlipSquare(8));  // only ground is not a slip square
    // The 12 cells each add two nodes, a square and a barricade, and cells with nothing on them
    // have a barricade node as well.
    EXPECT_EQ(field->getNode()->getChildrenCount(), 24u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(field->getSquare(i)->getPosition(), GameCalculator::indexToPosition(i));
        EXPECT_EQ(field->getBarricade(i)->getPosition(), GameCalculator::indexToPosition(i));
        // Each row up lowers the order by 2: squares have 50, 48 and 46 and barricades 51, 49 and
        // 47 from the bottom row up. An obstacle is thus above the squares of its own row but
        // below everything in the row beneath.
        EXPECT_EQ(field->getSquare(i)->getLocalZOrder(), 50 - 2 * (i / 4));
        EXPECT_EQ(field->getBarricade(i)->getLocalZOrder(), 51 - 2 * (i / 4));
    }
}

TEST_F(FieldTest, LaterRecordReplacesAndUnknownKindsArePlain) {
    BoardText text = parseBoard({". . . ."});
    // The picture supplies only the stage here, as its records are replaced. The first cell is
    // listed twice, as rock and then as goal, and the goal must win; the types 99 and 7 must give
    // neither an error nor a visible piece.
    text.squares = {{1, 0, 0, StageSquare::ROCK, ""}, {1, 0, 0, StageSquare::GOAL, ""}, {1, 1, 0, 99, "x"}};
    text.barricades = {{1, 2, 0, StageBarricade::CRAP, ""}, {1, 3, 0, 7, ""}};
    auto field = makeField(text);
    EXPECT_EQ(drawBoard(*field), board({"G . .c ."}));
}

TEST_F(FieldTest, BadRecordsAreNamed) {
    const struct {
        std::vector<StageSquare> squares;
        std::vector<StageBarricade> barricades;
        const char* message;
    } cases[] = {
        {{{1, 4, 0, StageSquare::ROCK, ""}}, {}, "stage 1: cell (4, 0): the square lies off the 4 x 2 board"},
        {{}, {{1, 0, -1, StageBarricade::CRAP, ""}}, "stage 1: cell (0, -1): the barricade lies off"},
        {{},
         {{1, 1, 1, StageBarricade::ANIMAL, ""}},
         "stage 1: cell (1, 1): barricade type 1 with param \"\""},
        {{}, {{1, 1, 1, StageBarricade::ANIMAL, "0;1"}}, "param \"0;1\" cannot be built"},
    };
    for (const auto& c : cases) {
        BoardText text = parseBoard({". . . .", ". . . ."});
        text.squares = c.squares;
        text.barricades = c.barricades;
        try {
            makeField(text);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::invalid_argument& e) {
            // The expected text needs to be only a part of the message, so the cases may stop in
            // the middle of a sentence.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The calculator is told the board is 5 wide while the stage is 4 wide. Positions and indices
    // would then disagree, so the constructor must refuse. The Field is constructed directly to
    // keep this size in force.
    GameCalculator::mData = {5, 2};
    BoardText text = parseBoard({". . . .", ". . . ."});
    EXPECT_THROW(Field(text.stage, text.squares, text.barricades), std::logic_error);
}

TEST_F(FieldTest, BoardThatWasNeverShownLeavesNoAnimationBehind) {
    eng::ActionManager* actions = eng::Director::getInstance()->getActionManager();
    const size_t before = actions->getNumberOfRunningActions();
    {
        auto field = makeField({".c .a0 .a1,2 ."});
        // The loops are already registered when the board is built, without any scene being shown.
        // That is why destroying the field at the end of this block has to remove them again.
        EXPECT_EQ(actions->getNumberOfRunningActions(), before + 9);  // one idle loop per picture
    }
    EXPECT_EQ(actions->getNumberOfRunningActions(), before);
}

TEST_F(FieldTest, NeighboursStopAtTheEdgesWithoutWrapping) {
    auto field = makeField({". . . .", ". . . .", ". . . ."});  // 4 x 3
    const struct {
        int index;
        D::eDIRECTION direction;
        int neighbour;
    } cases[] = {
        {5, D::UP, 9},     {5, D::DOWN, 1},  {5, D::RIGHT, 6},  {5, D::LEFT, 4},
        {0, D::LEFT, -1},  {0, D::DOWN, -1}, {3, D::RIGHT, -1}, {4, D::LEFT, -1},  // no wrap to 3
        {7, D::RIGHT, -1},                                                         // no wrap to 8
        {11, D::UP, -1},   {8, D::UP, -1},   {5, D::NONE, -1},
    };
    // Three queries must agree. As the whole board is plain floor, canMoveTo() depends only on
    // whether a neighbour exists. Index 3 is the right end of the bottom row, so going right must
    // give -1 and not 4, the start of the next row.
    for (const auto& c : cases) {
        EXPECT_EQ(field->getSlipToIndex(c.index, c.direction), c.neighbour) << c.index << " " << c.direction;
        EXPECT_EQ(field->getDirectionIndex(c.index, c.direction), c.neighbour)
            << c.index << " " << c.direction;
        EXPECT_EQ(field->canMoveTo(c.index, c.direction), c.neighbour >= 0);
    }
    // A starting cell off the board is answered with -1 too: the 4 x 3 board has cells 0 to 11, so
    // 12 is already outside, even though the cell below it would be 8.
    EXPECT_EQ(field->getSlipToIndex(-1, D::UP), -1);
    EXPECT_EQ(field->getSlipToIndex(12, D::DOWN), -1);
    EXPECT_EQ(field->getSlipToPosition(5, D::UP), GameCalculator::indexToPosition(9));
    // A position has no value that means "none", so the missing neighbour is reported by an
    // exception instead of -1.
    EXPECT_THROW(field->getSlipToPosition(3, D::RIGHT), std::out_of_range);
}

TEST_F(FieldTest, EnteringNeedsBothFloorAndBarricadeToAllow) {
    auto field = makeField({". R X .c .a2 C G N"});
    const bool enterable[] = {true, false, false, false, false, true, true, true};
    for (int i = 0; i < 8; ++i) {
        // The second argument is the cell of the piece, which cannot be entered; -1 puts the piece
        // nowhere, so only the floor and the barricade decide.
        EXPECT_EQ(field->isCanSlipIndex(i, -1), enterable[i]) << i;
        if (i > 0) {
            // What lies on the starting cell plays no part: the crack at 5 can be entered from
            // cell 4, though a walking obstacle stands there.
            EXPECT_EQ(field->canMoveTo(i - 1, D::RIGHT), enterable[i]) << i;
        }
    }
    EXPECT_FALSE(field->isCanSlipIndex(0, 0));  // the piece's own cell
    EXPECT_FALSE(field->isCanSlipIndex(-1, 5));
    EXPECT_FALSE(field->isCanSlipIndex(8, 5));
}

// A slip needs a neighbour that can be entered and, of the two cells, at least one that is not
// ground. The rock at cell 4 fails the first condition, whatever the piece stands on.
TEST_F(FieldTest, SlipMoveNeedsASlipperyStartOrNext) {
    auto field = makeField({"N N . N R"});
    EXPECT_FALSE(field->isSlipMove(0, D::RIGHT));  // ground to ground
    EXPECT_TRUE(field->isSlipMove(1, D::RIGHT));   // onto plain floor
    EXPECT_TRUE(field->isSlipMove(2, D::RIGHT));   // from plain floor
    EXPECT_FALSE(field->isSlipMove(3, D::RIGHT));  // a rock: no move at all
}

// The search goes cell by cell from the pad in the given direction and stops at the first one that
// can be entered. If it reaches the edge without finding any, the answer is the starting cell. In
// the first case cells 1, 2 and 3 are blocked by a rock, a broken crack and an obstacle, so the
// jump lands on 4.
TEST_F(FieldTest, JumpLandsOnTheFirstEnterableCellBeyond) {
    const struct {
        Strings rows;
        int from;
        D::eDIRECTION direction;
        int landing;
    } cases[] = {
        {{"J R X .c ."}, 0, D::RIGHT, 4},             // over three blocked cells onto the fourth
        {{"J . R ."}, 0, D::RIGHT, 1},                // the next cell when it is free
        {{"J R R R"}, 0, D::RIGHT, 0},                // only blocked cells to the edge: on the pad
        {{"R R R J"}, 3, D::RIGHT, 3},                // a pad at the edge
        {{". .a0 .a0 J", ". . . ."}, 7, D::LEFT, 4},  // over walking obstacles
        {{". . . .", "R R J R"}, 2, D::RIGHT, 2},     // no wrap into the row above
        {{"J . . .", ". . . ."}, 4, D::LEFT, 4},      // nor into the row below
        {{"R . . .", "R . . .", "J . . ."}, 0, D::UP, 0},
        {{". . . .", "R . . .", "J . . ."}, 0, D::UP, 8},
        {{"J . . .", ". . . ."}, 4, D::DOWN, 0},
    };
    for (const auto& c : cases) {
        auto field = makeField(c.rows);
        EXPECT_EQ(field->getJumpIndex(c.from, c.direction), c.landing) << c.rows[0];
    }
}

TEST_F(FieldTest, PushDependsOnWhatLiesBeyond) {
    const struct {
        const char* beyond;
        bool allowed;
    } cases[] = {
        {"R", false}, {"X", false}, {".c", false}, {".a0", false}, {"C", true},
        {"G", true},  {"N", true},  {"J", true},   {".", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beyond);
        auto field = makeField({std::string("@ .c ") + c.beyond + " ."});
        EXPECT_EQ(field->isMoveoutEnable(0, D::RIGHT), c.allowed);
        // The board is a single row with the piece at its left end, so the push is the only
        // possible move and canMoveAny() must give the same answer as isMoveoutEnable().
        EXPECT_EQ(field->canMoveAny(0), c.allowed);
        const Strings before = drawBoard(*field);
        // With the last argument false the call leaves the obstacle where it is, even when the
        // push would be allowed.
        field->moveend(0, D::RIGHT, false);  // no push asked for
        EXPECT_EQ(drawBoard(*field), before);
        EXPECT_FALSE(field->isEffect());
        field->moveend(0, D::RIGHT, true);
        if (!c.allowed) {
            EXPECT_EQ(drawBoard(*field), before);
            continue;
        }
        std::string after = std::string(". . ") + c.beyond + "c .";
        // The obstacle already belongs to the next cell before a single update has run; isEffect()
        // tells that its picture is still on the way.
        EXPECT_EQ(drawBoard(*field), board({after}));
        EXPECT_TRUE(field->isEffect());
        // One push sound is expected in each pass, so sounds from earlier passes must no longer be
        // in the list.
        EXPECT_EQ(sounds(), Strings{AudioManager::getFilePath(AudioManager::SE_ROCK_MOVE)});
        for (int f = 0; f < 30; ++f) field->update(0);
        EXPECT_FALSE(field->isEffect());
        EXPECT_EQ(field->getBarricade(2)->getPosition(), GameCalculator::indexToPosition(2));
        // The obstacle and the empty barricade beyond it have changed places, so the one now held
        // by cell 1 must also sit at that cell's position.
        EXPECT_EQ(field->getBarricade(1)->getPosition(), GameCalculator::indexToPosition(1));
    }
    auto edge = makeField({"R R @ .c"});
    EXPECT_FALSE(edge->isMoveoutEnable(2, D::RIGHT));
    EXPECT_FALSE(edge->canMoveAny(2));
}

// The index given to moveend() is the cell of the piece, and the obstacle is the one next to it.
// After the first push the obstacle is on cell 3, so the second must come from cell 2. Unlike the
// piece, it does not slide on over plain floor.
TEST_F(FieldTest, PushedObstacleMovesOneCellPerPush) {
    auto field = makeField({". . .c . ."});
    field->moveend(1, D::RIGHT, true);
    field->updateForceEnd(1);
    EXPECT_EQ(drawBoard(*field), board({". . . .c ."}));
    field->moveend(2, D::RIGHT, true);
    field->updateForceEnd(2);
    EXPECT_EQ(drawBoard(*field), board({". . . . .c"}));
}

TEST_F(FieldTest, CrackBreaksWhenLeftAndNotBefore) {
    // Left by the piece.
    auto byPiece = makeField({"C@ . . ."});
    EXPECT_TRUE(byPiece->isSlipMove(1, D::LEFT));
    // moved() is given the cell that was left, not the one the piece arrived on.
    byPiece->moved(0);
    EXPECT_EQ(drawBoard(*byPiece), board({"X . . ."}));
    EXPECT_FALSE(byPiece->canMoveTo(1, D::LEFT));
    EXPECT_EQ(sounds(), Strings{AudioManager::getFilePath(AudioManager::SE_ICE_BREAK)});

    // Pushed onto it: still whole; pushed off it: broken, and nothing can be pushed back onto it.
    auto byPush = makeField({"@ .c C ."});
    byPush->moveend(0, D::RIGHT, true);
    byPush->updateForceEnd(0);
    EXPECT_EQ(drawBoard(*byPush), board({". . Cc ."}));
    byPush->moveend(1, D::RIGHT, true);
    byPush->updateForceEnd(1);
    EXPECT_EQ(drawBoard(*byPush), board({". . X .c"}));
    auto back = makeField({"X .c . ."});
    // The piece on cell 2 would push the obstacle from 1 to 0, where the broken crack lies.
    EXPECT_FALSE(back->isMoveoutEnable(2, D::LEFT));

    // A walking obstacle: entering it leaves it whole, walking on from it breaks it.
    auto byWalk = makeField({".a2 C . ."});
    // The list has the single direction 2, so each prepareNextMove() sends the walker one cell to
    // the right, from 0 to 1 and then to 2. The -1 stands for no piece on the board.
    byWalk->prepareNextMove(-1);
    byWalk->updateForceEnd(-1);
    EXPECT_EQ(drawBoard(*byWalk), board({". Ca2 . ."}));
    byWalk->prepareNextMove(-1);
    byWalk->updateForceEnd(-1);
    EXPECT_EQ(drawBoard(*byWalk), board({". X .a2 ."}));
    EXPECT_FALSE(byWalk->canMoveTo(2, D::LEFT));
}

TEST_F(FieldTest, PadGoesToStandbyOnEntryAndJumpsFromTheTakeOffCell) {
    auto field = makeField({". J . ."});
    auto* pad = static_cast<Jump*>(field->getSquare(1));
    field->moveIn(0);  // not a pad: nothing
    field->moveIn(1);
    EXPECT_EQ(pad->getState(), Jump::STANDBY);
    EXPECT_TRUE(field->isEffect());
    // The second argument is the take-off cell, and it picks the pad that jumps. Here it is cell
    // 0, so the pad on cell 1 stays on standby although it is named as the first argument.
    field->jump(1, 0);  // the take-off cell is not the pad
    EXPECT_EQ(pad->getState(), Jump::STANDBY);
    field->jump(2, 1);
    EXPECT_EQ(pad->getState(), Jump::JUMPING);
    for (int f = 0; f < 41; ++f) field->update(-1);
    EXPECT_EQ(pad->getState(), Jump::IDLE);
    EXPECT_FALSE(field->isEffect());
}

// The area runs from x = 0 to 750 and from y = 100 to 950 with all four borders included; half a
// unit below or above is already outside.
TEST_F(FieldTest, TouchAreaSpansTheVisibleWidthBetweenTwoHeights) {
    auto field = makeField({". . . ."});
    const struct {
        float x, y;
        bool inside;
    } cases[] = {
        {0, 100, true},    {750, 950, true},    {375, 500, true},     {-1, 500, false},
        {751, 500, false}, {300, 99.5f, false}, {300, 950.5f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(field->isInField(eng::Vec2(c.x, c.y)), c.inside) << c.x << ", " << c.y;
}

TEST_F(FieldTest, MovingObstacleIsDrawnWithItsNewRowOnceItCrossesIntoIt) {
    // 4 x 2 board: row 1's centre is y = 578, row 0 starts below y = 532. Walking down at 5.5 a frame it
    // is at 534 after 8 frames and at 528.5, inside row 0, after 9.
    auto field = makeField({".a1 . . .", ". . . ."});
    field->prepareFirstMove();
    field->prepareNextMove(-1);
    // The walker started on cell 4, the left end of the upper row, but is looked up at 0: it
    // changed cells when the move was prepared. Its draw order waits for the picture instead,
    // going from 49 to 51 with the crossing.
    Barricade* animal = field->getBarricade(0);
    ASSERT_TRUE(animal->isType(StageBarricade::ANIMAL));
    for (int f = 0; f < 8; ++f) field->update(-1);
    EXPECT_EQ(animal->getLocalZOrder(), 49);
    field->update(-1);
    EXPECT_EQ(animal->getLocalZOrder(), 51);
}

TEST_F(FieldTest, LowerRowsAreDrawnOverHigherOnesAndAWalkerJoinsItsNewRow) {
    auto field = makeField({
        "G .c .   .",
        "N .  .a0 .",
    });
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(field->getNode());
    mHarness->runScene(scene);
    auto drawn = [&] {
        Strings names;
        for (const auto& command : mHarness->drawList().commands) names.push_back(command.frameName);
        return names;
    };
    // Only four pictures are drawn, since plain floor and empty barricades show nothing. The upper
    // row comes first and the lower one is painted over it.
    EXPECT_EQ(drawn(), (Strings{"field_object_goal_01.png", "field_object_chicken_01.png",
                                "field_object_nori_01.png", "field_object_norimaki_0_01.png"}));
    // The walker goes up from cell 2 to cell 6. In its new row it is drawn before the ground
    // square of the lower row, so the last two names change places.
    field->prepareNextMove(-1);
    for (int f = 0; f < 20; ++f) field->update(-1);
    mHarness->step();
    EXPECT_EQ(drawn(), (Strings{"field_object_goal_01.png", "field_object_chicken_01.png",
                                "field_object_norimaki_0_01.png", "field_object_nori_01.png"}));
}

TEST_F(FieldTest, ReplayOfPushesCracksAndPadsIsSilent) {
    auto field = makeField({"@ .c . C J .a2 ."});
    GameData::isSimulate = true;
    // The calls act on separate parts of the row: the obstacle goes from 1 to 2, the crack on 3
    // breaks, the pad on 4 jumps and the walker goes from 5 to 6. The forced end then completes
    // whatever is still under way.
    field->moveend(0, D::RIGHT, true);
    field->moved(3);
    field->moveIn(4);
    field->jump(5, 4);
    field->prepareNextMove(0);
    field->updateForceEnd(0);
    GameData::isSimulate = false;
    EXPECT_EQ(drawBoard(*field), board({". . .c X J . .a2"}));
    // A jump cut short by the forced end rests in END, whereas one that runs through its frames
    // returns to IDLE.
    EXPECT_EQ(static_cast<Jump*>(field->getSquare(4))->getState(), Jump::END);
    EXPECT_TRUE(sounds().empty());
}

}  // namespace
}  // namespace puzzletest
