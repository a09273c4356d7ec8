// The collection: owned and missing characters by list, the tabs and their badges, new marks cleared for
// the next visit, the grid's layout, taps that open the detail panel (and those that must not), and the
// native-ad block with and without an ad.
#include <gtest/gtest.h>

#include <filesystem>

#include "bridge/AdvertiseManager.h"
#include "bridge/NativeAd.h"
#include "collection/CharacterDetailNode.h"
#include "collection/CharacterListNode.h"
#include "collection/CollectionListNode.h"
#include "collection/SceneCollection.h"
#include "display/ShaderManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "puzzle/PuzzleRoutes.h"
#include "support/CollectionFixture.h"
#include "support/ScreenCheck.h"
#include "support/SpreadBuild.h"
#include "text/MsgManager.h"
#include "ui/AlertDialog.h"
#include "ui/ScrollLayer.h"
#include "ui/TouchLayer.h"
#include "ui/TouchSprite.h"

namespace {

using collection::CharacterListNode;
using collection::CollectionListNode;

// Owned: 1, 2 (new), 3, 5 and 6. Met: 2 and 3 in area 1; 3, 5 and 6 in area 2 (which is complete).
const char* kProgress = R"(
insert into chara_user values (1, 0), (2, 1), (3, 0), (5, 0), (6, 0);
insert into area_chara_user values (1, 2), (1, 3), (2, 3), (2, 5), (2, 6);
insert into chara_talk_user values (2, 201, 0), (3, 301, 0);
)";

// What the fake ad service saw and what it delivers.
struct AdLog {
    std::vector<std::string> calls;
    std::vector<NativeAdService::Delivery> deliveries;
    int clicks = 0;
};

class FakeAd : public NativeAd {
public:
    FakeAd(AdLog* log, std::shared_ptr<eng::Texture> picture) : mLog(log), mPicture(std::move(picture)) {}
    std::string getAdTitle() const override { return "Fresh Tuna"; }
    std::string getAdDescription() const override { return "Caught this morning."; }
    std::string getAdSponsored() const override { return "Fish Market"; }
    std::shared_ptr<eng::Texture> getAdTexture2d() const override { return mPicture; }
    void onClickNativeAd() override { ++mLog->clicks; }

private:
    AdLog* mLog;
    std::shared_ptr<eng::Texture> mPicture;
};

class FakeAdService : public NativeAdService {
public:
    explicit FakeAdService(AdLog* log) : mLog(log) {}
    void registerSpotInline(const std::string& partner, const std::string& media,
                            const std::string& spot) override {
        mLog->calls.push_back("register " + partner + " " + media + " " + spot);
    }
    int getNativeAdData(const std::string& spot, Delivery delivery) override {
        mLog->calls.push_back("request " + spot);
        mLog->deliveries.push_back(std::move(delivery));
        return int(mLog->deliveries.size());
    }
    void removeNativeAdCallback(int handle) override {
        mLog->calls.push_back("remove " + std::to_string(handle));
        mLog->deliveries.at(size_t(handle - 1)) = nullptr;
    }

private:
    AdLog* mLog;
};

class CollectionSceneTest : public qptest::CollectionTest {
protected:
    explicit CollectionSceneTest(const char* progress = kProgress) : CollectionTest(progress) {
        AdvertiseManager::IMOBILE_PARTNER_ID = "11";
        AdvertiseManager::IMOBILE_MEDIA_ID = "22";
        AdvertiseManager::IMOBILE_NATIVE_SPOT_ID = "33";
        NativeAdService::install(std::make_unique<FakeAdService>(&mAds));
    }
    ~CollectionSceneTest() override {
        mHarness.reset();  // the lists drop their ad callbacks while the fake still exists
        NativeAdService::install(nullptr);
    }

    SceneCollection* open() {
        eng::Scene* scene = SceneCollection::createScene();
        mHarness->runScene(scene);
        mCollection = SceneCollection::find(scene);
        mList = mCollection->getListNode();
        return mCollection;
    }
    const CollectionListNode::ListGroup& group(size_t index) { return mList->getGroups().at(index); }
    // Ids of owned ("+") and missing ("-") characters of a list, in grid order.
    std::string grid(CharacterListNode* list) {
        std::string out;
        for (size_t i = 0; i < list->getIcons().size(); ++i) {
            TouchLayer* icon = list->getIcons()[i];
            out += (icon->isDisabled() ? "-" : "+") + std::to_string(list->getCharas()[i].chara_id) + " ";
        }
        return out;
    }
    // The pictures on an icon cell: the character's, then the new badge if any.
    static std::vector<eng::Sprite*> spritesOf(TouchLayer* icon) {
        std::vector<eng::Sprite*> out;
        for (eng::Node* child : icon->getChildren())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) out.push_back(sprite);
        return out;
    }
    static eng::Sprite* pictureOf(TouchLayer* icon) { return spritesOf(icon).at(0); }
    void tap(eng::Node* node) { tapAndSettle(qptest::worldOf(node)); }
    bool detailShown() { return mHarness->isOnScreen(mCollection->getDetail()); }

    AdLog mAds;
    SceneCollection* mCollection = nullptr;
    CollectionListNode* mList = nullptr;
};

TEST_F(CollectionSceneTest, ListsShowOwnedAndMissingCharactersAndTabsCarryTheirBadges) {
    open();
    ASSERT_EQ(mList->getGroups().size(), 4u);  // all, then areas 1 to 3 (opened or not)
    CharacterListNode* all = group(0).list;
    EXPECT_EQ(grid(all), "+1 +2 +3 -4 +5 +6 -7 ");  // 45 is never listed
    EXPECT_EQ(pictureOf(all->getIcons()[3])->getOpacity(), 150);
    EXPECT_EQ(pictureOf(all->getIcons()[3])->getShaderProgram(),
              ShaderManager::getInstance()->getProgramState(ShaderManager::GRAYSCALE).program.get());
    EXPECT_EQ(pictureOf(all->getIcons()[1])->getOpacity(), 255);
    // The new badge sits on the new character's icon only.
    EXPECT_EQ(spritesOf(all->getIcons()[1]).size(), 2u);
    EXPECT_EQ(spritesOf(all->getIcons()[2]).size(), 1u);

    struct TabCase {
        size_t group;
        const char* badge;  // nullptr: none
        const char* grid;   // after the tab has been chosen
    };
    const TabCase tabs[] = {
        {0, CharacterListNode::kNewIconFile, "+1 +2 +3 -4 +5 +6 -7 "},
        {1, nullptr, "+2 +3 -4 "},
        {2, CollectionListNode::kCompleteIconFile, "+3 +5 +6 "},
        {3, nullptr, "-7 "},
    };
    for (const TabCase& c : tabs) {
        eng::Node* badge = mList->getBadge(group(c.group));
        if (!c.badge) {
            EXPECT_EQ(badge, nullptr) << c.group;
        } else {
            ASSERT_NE(badge, nullptr) << c.group;
            EXPECT_EQ(
                static_cast<eng::Sprite*>(badge)->getTexture()->getPath().find(c.badge) != std::string::npos,
                true)
                << c.group;
        }
        if (c.group > 0) {
            tap(group(c.group).tab);
            mHarness->step();
        }
        EXPECT_EQ(mList->getCurrentGroup().list, group(c.group).list);
        EXPECT_EQ(grid(group(c.group).list), c.grid);
        for (size_t g = 0; g < mList->getGroups().size(); ++g) {
            const bool current = g == c.group;
            EXPECT_EQ(group(g).list->isVisible(), current);
            EXPECT_FLOAT_EQ(group(g).node->getPositionY(), current ? 1205 : 1185);
            EXPECT_EQ(group(g).tab->isDisabled(), current);
        }
    }
    // An area list shows no new badge on its icons.
    EXPECT_EQ(spritesOf(group(1).list->getIcons()[0]).size(), 1u);
}

// Built over the frames of its fade, as the desktop game builds it, the collection draws what it draws
// built at once, its new badges included (the build clears the marks it has shown, so they are put back).
TEST_F(CollectionSceneTest, BuiltOverFramesItDrawsWhatItDrawsBuiltAtOnce) {
    qptest::expectSpreadBuildDrawsAsBuiltAtOnce(
        *mHarness, [] { return SceneCollection::createScene(); },
        [] { runSql("update chara_user set is_new = 1 where chara_id = 2;"); });
}

TEST_F(CollectionSceneTest, OpeningClearsTheNewMarksForTheNextVisitOnly) {
    open();
    EXPECT_EQ(queryInt("select count(*) from chara_user where is_new = 1"), 0);
    EXPECT_NE(mList->getBadge(group(0)), nullptr);  // still shown during this visit

    open();
    EXPECT_EQ(mList->getBadge(group(0)), nullptr);
    EXPECT_EQ(spritesOf(group(0).list->getIcons()[1]).size(), 1u);
}

TEST_F(CollectionSceneTest, TheGridFillsRowsOfFourFromTheTopOfTheWindow) {
    open();
    const auto& icons = group(0).list->getIcons();
    ASSERT_EQ(icons.size(), 7u);
    // 7 characters: 2 rows, content 582 high in an 835 window, so a top margin of 253.
    const eng::Vec2 expected[] = {{100, 755}, {266, 755}, {432, 755}, {598, 755}, {100, 617}, {266, 617}};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(icons[i]->getPosition(), expected[i]) << i;
    EXPECT_FLOAT_EQ(pictureOf(icons[0])->getScale(), 175.0f / 100.0f);  // a quarter of the width
    // The window's top edge meets the content's top.
    ScrollLayer* scroll = group(0).list->getScrollLayer();
    const eng::Vec2 top = scroll->getContent()->convertToWorldSpace(eng::Vec2(0, 835));
    EXPECT_FLOAT_EQ(top.y, scroll->convertToWorldSpace(eng::Vec2(0, 835)).y);
}

TEST_F(CollectionSceneTest, OnlyOwnedIconsInsideTheWindowOpenTheDetailPanel) {
    open();
    CharacterListNode* all = group(0).list;
    tap(all->getIcons()[3]);  // grey: character 4
    EXPECT_FALSE(detailShown());

    // A press that turns into a drag does not click.
    const eng::Vec2 owned = qptest::worldOf(all->getIcons()[2]);
    mHarness->drag(owned, owned + eng::Vec2(0, 120));
    mHarness->step(30);
    EXPECT_FALSE(detailShown());
    mHarness->step(120);  // the rubber band brings the content back

    tap(all->getIcons()[1]);
    mHarness->step(60);
    ASSERT_TRUE(detailShown());
    CharacterDetailNode* detail = mCollection->getDetail();
    EXPECT_EQ(detail->getNameLabel()->getString(), "Tuna");
    EXPECT_TRUE(mHarness->isOnScreen(detail->getNewIcon()));  // the mark of this visit
    tap(detail->getCloseButton());
    mHarness->step(30);
    EXPECT_FALSE(detailShown());

    // An area list opens the one-area variant: only that area's icon.
    tap(group(2).tab);
    tap(group(2).list->getIcons()[0]);  // character 3 in area 2
    mHarness->step(60);
    ASSERT_TRUE(detailShown());
    EXPECT_EQ(detail->getNameLabel()->getString(), "Salmon");
    EXPECT_FALSE(mHarness->isOnScreen(detail->getNewIcon()));
    EXPECT_FALSE(mHarness->isOnScreen(detail->getAreaIcons()[0]));
    EXPECT_TRUE(mHarness->isOnScreen(detail->getAreaIcons()[1]));
    tap(detail->getCloseButton());
    mHarness->step(30);

    // A row moved out of the window cannot be tapped through the list's border.
    tap(group(0).tab);
    ScrollLayer* scroll = all->getScrollLayer();
    const float windowBottom = scroll->convertToWorldSpace(eng::Vec2(0, 0)).y;
    eng::Node* icon = all->getIcons()[1];
    const float drop = qptest::worldOf(icon).y - windowBottom + 40;
    scroll->getContent()->setPositionY(scroll->getContent()->getPositionY() - drop);
    ASSERT_LT(qptest::worldOf(icon).y, windowBottom);
    mHarness->touchBegan(0, qptest::worldOf(icon));
    mHarness->touchEnded(0, qptest::worldOf(icon));
    mHarness->step(30);
    EXPECT_FALSE(detailShown());
}

TEST_F(CollectionSceneTest, ATapNearTheEdgeOfAnIconOpensThatIconsCharacter) {
    open();
    CharacterListNode* all = group(0).list;
    // Character 2's icon is above character 6's, one row step (138) apart; both are owned.
    const struct {
        size_t icon;
        float dy;
        const char* name;
    } cases[] = {{1, -60, "chara_2"}, {5, 60, "chara_6"}, {1, 60, "chara_2"}, {5, -60, "chara_6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(" at ") + std::to_string(c.dy));
        tapAndSettle(qptest::worldOf(all->getIcons()[c.icon]) + eng::Vec2(0, c.dy));
        mHarness->step(60);
        ASSERT_TRUE(detailShown());
        EXPECT_EQ(mCollection->getDetail()->getNameLabel()->getString(),
                  MsgManager::getInstance()->getMsg(c.name));
        tap(mCollection->getDetail()->getCloseButton());
        mHarness->step(30);
    }
}

TEST_F(CollectionSceneTest, TheAdBlockShowsADeliveredAdAndPassesOnItsClick) {
    open();
    EXPECT_EQ(mAds.calls, (std::vector<std::string>{"register 11 22 33", "request 33"}));  // first tab only
    CharacterListNode* all = group(0).list;
    auto picture = std::make_shared<eng::Texture>("ad.png", 60, 90, std::vector<uint8_t>(60 * 90 * 4, 255));
    NativeAdList delivery({std::make_shared<FakeAd>(&mAds, picture)});
    mAds.deliveries.at(0)(delivery);
    EXPECT_EQ(all->getAdTitleLabel()->getString(), "[PR] Fresh Tuna");
    EXPECT_EQ(all->getAdDescriptionLabel()->getString(), "Caught this morning.");
    EXPECT_EQ(all->getAdSponsorLabel()->getString(), "sponsored by  Fish Market");
    EXPECT_TRUE(all->getAdImage()->isVisible());
    EXPECT_EQ(all->getAdImage()->getTexture(), picture);
    // Stretched to 270 x 162.
    EXPECT_FLOAT_EQ(all->getAdImage()->getScaleX(), 4.5f);
    EXPECT_FLOAT_EQ(all->getAdImage()->getScaleY(), 1.8f);
    mHarness->step();
    tap(all->getAdTouch());
    EXPECT_EQ(mAds.clicks, 1);

    // The next delivery finds the list used up: the prefix only, no picture, and a tap does nothing.
    mAds.deliveries.at(0)(delivery);
    EXPECT_EQ(all->getAdTitleLabel()->getString(), "[PR] ");
    EXPECT_EQ(all->getAdDescriptionLabel()->getString(), "");
    EXPECT_EQ(all->getAdSponsorLabel()->getString(), "sponsored by  ");
    EXPECT_FALSE(all->getAdImage()->isVisible());
    tap(all->getAdTouch());
    EXPECT_EQ(mAds.clicks, 1);
}

TEST_F(CollectionSceneTest, ListsDropTheirAdRequestWhenTheSceneGoes) {
    open();
    tap(group(1).tab);
    EXPECT_EQ(mAds.deliveries.size(), 2u);
    mHarness->runScene(eng::Scene::create());
    mHarness->step(2);
    EXPECT_EQ(std::count(mAds.calls.begin(), mAds.calls.end(), "remove 1"), 1);
    EXPECT_EQ(std::count(mAds.calls.begin(), mAds.calls.end(), "remove 2"), 1);
}

TEST_F(CollectionSceneTest, TheBackButtonOrEscapeLeavesForTheAreaMap) {
    int made = 0;
    PuzzleRoutes::areaScene() = [&] {
        ++made;
        return eng::Scene::create();
    };
    open();
    tap(mList->getBackButton());
    EXPECT_EQ(made, 1);

    // Esc closes the hint, then the detail panel, then leaves.
    open();
    tap(group(0).list->getIcons()[1]);
    mHarness->step(60);
    tap(mCollection->getDetail()->getTalkButton(1));  // a closed talk: its hint
    mHarness->step(60);
    ASSERT_EQ(mHarness->findAllOfType<AlertDialog>().size(), 1u);
    mHarness->key(eng::KeyCode::Escape);
    mHarness->step(60);
    EXPECT_TRUE(mHarness->findAllOfType<AlertDialog>().empty());
    EXPECT_TRUE(detailShown());
    mHarness->key(eng::KeyCode::Escape);
    mHarness->step(60);
    EXPECT_FALSE(detailShown());
    EXPECT_EQ(made, 1);
    mHarness->key(eng::KeyCode::Escape);
    mHarness->step(30);
    PuzzleRoutes::areaScene() = nullptr;
    EXPECT_EQ(made, 2);
}

// Every character owned; 3 (in the first row) and 5, 6 and 7 (in the second, under 1, 2 and 3) are new.
const char* kManyNew = R"(
insert into chara_user values (1, 0), (2, 0), (3, 1), (4, 0), (5, 1), (6, 1), (7, 1);
)";

// The grid with the built character pictures, whose art leaves headroom above the character.
class CollectionPicturesTest : public CollectionSceneTest {
protected:
    CollectionPicturesTest() : CollectionSceneTest(kManyNew) {
        auto* files = eng::FileUtils::getInstance();
        std::vector<std::string> paths = files->getSearchPaths();
        paths.insert(paths.begin(), QP_BUILD_ASSETS);
        files->setSearchPaths(paths);
    }
    void SetUp() override {
        if (!std::filesystem::exists(std::string(QP_BUILD_ASSETS) +
                                     "image/character/chara_002/chara_002_01.png"))
            GTEST_SKIP() << "no built pictures in " << QP_BUILD_ASSETS;
        CollectionSceneTest::SetUp();
    }
    // The opaque bounds of what a node itself drew in the last frame.
    eng::Rect artOf(const eng::Node* node) {
        for (const eng::DrawCommand& c : mHarness->drawList().commands)
            if (c.node == node) return qptest::opaqueBoundsOf(c);
        ADD_FAILURE() << "not drawn";
        return eng::Rect();
    }
};

TEST_F(CollectionPicturesTest, EachNewBadgeSitsOnItsOwnCharacterAndClearOfTheOthers) {
    open();
    mHarness->step();
    const auto& icons = group(0).list->getIcons();
    ASSERT_EQ(icons.size(), 7u);
    std::vector<eng::Rect> arts;
    for (TouchLayer* icon : icons) arts.push_back(artOf(pictureOf(icon)));
    int badges = 0;
    for (size_t i = 0; i < icons.size(); ++i) {
        const std::vector<eng::Sprite*> sprites = spritesOf(icons[i]);
        if (sprites.size() < 2) continue;
        ++badges;
        const int charaId = group(0).list->getCharas()[i].chara_id;
        SCOPED_TRACE("the new badge of character " + std::to_string(charaId));
        const eng::Rect badge = artOf(sprites[1]);
        EXPECT_LT(qptest::gapBetween(badge, arts[i]), -8.0f)
            << "the badge at " << qptest::describe(badge) << " barely reaches its character at "
            << qptest::describe(arts[i]);
        for (size_t other = 0; other < icons.size(); ++other) {
            if (other == i) continue;
            EXPECT_GE(qptest::gapBetween(badge, arts[other]), 8.0f)
                << "the badge at " << qptest::describe(badge) << " reaches character "
                << group(0).list->getCharas()[other].chara_id << " at " << qptest::describe(arts[other]);
        }
    }
    EXPECT_EQ(badges, 4);
}

}  // namespace
