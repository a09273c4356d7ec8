// Stage squares on the map: stars, hidden stages, the play dialog and the heart it costs.
#include <gtest/gtest.h>

#include "area/AreaFixture.h"
#include "area/AreaMediator.h"
#include "area/AreaParam.h"
#include "area/AreaStageNode.h"
#include "area/StageCoordinator.h"
#include "bridge/AdvertiseManager.h"
#include "data/UserDefaultManager.h"
#include "display/NodeUtil.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "puzzle/SceneGameMain.h"
#include "support/ScreenCheck.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmDialog.h"
#include "ui/TouchSprite.h"

namespace areatest {
namespace {

// Drives the stage squares of a live map through taps and steps, then reads back dialogs, hearts
// and the running scene. The set-up opens area 1, so a test starts with its map already running
// and changes the hearts afterwards where it needs to. A tap on a playable square leads to the
// play dialog, whose first button goes on to the puzzle or, without hearts, to the stamina dialog.
// From there the advertisement callbacks that a test calls by hand decide whether the thanks
// dialog, the video error dialog or neither follows.
class StageCoordinatorTest : public AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        // The area id is stored before the map is opened, because the map takes the area it shows
        // from this setting.
        UserDefaultManager::getInstance()->setInt(UserDefaultManager::CURRENT_AREA_ID, 1);
        openArea();
    }
    // Stage numbers start at 1 and the vector at 0, so stage 5 is element 4. The range is not
    // checked: 0 would wrap to a huge index.
    area::AreaStageNode* square(int stageNo) const { return stages()->getStageNodes()[size_t(stageNo - 1)]; }
    // The lookup gives null while another scene, such as the map, is running, so this tells
    // whether the stage has really started.
    bool runsPuzzle() const {
        return SceneGameMain::find(eng::Director::getInstance()->getRunningScene()) != nullptr;
    }
};

TEST_F(StageCoordinatorTest, SquaresShowTheirStarsAndStagesBehindLocksShowNothing) {
    // The loop below indexes nodes and labels without a check, so a wrong count has to end the
    // test here.
    ASSERT_EQ(stages()->getStageNodes().size(), 9u);
    // Indexed by stage number minus one: stage 1 expects the 03 frame, stage 2 the 02 frame and
    // stage 3 the 01 frame.
    const char* frames[] = {"area_square_03.png", "area_square_02.png", "area_square_01.png"};
    for (int n = 1; n <= 9; ++n) {
        area::AreaStageNode* node = square(n);
        const bool playable = n <= 3;
        EXPECT_EQ(node->getTouchSprite()->isVisible(), playable) << "stage " << n;
        EXPECT_EQ(stages()->getStageLabels()[size_t(n - 1)]->isVisible(), playable) << "stage " << n;
        // A hidden square still has a picture set, the same 01 frame as stage 3, so the frame name
        // alone does not tell a hidden square from a playable one.
        EXPECT_EQ(node->getTouchSprite()->getSprite()->getFrameName(),
                  playable ? frames[n - 1] : "area_square_01.png");
        // The square is brought to the middle and a step is run before its screen position is
        // taken, so the hit test is asked about a point on the display.
        mediator()->scrollToCenter(node->getPosition());
        mHarness->step();
        EXPECT_EQ(mediator()->isStagePosition(screenOf(node)), playable) << "stage " << n;
    }
    EXPECT_EQ(eng::Harness::textOf(stages()->getStageLabels()[1]), "2");
}

TEST_F(StageCoordinatorTest, TheFocusStageOpensTheDialogAtOnceAndAHiddenSquareTakesNoTap) {
    // No steps are run between the tap and the check: stage 1 has the focus, so no jump delays the
    // dialog as it does for stage 2.
    tapOnField(square(1));
    EXPECT_TRUE(stages()->getPlayDialog()->isVisible());
    EXPECT_EQ(stages()->getPlayDialog()->getMsg(), "Play stage 1?");
    buttonsOf(stages()->getPlayDialog())[1]->click();  // no
    mHarness->step(60);
    EXPECT_FALSE(stages()->getPlayDialog()->isVisible());

    tapOnField(square(5));
    // The selection is still the 1 left by the first tap, which shows that the tap on stage 5 was
    // ignored and did not merely fail to open a dialog.
    EXPECT_EQ(stages()->getSelectedStageNo(), 1);
    EXPECT_FALSE(stages()->getPlayDialog()->isVisible());
}

TEST_F(StageCoordinatorTest, WithoutHeartsTheStaminaDialogOpensOverThePlayDialogAndNoClosesBoth) {
    setHearts(0);
    tapOnField(square(1));
    tapButton(buttonsOf(stages()->getPlayDialog())[0]);
    EXPECT_FALSE(runsPuzzle());
    // The stamina dialog is stacked on the play dialog instead of replacing it, which is why a
    // "no" has two dialogs to close.
    EXPECT_TRUE(stages()->getPlayDialog()->isVisible());
    ASSERT_TRUE(stages()->getStaminaDialog()->isVisible());
    tapButton(buttonsOf(stages()->getStaminaDialog())[1]);
    mHarness->step(60);
    EXPECT_FALSE(stages()->getStaminaDialog()->isVisible());
    EXPECT_FALSE(stages()->getPlayDialog()->isVisible());
    EXPECT_EQ(hearts(), 0);
}

TEST_F(StageCoordinatorTest, AWatchedVideoRefillsTheHeartsAndItsThanksStartsTheStageWithFour) {
    setHearts(0);
    tapOnField(square(2));
    // 90 steps at 60 a second are 1.5 s, enough for the jump of about 82 steps; the play dialog's
    // buttons can be tapped only after it.
    mHarness->step(90);  // the player's character jumps there first (1.36 s)
    tapButton(buttonsOf(stages()->getPlayDialog())[0]);
    tapButton(buttonsOf(stages()->getStaminaDialog())[0]);
    auto* ads = AdvertiseManager::getInstance();
    // The reward is reported before the close. A close without a reward gives no hearts, as the
    // last test of this fixture shows.
    ads->jniCallbackRewardedStamina();
    ads->jniCallbackCloseStamina();
    mHarness->step(30);
    EXPECT_EQ(hearts(), 5);
    ASSERT_TRUE(stages()->getThanksDialog()->isVisible());
    // The hearts are back at 5, but the stage waits until the thanks dialog is answered.
    EXPECT_FALSE(runsPuzzle());
    tapButton(buttonsOf(stages()->getThanksDialog())[0]);
    // Starting the stage costs one heart: 5 - 1 = 4.
    EXPECT_EQ(hearts(), 4);
    ASSERT_TRUE(runsPuzzle());
    // The stage chosen before the video has to survive the stamina and thanks dialogs.
    EXPECT_EQ(SceneGameMain::find(eng::Director::getInstance()->getRunningScene())->getParam().stage_no, 2);
}

TEST_F(StageCoordinatorTest, TheSquareUnderThePlayersSushiShowsItsNumberAndStars) {
    // What is drawn on top at the number's centre and at the two stars (22 left and right of the
    // square's centre, 11 above it) of the square the sushi stands on.
    auto checkSquare = [this](int stageNo) {
        SCOPED_TRACE("stage square " + std::to_string(stageNo));
        // A step is run first so that the draw list shows the map as it is now, after whatever the
        // caller did.
        mHarness->step();
        const eng::DrawList& list = mHarness->drawList();
        const eng::Label* label = stages()->getStageLabels()[size_t(stageNo - 1)];
        const eng::Vec2 number = label->convertToWorldSpaceAR(eng::Vec2(0, 0));
        const eng::DrawCommand* top = qptest::topmostAt(list, number);
        // A null result means that nothing is drawn at that point, which fails just like a foreign
        // node on top.
        EXPECT_TRUE(top && top->node == label) << "the number is drawn under something";
        const area::AreaStageNode* node = square(stageNo);
        for (float dx : {-22.0f, 22.0f}) {
            const eng::Vec2 star = node->convertToWorldSpaceAR(eng::Vec2(dx, 11));
            const eng::DrawCommand* over = qptest::topmostAt(list, star);
            // The number must be the label itself, while a star may be drawn by a node under the
            // square, hence the looser test.
            EXPECT_TRUE(over && qptest::isUnder(over->node, node)) << "the star at " << dx << " is covered";
        }
    };
    // Stage 1 is checked before any tap, as the sushi stands there when the map opens.
    checkSquare(1);
    tapOnField(square(2));
    // 120 steps are 2 s: the jump of 1.36 s and then some time for the dialog to appear.
    mHarness->step(120);  // the jump, then the play dialog: close it
    tapButton(buttonsOf(stages()->getPlayDialog())[1]);
    mHarness->step(60);
    checkSquare(2);
}

TEST_F(StageCoordinatorTest, OnlyTheTopOfStackedDialogsShowsItsButtons) {
    setHearts(0);
    tapOnField(square(1));
    tapButton(buttonsOf(stages()->getPlayDialog())[0]);
    tapButton(buttonsOf(stages()->getStaminaDialog())[0]);
    auto* ads = AdvertiseManager::getInstance();
    ads->jniCallbackRewardedStamina();
    ads->jniCallbackCloseStamina();
    mHarness->step(60);
    ASSERT_TRUE(stages()->getThanksDialog()->isVisible());
    const eng::Rect visible = qptest::visibleArea();
    // The helper returns the offending buttons, so comparing with an empty list makes a failure
    // print which ones are covered.
    EXPECT_EQ(qptest::buttonsNotOnTop(mHarness->drawList(), stages()->getThanksDialog(), visible),
              std::vector<std::string>{});
    // The dialog counts as visible while its buttons do not, so the buttons are tested on the
    // display and the dialog by its own flag.
    for (TouchSprite* below : buttonsOf(stages()->getPlayDialog()))
        EXPECT_FALSE(NodeUtil::isVisibleOnDisplay(below))
            << "the play dialog's buttons show under the thanks";
    EXPECT_TRUE(stages()->getPlayDialog()->isVisible()) << "it is still open underneath";
}

TEST_F(StageCoordinatorTest, ClosingTheTopDialogBringsTheOneBelowBackWhole) {
    setHearts(0);
    tapOnField(square(1));
    tapButton(buttonsOf(stages()->getPlayDialog())[0]);
    tapButton(buttonsOf(stages()->getStaminaDialog())[0]);
    // This callback reports that there was no video to show, and leads to the error dialog instead
    // of the thanks.
    AdvertiseManager::getInstance()->jniCallbackNoLoadStamina();
    mHarness->step(60);
    ASSERT_TRUE(stages()->getVideoErrorDialog()->isVisible());
    for (TouchSprite* below : buttonsOf(stages()->getStaminaDialog()))
        EXPECT_FALSE(NodeUtil::isVisibleOnDisplay(below));
    tapButton(buttonsOf(stages()->getVideoErrorDialog())[0]);
    mHarness->step(60);
    const eng::Rect visible = qptest::visibleArea();
    EXPECT_EQ(qptest::buttonsNotOnTop(mHarness->drawList(), stages()->getStaminaDialog(), visible),
              std::vector<std::string>{});
    // Without this count the loop below would pass on an empty list of buttons.
    EXPECT_EQ(buttonsOf(stages()->getStaminaDialog()).size(), 2u);
    for (TouchSprite* button : buttonsOf(stages()->getStaminaDialog()))
        EXPECT_TRUE(NodeUtil::isVisibleOnDisplay(button));
}

TEST_F(StageCoordinatorTest, AVideoClosedEarlyOnlyRemovesTheStaminaDialogAndAMissingOneSaysSo) {
    setHearts(0);
    tapOnField(square(1));
    tapButton(buttonsOf(stages()->getPlayDialog())[0]);
    tapButton(buttonsOf(stages()->getStaminaDialog())[0]);
    // The close comes without a reward before it: the stamina dialog goes, the play dialog stays
    // and the hearts remain at 0.
    AdvertiseManager::getInstance()->jniCallbackCloseStamina();
    mHarness->step(30);
    EXPECT_FALSE(stages()->getStaminaDialog()->isVisible());
    EXPECT_TRUE(stages()->getPlayDialog()->isVisible());
    EXPECT_EQ(hearts(), 0);

    // The second round starts from the play dialog that is still open, so the square is not tapped
    // again.
    tapButton(buttonsOf(stages()->getPlayDialog())[0]);
    tapButton(buttonsOf(stages()->getStaminaDialog())[0]);
    AdvertiseManager::getInstance()->jniCallbackNoLoadStamina();
    mHarness->step(30);
    ASSERT_TRUE(stages()->getVideoErrorDialog()->isVisible());
    tapButton(buttonsOf(stages()->getVideoErrorDialog())[0]);
    mHarness->step(60);
    EXPECT_FALSE(stages()->getVideoErrorDialog()->isVisible());
    // Closing the error uncovers the stamina dialog again, so the player can retry or decline.
    EXPECT_TRUE(stages()->getStaminaDialog()->isVisible());
    EXPECT_TRUE(stages()->getPlayDialog()->isVisible());
}

}  // namespace
}  // namespace areatest
