// The game controller through the puzzle scene: what makes a flick, what a move does and what it counts,
// the fixed steps, the board's place on wide screens, the results and their screens, and stages that
// cannot be played.
#include "PlayFixture.h"
#include "audio/AudioManager.h"
#include "puzzle/Barricade.h"
#include "puzzle/Character.h"
#include "puzzle/EffectClear.h"
#include "puzzle/EffectFail.h"
#include "puzzle/Field.h"
#include "puzzle/GameCalculator.h"
#include "puzzle/GameController.h"
#include "puzzle/Square.h"
#include "puzzle/UiPuzzle.h"
#include "ui/FlashNode.h"
#include "ui/Stamina.h"
#include "ui/TouchSprite.h"

namespace playtest {
namespace {

using eng::Vec2;

// The accessors go through controller() on each call, so they follow the running scene when a test
// opens a second stage.
class ControllerTest : public PlayTest {
protected:
    Character* piece() const { return controller()->getCharacter(); }
    Field* field() const { return controller()->getField(); }
    int pieceCell() const { return piece()->getNowIndex(); }
    // Cells count from the bottom left corner: a flick right raises x and a flick up raises y.
    static int cell(int x, int y) { return GameCalculator::xyToIndex(x, y); }
};

// Where both axes reach 50 the vertical one wins even if it is shorter: (60, 55) is up and (-200,
// -50) is down. The horizontal axis decides when the vertical stays below: (50, 49) is right. With
// 49 on both there is no direction.
TEST(FlickDirectionTest, FiftyUnitsOnEitherAxisAndVerticalFirst) {
    struct Case {
        Vec2 delta;
        GameDefine::eDIRECTION expected;
    } cases[] = {
        {{60, 55}, GameDefine::UP},    {{0, 50}, GameDefine::UP},      {{-200, -50}, GameDefine::DOWN},
        {{50, 49}, GameDefine::RIGHT}, {{-50, -49}, GameDefine::LEFT}, {{49, -49}, GameDefine::NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameController::flickDirection(Vec2(100, 100), Vec2(100, 100) + c.delta), c.expected)
            << c.delta.x << ", " << c.delta.y;
    }
}

TEST_F(ControllerTest, ADragOf49UnitsIsNoFlickAndOneTouchMakesOneFlick) {
    open(areaParam(1, 1));
    drag(2, 49);
    step(5);
    EXPECT_TRUE(piece()->isState(Character::STOP));

    // One long drag right, then up without lifting: one slide to the right edge only.
    const Vec2 from = SceneGameMain::flickStartPoint();
    // The touches are sent by hand because drag() lifts the finger at its end, and this test needs
    // it to stay down.
    mHarness->touchBegan(1, from);
    mHarness->touchMoved(1, from + Vec2(60, 0));
    step();
    EXPECT_TRUE(piece()->isState(Character::MOVE));
    // Now 200 units above the start, which would read as a flick up if the touch were still
    // followed. Ending in cell (3, 0) with a count of 1 shows that it was not.
    mHarness->touchMoved(1, from + Vec2(60, 200));
    // A second finger while the piece slides is not followed either.
    mHarness->touchBegan(2, from);
    mHarness->touchMoved(2, from + Vec2(0, 100));
    mHarness->touchEnded(1, from);
    mHarness->touchEnded(2, from);
    ASSERT_TRUE(settle());
    EXPECT_EQ(pieceCell(), cell(3, 0));
    EXPECT_EQ(controller()->getCount(), 1);
}

TEST_F(ControllerTest, ATouchStartingOutsideTheBoardBandIsNotFollowed) {
    open(areaParam(1, 1));
    // The movement is 100 units, twice what a flick needs, so the starting point alone is what
    // rules it out.
    mHarness->drag(Vec2(375, 1000), Vec2(375, 1100), 3);
    step(5);
    EXPECT_TRUE(piece()->isState(Character::STOP));
    EXPECT_EQ(pieceCell(), cell(0, 0));
}

TEST_F(ControllerTest, GroundToGroundAndAPushFromRestAreNotCounted) {
    // The piece starts on ground and its right neighbour is ground as well, so the first move
    // leaves the count at 0. The slide up is the first to be counted.
    open(stageParam(103));
    drag(2);  // ground to the neighbouring ground
    ASSERT_TRUE(settle());
    EXPECT_EQ(pieceCell(), cell(1, 0));
    EXPECT_EQ(controller()->getCount(), 0);
    drag(0);  // up from ground across plain floor and a crack: counted once
    ASSERT_TRUE(settle());
    EXPECT_EQ(pieceCell(), cell(1, 3));
    EXPECT_EQ(controller()->getCount(), 1);
    EXPECT_FALSE(field()->getSquare(cell(1, 2))->canSlipTo()) << "the crack broke behind the piece";

    open(stageParam(104));
    // The obstacle goes from (1, 0) to (2, 0) while the piece stays at (0, 0). The walker steps
    // after counted moves, so it keeps its place here.
    drag(2);  // the obstacle in front is pushed from rest
    ASSERT_TRUE(settle());
    EXPECT_EQ(controller()->getCount(), 0);
    EXPECT_TRUE(field()->getBarricade(cell(2, 0))->isType(StageBarricade::CRAP));
    EXPECT_TRUE(field()->getBarricade(cell(4, 3))->isType(StageBarricade::ANIMAL)) << "the walker stays";
    // The piece now has one free cell to cross, which makes this a counted slide. It stops at (1,
    // 0), the obstacle moves on to (3, 0), and the walker goes from (4, 3) to (3, 3).
    drag(2);  // a slide up to it pushes it again, and counts
    ASSERT_TRUE(settle());
    EXPECT_EQ(pieceCell(), cell(1, 0));
    EXPECT_EQ(controller()->getCount(), 1);
    EXPECT_TRUE(field()->getBarricade(cell(3, 0))->isType(StageBarricade::CRAP));
    EXPECT_TRUE(field()->getBarricade(cell(3, 3))->isType(StageBarricade::ANIMAL)) << "the walker stepped";
}

// Stage 104: right (a push from rest), right (counted: the walker steps left along the top row), up into
// the goal. The third flick is made at once after the second, while the walker is still stepping.
TEST_F(ControllerTest, AFlickDuringTheObstaclesStepWaitsForTheBoardToRest) {
    // The same three flicks are played twice, once with rests between them and once in haste. Both
    // runs must end with equal values in these four fields.
    struct End {
        int piece, walker, count;
        GameController::eRESULT result;
    };
    // Finds the walker by looking through cells 0 to 19; -1 says that none of them holds it.
    auto walkerCell = [this] {
        for (int i = 0; i < 20; ++i)
            if (field()->getBarricade(i)->isType(StageBarricade::ANIMAL)) return i;
        return -1;
    };
    // Reads the scene that runs at the time of the call, so the same lambda serves both plays.
    auto end = [&] { return End{pieceCell(), walkerCell(), controller()->getCount(), controller()->getResult()}; };

    open(stageParam(104));
    ASSERT_TRUE(play({2, 2, 0}));
    const End slow = end();
    EXPECT_EQ(slow.result, GameController::RESULT_PERFECT);

    open(stageParam(104));
    ASSERT_TRUE(play({2}));
    // Sent without settle(), so the test regains control while the board is still busy with this
    // move.
    drag(2);
    // Waits for the short span in which the piece has stopped and the board still has an effect
    // running. A flick inside it could otherwise act on a board whose walker has not arrived.
    ASSERT_TRUE(mHarness->stepUntil([&] { return piece()->isState(Character::STOP) && field()->isEffect(); }, 120))
        << "the walker steps after the piece stops";
    // The finger goes down and 60 units up but is not lifted, so the flick stays pending.
    const Vec2 from = SceneGameMain::flickStartPoint();
    mHarness->touchBegan(1, from);
    mHarness->touchMoved(1, from + Vec2(0, 60));
    step();
    EXPECT_TRUE(piece()->isState(Character::STOP)) << "no move while the board moves";
    EXPECT_FALSE(controller()->canFlick());
    // No further touch event is sent, so the move that begins here can only come from the finger
    // still held down.
    ASSERT_TRUE(mHarness->stepUntil([&] { return !piece()->isState(Character::STOP); }, 120))
        << "the held touch becomes the flick once the board rests";
    mHarness->touchEnded(1, from + Vec2(0, 60));
    ASSERT_TRUE(settle());
    const End quick = end();
    EXPECT_EQ(quick.piece, slow.piece);
    EXPECT_EQ(quick.walker, slow.walker);
    EXPECT_EQ(quick.count, slow.count);
    EXPECT_EQ(quick.result, slow.result);
}

TEST_F(ControllerTest, SlidesMove4UnitsAStepOnGroundAnd12ElsewhereAndEndOnTheCentre) {
    open(stageParam(103));
    const float startX = piece()->getPieceNode()->getPositionX();
    drag(2);
    step();  // the drag's last frame began the slide; this step moves it
    // Measured after the slide is under way, so the next frame adds exactly one step of ground
    // speed. The distance from startX may cover more than one step and is checked just for its
    // sign.
    const float x1 = piece()->getPieceNode()->getPositionX();
    step();
    EXPECT_FLOAT_EQ(piece()->getPieceNode()->getPositionX() - x1, Character::kGroundSpeed);
    EXPECT_GT(x1, startX);
    ASSERT_TRUE(settle());
    // Compared for equality, without a tolerance: the slide has to finish on the cell's centre
    // itself, not merely near it.
    EXPECT_EQ(piece()->getPieceNode()->getPosition(), GameCalculator::indexToPosition(cell(1, 0)));
    // The bump runs as an action under this tag, so a count of 0 means that none was started.
    EXPECT_EQ(piece()->getPieceNode()->getNumberOfRunningActionsByTag(Character::kActionTag), 0u)
        << "ground stops the piece without a bump";

    open(areaParam(1, 2));
    drag(0);
    step(2);
    const float y1 = piece()->getPieceNode()->getPositionY();
    step();
    EXPECT_FLOAT_EQ(piece()->getPieceNode()->getPositionY() - y1, Character::kSlipSpeed);
    // Stopped by the rock above: the bump leans towards it.
    ASSERT_TRUE(mHarness->stepUntil([this] { return piece()->isState(Character::MOVEEND); }, 120));
    EXPECT_EQ(piece()->getViewDirection(), GameDefine::UP);
    ASSERT_TRUE(settle());
    EXPECT_EQ(piece()->getPieceNode()->getPosition(), GameCalculator::indexToPosition(cell(0, 2)));
}

// The counts run on from the clear at the start, so each expectation includes the sounds of the
// moves before it.
TEST_F(ControllerTest, SoundsOfASlideABumpAndAPush) {
    open(stageParam(104));
    mHarness->audio().clear();
    drag(2);  // push from rest
    ASSERT_TRUE(settle());
    EXPECT_EQ(countSound(AudioManager::getFilePath(AudioManager::SE_COLLIDE)), 1);
    EXPECT_EQ(countSound(AudioManager::getFilePath(AudioManager::SE_ROCK_MOVE)), 1);
    drag(1);  // the bottom edge: a bump on the spot
    ASSERT_TRUE(settle());
    EXPECT_EQ(countSound(AudioManager::getFilePath(AudioManager::SE_COLLIDE)), 2);
    // Neither the push from rest nor the bump at the edge moved the piece, so the sliding sound
    // has not been played yet.
    EXPECT_EQ(countSound(AudioManager::getFilePath(AudioManager::SE_SLIP)), 0);
    drag(0);  // a slide up into the goal
    step(2);
    EXPECT_EQ(countSound(AudioManager::getFilePath(AudioManager::SE_SLIP)), 1);
}

TEST_F(ControllerTest, ASlowFrameCatchesUpInFixedStepsAndAShortOneMayWait) {
    open(areaParam(1, 1));
    drag(2);
    step();
    const float x0 = piece()->getPieceNode()->getPositionX();
    // One frame of 3/60 second holds three fixed steps, so the piece moves 3 x 12 = 36 units at
    // once.
    mHarness->stepDt(3.0f / 60.0f);
    EXPECT_FLOAT_EQ(piece()->getPieceNode()->getPositionX() - x0, 3 * Character::kSlipSpeed);
    const float x1 = piece()->getPieceNode()->getPositionX();
    // Half a step moves nothing but is kept. The second half completes 1/60 second, and the piece
    // then moves the full 12 units.
    mHarness->stepDt(0.5f / 60.0f);
    EXPECT_FLOAT_EQ(piece()->getPieceNode()->getPositionX(), x1);
    mHarness->stepDt(0.5f / 60.0f);
    EXPECT_FLOAT_EQ(piece()->getPieceNode()->getPositionX() - x1, Character::kSlipSpeed);
}

TEST_F(ControllerTest, TheBoardStaysCentredOnAWideScreen) {
    // Replaces the harness that SetUp made, before a scene is opened. The board area is 750 wide,
    // so on 1000 units it starts at (1000 - 750) / 2 = 125.
    mHarness = std::make_unique<eng::Harness>(eng::Size(1000, 1334));
    open(areaParam(1, 1));
    EXPECT_FLOAT_EQ(game()->getGameNode()->getPositionX(), 125.0f);
    // Flicks work the same there.
    ASSERT_TRUE(play({0, 2}));
    EXPECT_EQ(controller()->getResult(), GameController::RESULT_PERFECT);
}

TEST_F(ControllerTest, ReachingTheStepCountOffTheGoalFailsAtOnce) {
    open(stageParam(402));
    ASSERT_TRUE(play({2}));
    // One of the two allowed steps is used and the piece is off the goal, so the play goes on. The
    // next step reaches the limit.
    EXPECT_FALSE(controller()->isResultDecided());
    drag(3);
    ASSERT_TRUE(settle());
    EXPECT_EQ(controller()->getCount(), 2);
    EXPECT_EQ(controller()->getResult(), GameController::RESULT_FAIL);
    EXPECT_TRUE(controller()->isState(GameController::RESULT));
    EXPECT_TRUE(controller()->getEffectFail()->isPlaying());
    EXPECT_EQ(countSound(AudioManager::getFilePath(AudioManager::SE_GAME_FAIL)), 1);
    // Up is an open way from the starting cell, as the clear of this stage with up and right
    // shows. The piece staying put is therefore due to the decided result and not to a wall.
    drag(0);
    step(30);
    EXPECT_EQ(pieceCell(), cell(0, 0)) << "no move after the failure";

    // Both ways on appear when the animation has finished.
    EffectFail* fail = controller()->getEffectFail();
    ASSERT_TRUE(mHarness->stepUntil([&] { return fail->getBackButton()->isVisible(); }, 120));
    EXPECT_TRUE(fail->getTryAgainButton()->isVisible());
    EXPECT_TRUE(fail->getStamina()->isVisible());
}

TEST_F(ControllerTest, AWalledInPieceFailsAfterTheWait) {
    open(stageParam(401));
    // The result is set at once, but the failure animation is held back: the effect counts as
    // started and not yet as playing.
    step();  // the first step of play finds the piece stuck
    EXPECT_EQ(controller()->getResult(), GameController::RESULT_FAIL);
    EffectFail* fail = controller()->getEffectFail();
    EXPECT_TRUE(fail->isStarted());
    int waited = 0;
    // Counts the frames until the animation begins, to compare them with the constant exactly. The
    // limit of 200 ends the loop if it does not begin.
    while (!fail->isPlaying() && waited < 200) {
        step();
        ++waited;
    }
    EXPECT_EQ(waited, GameController::kStuckWaitFrames);
    EXPECT_EQ(countSound(AudioManager::getFilePath(AudioManager::SE_GAME_FAIL)), 1);
}

TEST_F(ControllerTest, TheGoalOnTheLastStepClearsAndAPlainClearOffersBothWaysOn) {
    open(stageParam(402));  // step count 2, perfect count 2
    // The second step reaches the goal and the step limit together. The goal has to count first,
    // otherwise this play would be a failure.
    ASSERT_TRUE(play({0, 2}));
    EXPECT_EQ(controller()->getCount(), 2);
    EXPECT_EQ(controller()->getResult(), GameController::RESULT_PERFECT);

    open(areaParam(1, 1));  // step count 5, perfect count 2
    mHarness->audio().clear();
    // Four steps stay below the limit of 5 but exceed the perfect count of 2, which makes this a
    // plain clear.
    ASSERT_TRUE(play({2, 3, 0, 2}));
    EXPECT_EQ(controller()->getCount(), 4);
    EXPECT_EQ(controller()->getResult(), GameController::RESULT_CLEAR);
    EffectClear* clear = controller()->getEffectClear();
    EXPECT_TRUE(clear->getSuccessFlash()->isVisible());
    EXPECT_FALSE(clear->getPerfectFlash()->isVisible());
    ASSERT_TRUE(mHarness->stepUntil([&] { return clear->getBackButton()->isVisible(); }, 120));
    EXPECT_TRUE(clear->getTryAgainButton()->isVisible());
    EXPECT_TRUE(clear->getStamina()->isVisible());
    // Left of the middle, which leaves room for the button to try again.
    EXPECT_FLOAT_EQ(clear->getBackButton()->getPositionX(), 250);
    EXPECT_EQ(countSound(AudioManager::getFilePath(AudioManager::SE_GAME_CLEAR)), 1);
}

TEST_F(ControllerTest, APerfectClearOffersOnlyTheWayBack) {
    open(areaParam(1, 1));
    ASSERT_TRUE(play({0, 2}));
    EffectClear* clear = controller()->getEffectClear();
    ASSERT_TRUE(mHarness->stepUntil([&] { return clear->getBackButton()->isVisible(); }, 120));
    // Ten more frames give the other button and the hearts time to appear, in case they came later
    // than the way back.
    step(10);
    EXPECT_FALSE(clear->getTryAgainButton()->isVisible());
    EXPECT_FALSE(clear->getStamina()->isVisible());
    // With no second button the way back sits in the middle of the 750 units.
    EXPECT_FLOAT_EQ(clear->getBackButton()->getPositionX(), 375);
}

TEST_F(ControllerTest, StagesThatCannotBePlayedAreNamedNotCrashed) {
    struct Case {
        int stageId;
        const char* part;
    } cases[] = {
        {403, "stage 403: width 9 is outside 4 to 8"},
        {404, "stage 404"},
    };
    for (const Case& c : cases) {
        try {
            // The error has to come from building the scene, before it runs. The line after it is
            // reached only when nothing was thrown and then records a failure.
            SceneGameMain::createScene(stageParam(c.stageId));
            ADD_FAILURE() << "stage " << c.stageId << " was built";
        } catch (const StageError& e) {
            // Looks for a part of the message, so its wording may grow as long as the stage stays
            // named.
            EXPECT_NE(std::string(e.what()).find(c.part), std::string::npos) << e.what();
            EXPECT_EQ(e.stageId(), c.stageId);
        }
    }
    // An unknown message key is named too.
    SceneGameMain::Param param = stageParam(101);
    // The message key is the one thing changed from an ordinary play of the stage, so the error
    // has to name the key.
    param.areaNameKey = "no_such_area_text";
    try {
        SceneGameMain::createScene(param);
        ADD_FAILURE() << "a play with an unknown message key was built";
    } catch (const StageError& e) {
        EXPECT_NE(std::string(e.what()).find("no_such_area_text"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace playtest
