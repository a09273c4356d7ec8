// The area map on the shipped content and pictures: a fresh install's database made from the packaged
// data scripts, every area the player can open shown, and the first stage played from the map.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "area/AreaMediator.h"
#include "area/AreaParam.h"
#include "area/AreaStageNode.h"
#include "area/LockCoordinator.h"
#include "area/SceneArea.h"
#include "area/StageCoordinator.h"
#include "data/AppDataMaker.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "engine/headless/Harness.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "puzzle/SceneGameMain.h"
#include "support/ShippedInstall.h"
#include "support/UiFixture.h"
#include "text/MsgManager.h"
#include "ui/ConfirmDialog.h"
#include "ui/TouchSprite.h"

namespace {

// Runs the packaged data through the whole way from a fresh install to a started puzzle. It
// collects the areas the new player has open, builds and steps the map of each, then returns to
// the first one and taps its first stage and the dialog's first button. The current-area setting
// is the link between the steps: it is written before each scene is created, because the scene
// reads it while being built.
TEST(AreaShippedContent, AFreshInstallShowsEveryOpenAreaAndPlaysItsFirstStage) {
    QP_SKIP_WITHOUT_SHIPPED_CONTENT();
    qptest::ShippedInstall install;
    ASSERT_TRUE(install.result().ok) << install.result().failure;
    // The map's explanation, shown on a first entry, is tested on its own.
    UserDefaultManager::getInstance()->setBool(UserDefaultManager::IS_AREA_FIRST_ENTER_DONE, true);
    eng::Harness harness;

    std::vector<int> opened;
    for (const Area& a : AreaData::selectAreaListExcludeTutorial())
        if (AreaUserData::selectAreaUser(a.area_id).area_id == a.area_id) opened.push_back(a.area_id);
    ASSERT_FALSE(opened.empty());
    for (int areaId : opened) {
        UserDefaultManager::getInstance()->setInt(UserDefaultManager::CURRENT_AREA_ID, areaId);
        eng::Scene* scene = SceneArea::createScene();
        harness.runScene(scene);
        harness.step(10);
        EXPECT_EQ(SceneArea::find(scene)->getParam()->area.area_id, areaId);
    }

    // The loop left the setting at the last opened area, so it is put back to the first before the
    // stage is played.
    UserDefaultManager::getInstance()->setInt(UserDefaultManager::CURRENT_AREA_ID, opened.front());
    eng::Scene* scene = SceneArea::createScene();
    harness.runScene(scene);
    area::AreaMediator* mediator = SceneArea::find(scene)->getMediator();
    area::StageCoordinator* stages = mediator->getStage();
    ASSERT_FALSE(stages->getStageNodes().empty());
    area::AreaStageNode* first = stages->getStageNodes().front();
    // A tap needs the stage on screen. The frame after the scroll lets the new position take
    // effect before the tap point is worked out.
    mediator->scrollToCenter(first->getPosition());
    harness.step();
    harness.tap(qptest::worldOf(first));
    // 30 frames are enough here because the player's character already stands on the first stage,
    // so no jump delays the dialog.
    harness.step(30);
    ASSERT_TRUE(stages->getPlayDialog()->isVisible());
    harness.tap(qptest::worldOf(qptest::buttonsIn(stages->getPlayDialog()).front()));
    harness.step(30);
    SceneGameMain* game = SceneGameMain::find(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getParam().stage_no, 1);
    // A fresh install starts with full hearts, and starting the stage takes one.
    EXPECT_EQ(StaminaManager::getInstance()->getInfo().heartCount, StaminaManager::kMaxHeart - 1);
}

}  // namespace
