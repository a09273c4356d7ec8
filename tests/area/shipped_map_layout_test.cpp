// The area map as a player sees it, on the shipped content and pictures: whichever stage the map centres
// on, with every resident of the area met and carrying its mark, what the residents draw stays clear of
// what the bottom buttons, their marks and the heart gauge draw, and the player's sushi and its square
// stay on screen and clear too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "area/AreaCharacterNode.h"
#include "area/AreaMediator.h"
#include "area/AreaParam.h"
#include "area/AreaStageNode.h"
#include "area/AreaUi.h"
#include "area/CharacterCoordinator.h"
#include "area/SceneArea.h"
#include "area/StageCoordinator.h"
#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "data/CharaUserData.h"
#include "data/UserDefaultManager.h"
#include "display/MaskManager.h"
#include "engine/headless/Harness.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "support/ScreenCheck.h"
#include "support/ShippedInstall.h"
#include "ui/Stamina.h"
#include "ui/TouchSprite.h"

namespace {

float overlapArea(const eng::Rect& a, const eng::Rect& b) {
    const eng::Rect both = a.intersection(b);
    return both.size.width * both.size.height;
}

// Everything the fixed interface over the map draws.
std::vector<eng::Rect> interfaceDrawn(const eng::DrawList& list, const area::AreaUi* ui) {
    std::vector<eng::Rect> out;
    const eng::Node* parts[] = {ui->getAreaButton(),  ui->getCollectionButton(), ui->getGachaButton(),
                                ui->getOtherButton(), ui->getCollectionMark(),   ui->getGachaMark(),
                                ui->getStamina()};
    for (const eng::Node* part : parts)
        for (const eng::Rect& r : qptest::drawnBounds(list, part)) out.push_back(r);
    return out;
}

// The first part of `drawn` that overlaps the interface, described; empty when none does.
std::string coveredPart(const std::vector<eng::Rect>& drawn, const std::vector<eng::Rect>& interface) {
    for (const eng::Rect& r : drawn)
        for (const eng::Rect& part : interface)
            if (overlapArea(r, part) > 0)
                return qptest::describe(r) + " under the interface's " + qptest::describe(part);
    return "";
}

TEST(AreaShippedMapLayout, AfterCentringOnAnyStageEveryResidentAndTheFocusStayClearOfTheButtonsAndGauge) {
    QP_SKIP_WITHOUT_SHIPPED_CONTENT();
    qptest::ShippedInstall install;
    ASSERT_TRUE(install.result().ok) << install.result().failure;
    MaskManager::getInstance()->clearAllMask();
    auto* settings = UserDefaultManager::getInstance();
    settings->setBool(UserDefaultManager::IS_AREA_FIRST_ENTER_DONE, true);
    eng::Harness harness;
    const auto* director = eng::Director::getInstance();
    const eng::Rect visible(director->getVisibleOrigin(), director->getVisibleSize());

    std::vector<std::string> problems;
    int residentsSeen = 0;
    for (const Area& a : AreaData::selectAreaListExcludeTutorial()) {
        const int areaId = a.area_id;
        // Every stage open and every resident of the area met, as the end of the game has them.
        std::vector<int> residents;
        for (const auto& entry : AreaData::selectAreaCharaMapByArea(areaId)) residents.push_back(entry.first);
        const int stageCount = int(AreaData::selectAreaStageList(areaId).size());
        std::vector<AreaStageUser> stages;
        for (int n = 1; n <= stageCount; ++n) stages.push_back(AreaStageUser{areaId, n, 1});
        AreaUserData::insertIgnore(areaId, 0, 0);
        AreaUserData::insertIgnoreAreaStageList(stages);
        CharaUserData::insertIgnoreCharaUserList(residents);
        AreaUserData::insertIgnoreAreaCharaUserList(areaId, residents);
        settings->setInt(UserDefaultManager::CURRENT_AREA_ID, areaId);

        for (int stageNo = 1; stageNo <= stageCount; ++stageNo) {
            const std::string where =
                "area " + std::to_string(areaId) + " centred on stage " + std::to_string(stageNo);
            settings->setInt(UserDefaultManager::AREA_FOCUS_STAGE_NO, std::to_string(areaId), stageNo);
            eng::Scene* scene = SceneArea::createScene();
            harness.runScene(scene);
            area::AreaMediator* mediator = SceneArea::find(scene)->getMediator();
            area::CharacterCoordinator* characters = mediator->getCharacter();
            // Each one with something new to say.
            for (const auto& entry : characters->getCharacterMap()) entry.second->setAttention(true);
            harness.step();
            const eng::DrawList& list = harness.drawList();
            const std::vector<eng::Rect> interface = interfaceDrawn(list, mediator->getUi());
            ASSERT_FALSE(interface.empty());

            for (const auto& [charaId, node] : characters->getCharacterMap()) {
                ++residentsSeen;
                const std::string covered = coveredPart(qptest::drawnBounds(list, node), interface);
                if (!covered.empty())
                    problems.push_back(where + ": resident " + std::to_string(charaId) + " at " + covered);
            }
            const area::AreaStageNode* square = mediator->getStage()->getStageNodes().at(size_t(stageNo - 1));
            const std::pair<const char*, const eng::Node*> focus[] = {
                {"the player's sushi", characters->getMyCharacter()}, {"its square", square}};
            for (const auto& [name, node] : focus) {
                const std::vector<eng::Rect> drawn = qptest::drawnBounds(list, node);
                ASSERT_FALSE(drawn.empty()) << where << ": " << name << " draws nothing";
                const std::string covered = coveredPart(drawn, interface);
                if (!covered.empty()) problems.push_back(where + ": " + name + " at " + covered);
                for (const eng::Rect& r : drawn)
                    if (!(visible.intersection(r) == r))
                        problems.push_back(where + ": " + name + " at " + qptest::describe(r) +
                                           " is cut by the screen");
            }
        }
    }
    EXPECT_GT(residentsSeen, 0);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

}  // namespace
