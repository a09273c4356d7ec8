// The characters of the area map on the shipped content and pictures: on a fresh install the player's
// own sushi stands, with its real picture, on the first stage of the first area and jumps to the next
// square the player picks; the first visit has brought the area's first-reward resident, and only it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "area/AreaCharacterNode.h"
#include "area/AreaMediator.h"
#include "area/AreaStageNode.h"
#include "area/CharacterCoordinator.h"
#include "area/SceneArea.h"
#include "area/StageCoordinator.h"
#include "data/AppDataMaker.h"
#include "data/AreaData.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "display/MaskManager.h"
#include "engine/headless/Harness.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "support/ShippedInstall.h"
#include "support/UiFixture.h"
#include "text/MsgManager.h"
#include "ui/ConfirmDialog.h"

namespace {

TEST(AreaShippedCharacters, ThePlayersSushiStandsOnTheFirstStageAndJumpsToTheNextOne) {
    QP_SKIP_WITHOUT_SHIPPED_CONTENT();
    qptest::ShippedInstall install;
    ASSERT_TRUE(install.result().ok) << install.result().failure;
    MaskManager::getInstance()->clearAllMask();
    UserDefaultManager::getInstance()->setBool(UserDefaultManager::IS_AREA_FIRST_ENTER_DONE, true);
    eng::Harness harness;
    eng::Scene* scene = SceneArea::createScene();
    harness.runScene(scene);
    harness.step();
    area::AreaMediator* mediator = SceneArea::find(scene)->getMediator();
    area::CharacterCoordinator* characters = mediator->getCharacter();

    area::AreaCharacterNode* me = characters->getMyCharacter();
    EXPECT_EQ(me->getCharaId(), 1);
    EXPECT_NE(me->getPicture1()->getTexture(), nullptr) << "character 1 has its pictures";
    EXPECT_NE(me->getPicture2()->getTexture(), nullptr);
    EXPECT_EQ(me->getPosition(), mediator->getStagePosition(1) + eng::Vec2(0, area::AreaStageNode::kStandOffsetY));
    EXPECT_TRUE(harness.isOnScreen(me->getPicture1()));
    std::set<int> met, rewarded;
    for (const auto& entry : characters->getCharacterMap()) met.insert(entry.first);
    for (const AreaFirstReward& reward : AreaData::selectAreaFirstRewardList(1))
        rewarded.insert(std::stoi(reward.reward_param));
    EXPECT_FALSE(rewarded.empty());
    EXPECT_EQ(met, rewarded) << "a fresh install has met only the residents of the first visit";

    area::AreaStageNode* second = mediator->getStage()->getStageNodes()[1];
    mediator->scrollToCenter(second->getPosition());
    harness.step();
    harness.tap(qptest::worldOf(second));
    ASSERT_TRUE(harness.stepUntil([&] { return mediator->getStage()->getPlayDialog()->isVisible(); }, 200));
    EXPECT_EQ(me->getPosition(), mediator->getStagePosition(2) + eng::Vec2(0, area::AreaStageNode::kStandOffsetY));
    EXPECT_EQ(me->getState(), area::AreaCharacterNode::IDLE);
}

}  // namespace
