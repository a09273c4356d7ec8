// The map's background and its scroller: tiles, start scale, the band that starts no drag, and the
// buttons fading while the map moves.
#include <gtest/gtest.h>

#include "area/AreaField.h"
#include "area/AreaFixture.h"
#include "area/AreaMediator.h"
#include "area/AreaParam.h"
#include "area/AreaUi.h"
#include "data/UserDefaultManager.h"
#include "display/Util.h"
#include "engine/scene/Sprite.h"
#include "ui/Scroll.h"

namespace areatest {
namespace {

// Opens area 1 for tests of the map itself, read through the field layer's children, scale and
// position. The area id is stored before openArea() so that it is already in place when the scene
// is built.
class AreaFieldTest : public AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        UserDefaultManager::getInstance()->setInt(UserDefaultManager::CURRENT_AREA_ID, 1);
        openArea();
    }
};

TEST_F(AreaFieldTest, TilesRunDownEachColumnThenToTheRight) {
    area::AreaField* field = mediator()->getField();
    EXPECT_EQ(field->getContentSize(), eng::Size(3 * kTileWidth, 2 * kTileHeight));
    // Collects the tiles by file name, taking sprites at z-order 0 and leaving out the other
    // things on the layer.
    std::map<std::string, eng::Vec2> tiles;
    for (eng::Node* child : param()->fieldLayer->getChildren())
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child); sprite && child->getLocalZOrder() == 0)
            tiles[sprite->getFrameName()] = child->getPosition();
    ASSERT_EQ(tiles.size(), 6u);
    // Positions are lower left corners with y pointing up. Tile 1 is therefore the top of the
    // first column, tile 2 lies below it at y = 0, and tile 3 starts the next column.
    EXPECT_EQ(tiles.at(area::AreaField::tileFile(1, 1)), eng::Vec2(0, kTileHeight));
    EXPECT_EQ(tiles.at(area::AreaField::tileFile(1, 2)), eng::Vec2(0, 0));
    EXPECT_EQ(tiles.at(area::AreaField::tileFile(1, 3)), eng::Vec2(kTileWidth, kTileHeight));
    EXPECT_EQ(tiles.at(area::AreaField::tileFile(1, 6)), eng::Vec2(2 * kTileWidth, 0));
    // 0.8 already covers a 750 x 1334 screen with a 3600 x 2000 map.
    EXPECT_FLOAT_EQ(param()->fieldLayer->getScale(), 0.8f);
}

TEST_F(AreaFieldTest, DraggingHidesTheButtonsUntilTheMapRestsAndTheTopBandStartsNoDrag) {
    eng::Node* layer = param()->fieldLayer;
    mediator()->scrollToCenter(eng::Vec2(1800, 1000));
    mHarness->step();
    const eng::Vec2 centre = Util::getDisplayCenterPos();
    const eng::Vec2 before = layer->getPosition();

    mHarness->touchBegan(0, centre);
    mHarness->step(5);
    EXPECT_TRUE(ui()->isShown());  // a finger merely held down
    for (int i = 1; i <= 10; ++i) {
        mHarness->touchMoved(0, centre + eng::Vec2(float(10 * i), 0));
        mHarness->step();
    }
    EXPECT_FALSE(ui()->isShown());
    mHarness->touchEnded(0, centre + eng::Vec2(100, 0));
    EXPECT_NE(layer->getPosition().x, before.x);
    mHarness->step(120);
    EXPECT_TRUE(ui()->isShown());

    const eng::Vec2 rested = layer->getPosition();
    const eng::Size visible = Util::getDisplayVisibleSize();
    // Ten points below the top edge lies inside the band. The drag then leaves the band by moving
    // 100 points down, so the map staying put shows that the starting point decides.
    const eng::Vec2 top(centre.x, visible.height - 10);
    mHarness->drag(top, top + eng::Vec2(-150, -100), 10);
    mHarness->step(60);
    EXPECT_EQ(layer->getPosition(), rested);
}

}  // namespace
}  // namespace areatest
