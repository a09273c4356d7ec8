// What each square kind answers, the crack's breaking, the jump pad's frame-counted bounce and the
// rock's fade.
#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "audio/AudioManager.h"
#include "engine/base/Ref.h"
#include "puzzle/GameData.h"
#include "puzzle/Jump.h"
#include "puzzle/Square.h"
#include "puzzle/SquareFactory.h"

namespace puzzletest {
namespace {

using Strings = std::vector<std::string>;

// Makes single squares through SquareFactory, without a board, and drives them by hand with
// changeState, slipped, breakSquare and update. After the steps it compares the rule answers, the
// visible pictures and the recorded sounds with what is expected. Time is counted in update calls,
// not seconds, so the results do not depend on the speed of the machine. The squares need the
// sprite frames loaded by the fixture's SetUp, and their behaviour also depends on the static flag
// GameData::isSimulate.
class SquareTest : public PuzzleTest {};

TEST_F(SquareTest, EveryKindAnswersItsRules) {
    const struct {
        int type;
        bool canSlipTo, isStop, isSlipingSquare, isEnableBarricadeOn;
        Strings pictures;
    } cases[] = {
        {StageSquare::GOAL, true, true, false, true, {"field_object_goal_01.png"}},
        {StageSquare::GROUND, true, true, false, true, {"field_object_nori_01.png"}},
        {StageSquare::ROCK, false, false, false, false, {"field_object_wasabi_01.png"}},
        {StageSquare::CRACK, true, false, true, true, {"field_object_soysauce_small_01.png"}},
        {StageSquare::JUMP, true, false, true, true, {"field_object_pudding_01.png"}},
        {StageSquare::NORMAL, true, false, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("square type " + std::to_string(c.type));
        eng::RefPtr<Square> square(SquareFactory::make(StageSquare::eSQUARE_TYPE(c.type)));
        // Fatal, because the lines below dereference the square.
        ASSERT_TRUE(square);
        EXPECT_EQ(square->canSlipTo(), c.canSlipTo);
        EXPECT_EQ(square->isStop(), c.isStop);
        EXPECT_EQ(square->isSlipingSquare(), c.isSlipingSquare);
        EXPECT_EQ(square->isEnableBarricadeOn(), c.isEnableBarricadeOn);
        EXPECT_FALSE(square->isEffect());
        EXPECT_FALSE(square->isBreaking());
        // Tries each value from 0 up to NORMAL, so a square must say yes to its own type and no to
        // the others. A type numbered above NORMAL would not be tried here.
        for (int t = 0; t <= StageSquare::NORMAL; ++t) {
            EXPECT_EQ(square->isType(StageSquare::eSQUARE_TYPE(t)), t == c.type) << t;
        }
        // An empty list means that nothing is drawn, as for NORMAL.
        EXPECT_EQ(visibleFrames(square.get()), c.pictures);
    }
}

// After slipped, the four rule answers equal those of the ROCK row in the table above, yet isType
// still reports CRACK. Code that wants to know whether a cell can be entered must therefore ask
// canSlipTo and not the type.
TEST_F(SquareTest, CrackBreaksOnceLeftAndThenActsLikeARock) {
    eng::RefPtr<Square> crack(SquareFactory::make(StageSquare::CRACK));
    crack->slipped();
    EXPECT_FALSE(crack->canSlipTo());
    EXPECT_FALSE(crack->isSlipingSquare());
    EXPECT_FALSE(crack->isEnableBarricadeOn());
    EXPECT_FALSE(crack->isStop());
    EXPECT_TRUE(crack->isType(StageSquare::CRACK));
    EXPECT_EQ(visibleFrames(crack.get()), Strings{"field_object_soysauce_large_01.png"});
    EXPECT_EQ(sounds(), Strings{AudioManager::getFilePath(AudioManager::SE_ICE_BREAK)});
}

// Takes the pad through STANDBY, JUMPING and END to IDLE. The same changeState call means entering
// the first time and taking off the second time, so the order and number of calls matter; from the
// take-off on, update alone moves the pad forward.
TEST_F(SquareTest, JumpPadBouncesFiveUpdatesPerFrameThenRests) {
    eng::RefPtr<Square> pad(SquareFactory::make(StageSquare::JUMP));
    auto* jump = static_cast<Jump*>(pad.get());
    pad->changeState();  // the piece entered
    EXPECT_EQ(jump->getState(), Jump::STANDBY);
    EXPECT_TRUE(pad->isEffect());
    pad->update();  // standby waits for the take-off
    EXPECT_EQ(jump->getState(), Jump::STANDBY);
    pad->changeState();  // the piece takes off
    EXPECT_EQ(sounds(), Strings{AudioManager::getFilePath(AudioManager::SE_JUMP)});

    // Updates since the take-off -> the picture shown.
    const struct {
        // While jumping, the picture number is updates / 5 + 1 in whole numbers: 34 gives 7 and 35
        // gives 8. At 40 the eight pictures are used up, so the state becomes END with the last
        // one still showing, and one more update brings back the resting picture.
        int updates;
        const char* picture;
        Jump::eSTATE state;
    } frames[] = {
        {0, "field_object_pudding_jump_01.png", Jump::JUMPING},
        {4, "field_object_pudding_jump_01.png", Jump::JUMPING},
        {5, "field_object_pudding_jump_02.png", Jump::JUMPING},
        {9, "field_object_pudding_jump_02.png", Jump::JUMPING},
        {10, "field_object_pudding_jump_03.png", Jump::JUMPING},
        {34, "field_object_pudding_jump_07.png", Jump::JUMPING},
        {35, "field_object_pudding_jump_08.png", Jump::JUMPING},
        {39, "field_object_pudding_jump_08.png", Jump::JUMPING},
        {40, "field_object_pudding_jump_08.png", Jump::END},
        {41, "field_object_pudding_01.png", Jump::IDLE},
    };
    int done = 0;
    for (const auto& f : frames) {
        // The count carries over from row to row, so the rows must be in ascending order: the row
        // for 9 runs only four updates after the row for 5.
        for (; done < f.updates; ++done) pad->update();
        EXPECT_EQ(visibleFrames(pad.get()), Strings{f.picture}) << "after " << f.updates << " updates";
        EXPECT_EQ(jump->getState(), f.state) << "after " << f.updates << " updates";
    }
    EXPECT_FALSE(pad->isEffect());
    pad->changeState();  // and it can be used again
    EXPECT_EQ(jump->getState(), Jump::STANDBY);
}

TEST_F(SquareTest, RockFadesOverSixtyUpdatesWhenBroken) {
    eng::RefPtr<Square> rock(SquareFactory::make(StageSquare::ROCK));
    // Borrowed from the rock, which must outlive this pointer; the picture is still read after it
    // has been hidden.
    auto* picture = rock->getChildren().at(0);
    rock->update();
    EXPECT_EQ(picture->getOpacity(), 255);  // not breaking: nothing happens
    rock->breakSquare();
    EXPECT_TRUE(rock->isBreaking());
    rock->update();
    EXPECT_EQ(picture->getOpacity(), 255);  // 255 - 0 * 255 / 60
    rock->update();
    EXPECT_EQ(picture->getOpacity(), 251);  // 255 - 255 / 60
    // Two updates have run since breakSquare and this adds 59, making 61. The fade counts from 0,
    // so the last update uses step 60: 255 - 60 * 255 / 60 = 0.
    for (int i = 2; i <= 60; ++i) rock->update();
    EXPECT_EQ(picture->getOpacity(), 0);
    EXPECT_FALSE(rock->isBreaking());
    EXPECT_FALSE(picture->isVisible());
    EXPECT_FALSE(rock->canSlipTo());  // still a rock for the rules
}

// With the flag set, the second changeState leads to END at once, with the resting picture and
// without the 40 updates of a bounce. The crack must still break, because the rules have to give
// the same board in a replay. A single update then returns the pad to IDLE, as after a normal
// bounce.
TEST_F(SquareTest, ReplayIsSilentAndSkipsTheBounce) {
    GameData::isSimulate = true;
    eng::RefPtr<Square> pad(SquareFactory::make(StageSquare::JUMP));
    eng::RefPtr<Square> crack(SquareFactory::make(StageSquare::CRACK));
    pad->changeState();
    pad->changeState();
    crack->slipped();
    GameData::isSimulate = false;
    EXPECT_EQ(static_cast<Jump*>(pad.get())->getState(), Jump::END);
    EXPECT_EQ(visibleFrames(pad.get()), Strings{"field_object_pudding_01.png"});
    EXPECT_FALSE(crack->canSlipTo());
    EXPECT_TRUE(sounds().empty());
    pad->update();
    EXPECT_EQ(static_cast<Jump*>(pad.get())->getState(), Jump::IDLE);
}

}  // namespace
}  // namespace puzzletest
