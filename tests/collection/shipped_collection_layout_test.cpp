// The collection as a player sees it, on the shipped content and pictures with the desktop's house ad:
// on every tab, scrolled to its end, the lowest row of pictures ends clear above the ad plate, and the
// ad's picture and texts lie inside the plate's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bridge/NativeAd.h"
#include "collection/CharacterListNode.h"
#include "collection/CollectionListNode.h"
#include "collection/SceneCollection.h"
#include "data/CharaData.h"
#include "data/CharaUserData.h"
#include "display/MaskManager.h"
#include "display/NodeUtil.h"
#include "display/ShaderManager.h"
#include "engine/headless/Harness.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "host/desktop/HouseAdService.h"
#include "support/ScreenCheck.h"
#include "support/ShippedInstall.h"
#include "support/UiFixture.h"
#include "ui/ScrollLayer.h"
#include "ui/TouchLayer.h"
#include "ui/TouchSprite.h"

namespace {

// The ad plate's picture draws its outline and the rim inside it this far in from each edge.
constexpr float kPlateFrame = 14;
// What a player needs to see the two apart.
constexpr float kRowGap = 8;

eng::Rect unionOf(const std::vector<eng::Rect>& rects) {
    eng::Rect all;
    for (const eng::Rect& r : rects) all = NodeUtil::unionOf(all, r);
    return all;
}

class ShippedCollectionLayout : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qptest::isShippedContentBuilt()) GTEST_SKIP() << "no compiled content in " << QP_BUILD_ASSETS;
        harness = std::make_unique<eng::Harness>();
        install = std::make_unique<qptest::ShippedInstall>();
        ASSERT_TRUE(install->result().ok) << install->result().failure;
        // As at start-up: the game's font for system-font labels, the shaders (the grey of missing
        // characters) and the touch masks.
        eng::Label::setDefaultFontFile("fonts/uzura.ttf");
        ShaderManager::getInstance()->initialize();
        MaskManager::getInstance()->initialize();
        NativeAdService::install(std::make_unique<HouseAdService>());
    }
    void TearDown() override {
        NativeAdService::install(nullptr);
        MaskManager::getInstance()->clearAllMask();
    }

    std::unique_ptr<eng::Harness> harness;
    std::unique_ptr<qptest::ShippedInstall> install;
};

TEST_F(ShippedCollectionLayout, TheLastRowEndsAboveTheAdPlateAndTheHouseAdSitsInsideItsFrame) {
    // The whole collection owned: the longest lists.
    std::vector<int> ids;
    for (const Chara& chara : CharaData::selectCharaVlist()) ids.push_back(chara.chara_id);
    CharaUserData::insertIgnoreCharaUserList(ids);
    eng::Scene* scene = SceneCollection::createScene();
    harness->runScene(scene);
    collection::CollectionListNode* tabs = SceneCollection::find(scene)->getListNode();

    std::vector<std::string> problems;
    for (const collection::CollectionListNode::ListGroup& group : tabs->getGroups()) {
        harness->tap(qptest::worldOf(group.tab));
        harness->step(30);
        const collection::CharacterListNode* list = group.list;
        const std::string tab = "the list of area " + std::to_string(list->getAreaId());
        // Scrolled to its end by a drag, as a player would, and left to settle.
        const eng::Vec2 middle = qptest::worldOf(list->getScrollLayer());
        harness->drag(middle, middle + eng::Vec2(0, 500), 20);
        harness->step(120);
        const eng::DrawList& drawn = harness->drawList();

        const eng::Rect plate = unionOf(qptest::drawnBounds(drawn, list->getAdPlate()));
        ASSERT_GT(plate.size.height, 0) << tab << ": the ad plate draws nothing";
        float lowest = 1e9f;
        for (const TouchLayer* icon : list->getIcons())
            for (const eng::Rect& r : qptest::drawnBounds(drawn, icon))
                lowest = std::min(lowest, r.getMinY());
        if (lowest < plate.getMaxY() + kRowGap)
            problems.push_back(tab + ": the lowest row reaches down to " + std::to_string(int(lowest)) +
                               ", the ad plate's top is at " + std::to_string(int(plate.getMaxY())));

        const eng::Rect inside(plate.getMinX() + kPlateFrame, plate.getMinY() + kPlateFrame,
                               plate.size.width - 2 * kPlateFrame, plate.size.height - 2 * kPlateFrame);
        const std::pair<const char*, const eng::Node*> parts[] = {
            {"picture", list->getAdImage()},
            {"title", list->getAdTitleLabel()},
            {"description", list->getAdDescriptionLabel()},
            {"sponsor line", list->getAdSponsorLabel()},
        };
        for (const auto& [name, node] : parts) {
            const eng::Rect r = unionOf(qptest::drawnBounds(drawn, node));
            if (r.size.width <= 0)
                problems.push_back(tab + ": the ad's " + name + " draws nothing");
            else if (!(inside.intersection(r) == r))
                problems.push_back(tab + ": the ad's " + name + " at " + qptest::describe(r) +
                                   " reaches over the plate's frame, inside " + qptest::describe(inside));
        }
    }
    EXPECT_EQ(problems, std::vector<std::string>{});
}

}  // namespace
