// The puzzle screen on the shipped content with the built pictures: in play, in the pause menu (under
// every area's name), in the guide to the kinds, in the dialogs of the hint's video and of a retry
// without hearts, on every hint page, at a perfect clear and at a failure, every label lies on screen and
// inside the picture it is written on; every picture of every page of the guide lies inside the page.
#include <string>
#include <vector>

#include "ShippedPlayFixture.h"
#include "bridge/AdvertiseManager.h"
#include "content/Progress.h"
#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "engine/scene/Sprite.h"
#include "puzzle/EffectClear.h"
#include "puzzle/GameController.h"
#include "puzzle/Hint.h"
#include "puzzle/HintDialog.h"
#include "puzzle/MenuDialog.h"
#include "puzzle/TutorialSquare.h"
#include "puzzle/UiButtons.h"
#include "puzzle/UiMenu.h"
#include "support/ScreenCheck.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmDialog.h"
#include "ui/KeyTouch.h"
#include "ui/PageDialog.h"
#include "ui/TouchSprite.h"

namespace playtest {
namespace {

class ScreenLabelsTest : public ShippedPlayTest {
protected:
    void expectLabelsInside(const std::string& screen) {
        const std::vector<std::string> lines = qptest::labelsOffTheirPicture(
            mHarness->drawList(), mHarness->runningScene(), qptest::visibleArea());
        EXPECT_TRUE(lines.empty()) << screen << ":" << qptest::listed(lines);
    }
    // Every picture of the guide's current page lies inside the page: within its frame and clear of the
    // clip that holds the pages.
    void expectPicturesInside(PageDialog* guide, const std::string& screen) {
        const std::vector<eng::Rect> frame = qptest::drawnBounds(mHarness->drawList(), guide->getFrame());
        ASSERT_EQ(frame.size(), 1u) << screen;
        const std::vector<std::string> lines = qptest::picturesOutside(
            mHarness->drawList(), guide->getPageNode(guide->getPageIndex()), frame.front());
        EXPECT_TRUE(lines.empty()) << screen << ":" << qptest::listed(lines);
    }
    int firstStage() { return shippedStages().front(); }
};

TEST_F(ScreenLabelsTest, ThePlayAndThePauseMenuUnderEveryAreasName) {
    for (const Area& area : AreaData::selectAreaListExcludeTutorial()) {
        open(areaParam(area.area_id, 1));
        step();
        expectLabelsInside("the play in area " + std::to_string(area.area_id));
        tap(controller()->getUiButtons()->getMenuButton(), 60);
        expectLabelsInside("the pause menu in area " + std::to_string(area.area_id));
    }
}

TEST_F(ScreenLabelsTest, EveryPageOfTheGuideToTheKinds) {
    openShipped(firstStage());
    tap(controller()->getUiButtons()->getMenuButton(), 60);
    tap(findButton(controller()->getUiMenu()->getMenuDialog(), MenuDialog::kCommentaryButton), 60);
    PageDialog* guide = TutorialSquare::getInstance()->getDialog();
    ASSERT_TRUE(guide && guide->isVisible());
    for (int page = 1;; ++page) {
        const std::string screen = "the guide's list, page " + std::to_string(page);
        expectLabelsInside(screen);
        expectPicturesInside(guide, screen);
        // Each kind's detail, opened from the list and back.
        for (size_t kind = 0;; ++kind) {
            std::vector<TouchSprite*> details;
            for (TouchSprite* button : KeyTouch::buttonsIn(guide->getPageNode(guide->getPageIndex())))
                if (button->getSprite()->getFrameName().ends_with(TutorialSquare::kDetailButton) &&
                    mHarness->isOnScreen(button))
                    details.push_back(button);
            if (kind >= details.size()) break;
            tap(details[kind], 60);
            expectLabelsInside(screen + ", kind " + std::to_string(kind + 1));
            expectPicturesInside(guide, screen + ", kind " + std::to_string(kind + 1));
            tap(findButton(guide, TutorialSquare::kBackButton), 60);
        }
        if (!guide->getNextBtn()->isVisible()) break;
        tap(guide->getNextBtn(), 60);
        ASSERT_LT(page, 10);
    }
}

TEST_F(ScreenLabelsTest, EveryHintPageThePerfectClearAndTheFailure) {
    const int stageId = firstStage();
    openShipped(stageId);
    tap(controller()->getUiButtons()->getHintButton(), 60);
    HintDialog* pages = controller()->getHint()->getHintDialog();
    ASSERT_TRUE(pages && pages->isVisible());
    for (int page = 1; page <= pages->getPageCount(); ++page) {
        expectLabelsInside("hint page " + std::to_string(page));
        if (page < pages->getPageCount()) tap(pages->getNextButton(), 60);
    }
    tap(findButton(pages, HintDialog::kCloseButton), 60);

    ASSERT_TRUE(play(storedSolution(stageId)));
    ASSERT_EQ(controller()->getResult(), GameController::RESULT_PERFECT);
    step(120);
    expectLabelsInside("the perfect clear");

    openShipped(stageId);
    // Back and forth along one line until the moves run out.
    for (int flick = 0; flick < 100 && settle() && !controller()->isResultDecided(); ++flick) drag(flick % 2);
    ASSERT_EQ(controller()->getResult(), GameController::RESULT_FAIL);
    step(120);
    expectLabelsInside("the failure");
}

TEST_F(ScreenLabelsTest, TheDialogsOfTheHintsVideoAndOfARetryWithoutHearts) {
    open(areaParam(1, 1));  // the hint not yet opened
    auto* ads = AdvertiseManager::getInstance();
    Hint* hint = controller()->getHint();
    tap(controller()->getUiButtons()->getHintButton(), 60);
    ASSERT_TRUE(mHarness->isOnScreen(hint->getConfirmDialog()));
    expectLabelsInside("the hint's video offer");
    tap(KeyTouch::buttonsIn(hint->getConfirmDialog()).front(), 30);
    ads->jniCallbackNoLoadHint();
    step(60);
    ASSERT_TRUE(mHarness->isOnScreen(hint->getErrorDialog()));
    expectLabelsInside("no video for the hint");
    tap(KeyTouch::buttonsIn(hint->getErrorDialog()).front(), 60);

    tap(controller()->getUiButtons()->getHintButton(), 60);
    tap(KeyTouch::buttonsIn(hint->getConfirmDialog()).front(), 30);
    ads->jniCallbackRewardedHint();
    ads->jniCallbackCloseHint();
    step(60);
    ASSERT_TRUE(mHarness->isOnScreen(hint->getThankDialog()));
    expectLabelsInside("the thanks for the hint's video");
    tap(KeyTouch::buttonsIn(hint->getThankDialog()).front(), 60);
    tap(findButton(hint->getHintDialog(), HintDialog::kCloseButton), 60);

    setHearts(0);
    tap(controller()->getUiButtons()->getMenuButton(), 60);
    tap(findButton(controller()->getUiMenu()->getMenuDialog(), MenuDialog::kTryAgainButton), 60);
    ASSERT_TRUE(mHarness->isOnScreen(controller()->getStaminaDialog()));
    expectLabelsInside("a retry without hearts");
    tap(KeyTouch::buttonsIn(controller()->getStaminaDialog()).front(), 30);
    ads->jniCallbackRewardedStamina();
    ads->jniCallbackCloseStamina();
    step(60);
    ASSERT_TRUE(mHarness->isOnScreen(controller()->getStaminaThankDialog()));
    expectLabelsInside("the thanks for the hearts' video");
}

TEST_F(ScreenLabelsTest, TheMessageOfAClearThatOpensTheNextArea) {
    // Stages cleared perfectly through the clear's own record, and their locks opened as the map opens
    // them, until the next perfect clear of stage 1 brings the area to the stars that open the next one.
    const int threshold = std::stoi(AreaData::selectAreaOpen(2).open_param.substr(2));
    for (int stageNo = 2; AreaUserData::selectAreaUser(1).star_count + 2 < threshold; ++stageNo) {
        if (AreaUserData::selectAreaStageUser(1, stageNo).area_id == -1) {
            ASSERT_TRUE(contenttest::openNextLock(1)) << "no lock opens stage " << stageNo;
        }
        contenttest::clearStage(1, stageNo);
    }
    open(areaParam(1, 1));
    ASSERT_TRUE(play(storedSolution(controller()->getData().stage.stage_id)));
    AlertDialog* message = controller()->getEffectClear()->getMsgDialog();
    ASSERT_TRUE(mHarness->stepUntil([&] { return mHarness->isOnScreen(message); }, 600));
    step(30);
    expectLabelsInside("the message of the clear that opens area 2");
}

}  // namespace
}  // namespace playtest
