// The title, the area map and everything it opens on the shipped content: every label lies on screen and
// inside the picture it is written on (its frame, plate or button).
#include "ScreenFixture.h"
#include "app/SceneTitle.h"
#include "area/AreaMediator.h"
#include "area/AreaOptionDialog.h"
#include "area/AreaSelectNode.h"
#include "area/AreaStageNode.h"
#include "area/AreaUi.h"
#include "area/LockCoordinator.h"
#include "area/LockNode.h"
#include "area/SceneArea.h"
#include "area/StageCoordinator.h"
#include "bridge/AdvertiseManager.h"
#include "content/Progress.h"
#include "data/CharaData.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "display/NodeUtil.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmDialog.h"
#include "ui/KeyTouch.h"
#include "ui/PageDialog.h"
#include "ui/TouchSprite.h"

namespace screentest {
namespace {

using MapLabels = ScreenTest;

TEST_F(MapLabels, TheTitleWritesItsLabelsOnScreen) {
    run(SceneTitle::createScene());
    expectLabelsInside("the title");
}

TEST_F(MapLabels, TheMapItsOptionsAndItsSelectorWriteEveryLabelInsideItsPicture) {
    SceneArea* map = openMap(1);
    area::AreaUi* ui = map->getMediator()->getUi();
    expectLabelsInside("the map at rest");

    // The expected state of each step depends on the one before: the options are closed again
    // before the selector is opened, so the selector's check does not include their labels.
    tap(ui->getOtherButton());
    expectLabelsInside("the options");
    tap(ui->getOptionDialog()->getCloseButton());

    tap(ui->getAreaButton());
    expectLabelsInside("the selector");
    area::AreaSelectNode* select = ui->getSelectNode();
    tap(select->getAreaButtons().back());  // an area not opened yet
    // Without this assertion the label check below would also pass on a selector whose dialog
    // never opened.
    ASSERT_TRUE(NodeUtil::isVisibleOnDisplay(select->getNotOpenDialog()));
    expectLabelsInside("the selector's closed area");
}

TEST_F(MapLabels, TheStageDialogsWriteEveryLabelInsideTheirFrames) {
    SceneArea* map = openMap(1);
    area::StageCoordinator* stages = map->getMediator()->getStage();
    tap(stages->getStageNodes().front()->getTouchSprite());
    ASSERT_TRUE(NodeUtil::isVisibleOnDisplay(stages->getPlayDialog()));
    expectLabelsInside("the play dialog");

    // The hearts are spent while the play dialog is already open, so its first button leads to the
    // stamina dialog instead of into the stage. The loop ends only because use() lowers
    // heartCount.
    auto* hearts = StaminaManager::getInstance();
    while (hearts->getInfo().heartCount > 0) hearts->use();
    tap(KeyTouch::buttonsIn(stages->getPlayDialog()).front());
    ASSERT_TRUE(NodeUtil::isVisibleOnDisplay(stages->getStaminaDialog()));
    expectLabelsInside("the stamina dialog");

    tap(KeyTouch::buttonsIn(stages->getStaminaDialog()).front());
    // The test reports the video's outcome itself: first the reward, then the closing. The thanks
    // dialog is expected after both, once the frames below have passed.
    AdvertiseManager::getInstance()->jniCallbackRewardedStamina();
    AdvertiseManager::getInstance()->jniCallbackCloseStamina();
    mHarness->step(60);
    ASSERT_TRUE(NodeUtil::isVisibleOnDisplay(stages->getThanksDialog()));
    expectLabelsInside("the thanks over the stamina and play dialogs");
}

// Builds the scene by hand instead of through openMap(), which would set IS_AREA_FIRST_ENTER_DONE
// and so keep the explanation from opening.
TEST_F(MapLabels, EveryPageOfTheFirstVisitsExplanation) {
    UserDefaultManager::getInstance()->setInt(UserDefaultManager::CURRENT_AREA_ID, 1);
    run(SceneArea::createScene(), 120);
    // The cast gives null both when no dialog is open and when the top one is of another type, so
    // the assertion covers both cases.
    auto* pages = dynamic_cast<PageDialog*>(KeyTouch::findTopDialog(runningScene()));
    ASSERT_NE(pages, nullptr) << "a first visit opens the explanation";
    // Each page is checked before its next button is looked at, so the last page is checked too.
    // With three pages the loop checks 1, 2 and 3 and taps twice.
    for (int page = 1;; ++page) {
        expectLabelsInside("the explanation's page " + std::to_string(page));
        if (!pages->getNextBtn()->isVisible()) break;
        tap(pages->getNextBtn(), 60);
        // Keeps a next button that never hides from looping forever: ten pages still pass, while a
        // tap onwards from the tenth fails.
        ASSERT_LT(page, 10);
    }
}

TEST_F(MapLabels, TheLocksDialogAndEveryResidentsTalkNotice) {
    SceneArea* map = openMap(1);
    area::LockNode* lock = map->getMediator()->getLock()->getLockNodes().front();
    // The lock may stand outside the visible part of the field, so the map is centred on it and a
    // frame is stepped before the tap.
    map->getMediator()->scrollToCenter(lock->getPosition());
    mHarness->step();
    tap(KeyTouch::buttonsIn(lock).front());
    ASSERT_NE(KeyTouch::findTopDialog(runningScene()), nullptr) << "the lock says how many stars it wants";
    expectLabelsInside("the lock's dialog");
    KeyTouch::dismissTopDialog(runningScene());
    mHarness->step(60);

    // The notice of a talk waiting on the map names its character.
    for (const Chara& chara : CharaData::selectCharaVlist()) {
        // The notice is asked for directly, so no character's talk has to be unlocked first. Each
        // one is dismissed and given 40 frames to go before the next, which keeps two notices from
        // sharing a check.
        map->getMediator()->getUi()->showDialogFirstOnTalkOpen(chara.chara_id);
        mHarness->step(40);
        expectLabelsInside("the talk notice of character " + std::to_string(chara.chara_id));
        KeyTouch::dismissTopDialog(runningScene());
        mHarness->step(40);
    }
}

// All progress is stored before the first map opens, so each map is built from the finished state,
// including residents drawn in other areas.
TEST_F(MapLabels, EveryAreasMapWithEveryStageClearedAndEveryResidentMetAndTheSelector) {
    contenttest::playEverythingOpen();
    for (const Area& area : AreaData::selectAreaListExcludeTutorial())
        for (int charaId : contenttest::capsuleCandidates(area.area_id))
            contenttest::drawCapsule(area.area_id, charaId);
    for (const Area& area : AreaData::selectAreaListExcludeTutorial()) {
        // Each pass runs a new scene, so the map and the squares taken from it below are used only
        // within that pass.
        SceneArea* map = openMap(area.area_id);
        const std::string name = "the map of area " + std::to_string(area.area_id);
        // The field a screen at a time, as the player drags it: centred on each stage square.
        const std::vector<area::AreaStageNode*>& squares = map->getMediator()->getStage()->getStageNodes();
        // The step after each scroll redraws the field at its new position; without it the check
        // would read the previous square's frame. Names count from 1, so index 0 is reported as
        // stage 1.
        for (size_t i = 0; i < squares.size(); ++i) {
            map->getMediator()->scrollToCenter(squares[i]->getPosition());
            mHarness->step();
            expectLabelsInside(name + " around stage " + std::to_string(i + 1));
        }
        tap(map->getMediator()->getUi()->getAreaButton());
        expectLabelsInside("the selector over " + name);
    }
}

}  // namespace
}  // namespace screentest
