// What lies fixed over the map: the fade while it moves, the area selector and its closing layer, the
// option dialog, the buttons to the capsule machine and the collection, the notice marks, the reserved-talk
// notice and the back key.
#include <gtest/gtest.h>

#include <string>

#include "app/SceneTitle.h"
#include "area/AreaFixture.h"
#include "area/AreaMediator.h"
#include "area/AreaOptionDialog.h"
#include "area/AreaParam.h"
#include "area/AreaSelectNode.h"
#include "area/AreaUi.h"
#include "area/SceneArea.h"
#include "audio/AudioManager.h"
#include "collection/SceneCollection.h"
#include "data/UserDefaultManager.h"
#include "data/WallClock.h"
#include "display/MaskManager.h"
#include "display/SceneUtil.h"
#include "display/ShaderManager.h"
#include "display/Util.h"
#include "engine/headless/Harness.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "gacha/GachaUtil.h"
#include "gacha/SceneGacha.h"
#include "text/MsgManager.h"
#include "ui/AlertDialog.h"
#include "ui/KeyTouch.h"
#include "ui/TouchLayer.h"
#include "ui/TouchSprite.h"

namespace areatest {
namespace {

using Settings = UserDefaultManager;

// Exercises the controls that lie over the map by tapping, dragging and pressing keys through the
// harness, then reading the nodes, the stored settings and the running scene. The fixture adds a
// third, closed area to the database and stores the current area, but leaves opening the map to
// the tests, because many of them change settings or rows that a map reads when it opens. Tests
// that need a map built from new data open it again. Dialog helpers wait out the pop-in animation
// before a button is tapped.
Settings* settings() {
    return UserDefaultManager::getInstance();
}

// Asked anew on each call, because several tests change the scene between two checks.
eng::Node* runningScene() {
    return eng::Director::getInstance()->getRunningScene();
}

class AreaUiTest : public AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        // A third area, opened by 20 stars in area 1, that the player has not reached.
        queryInt("insert into area values (3, 3, 'area_text_3', 3, 2, 0, 0)");
        // The rule reads as area 1 with 20 stars. Both rows are in place before a test opens the
        // map, so the selector has three areas.
        queryInt("insert into area_open values (3, 0, '1,20')");
        settings()->setInt(Settings::CURRENT_AREA_ID, 1);
        settings()->setBool(Settings::IS_AREA_FIRST_ENTER_DONE, true);  // no explanation pages over it
    }

    // Both getters go through the UI instead of keeping a pointer, so they still fit after a test
    // has opened a second map.
    area::AreaSelectNode* selector() const { return ui()->getSelectNode(); }
    area::AreaOptionDialog* options() const { return ui()->getOptionDialog(); }

    // The area button is a toggle, so this must be called with the selector closed. A failed
    // assertion here leaves only the helper; the calling test goes on.
    void openSelector() {
        tapButton(ui()->getAreaButton());
        ASSERT_TRUE(selector()->isVisible());
    }
    void openOptions() {
        tapButton(ui()->getOtherButton());
        mHarness->step(45);  // popped in
        ASSERT_TRUE(options()->isVisible());
    }
    void tapLayer(const TouchLayer* layer) {
        mHarness->tap(screenOf(layer));
        mHarness->step();
    }
    // Counts the lit lamps and also checks that exactly one picture of each on/off pair is
    // visible. The two lists run in parallel, so the off list needs at least as many entries as
    // the on list.
    static int litLamps(const area::AreaOptionDialog::Lamps& on, const area::AreaOptionDialog::Lamps& off) {
        int lit = 0;
        for (size_t i = 0; i < on.size(); ++i) {
            EXPECT_NE(on[i]->isVisible(), off[i]->isVisible()) << "lamp " << i;
            lit += on[i]->isVisible() ? 1 : 0;
        }
        return lit;
    }
    // The alerts on screen under the UI layer.
    std::vector<AlertDialog*> shownAlerts() const {
        // Hidden alerts are part of the scene too, such as the selector's closed-area dialog, so
        // the search result is filtered by what is on screen. The pointers do not keep the alerts
        // alive.
        std::vector<AlertDialog*> out;
        for (AlertDialog* alert : mHarness->findAllOfType<AlertDialog>())
            if (mHarness->isOnScreen(alert)) out.push_back(alert);
        return out;
    }
};

TEST_F(AreaUiTest, MovingTheMapFadesButtonsMarksAndGaugeToAQuarterAndBack) {
    openArea();
    const eng::Vec2 centre = Util::getDisplayCenterPos();
    for (eng::Node* node : ui()->getFadingNodes()) EXPECT_EQ(node->getOpacity(), 255);

    // The finger stays down until the faded values have been read; lifting it would let the
    // controls come back.
    mHarness->touchBegan(0, centre);
    // Five moves of 20 make a drag of 100 to the right, with a step after each so that the map
    // sees real movement.
    for (int i = 1; i <= 5; ++i) {
        mHarness->touchMoved(0, centre + eng::Vec2(float(20 * i), 0));
        mHarness->step();
    }
    mHarness->step(15);  // 0.25 s of fade
    // A quarter of 255 is 63.75, stored as 63.
    for (eng::Node* node : ui()->getFadingNodes()) EXPECT_EQ(node->getOpacity(), 63);
    // The fade reaches the pictures through their parents.
    EXPECT_EQ(ui()->getGachaButton()->getSprite()->getDisplayedOpacity(), 63);

    // The release is at the same spot as the last move, 100 to the right of the centre.
    mHarness->touchEnded(0, centre + eng::Vec2(100, 0));
    // The map need not be at rest the moment the finger lifts, so this waits for the UI to return,
    // for at most 600 steps or 10 s. The fade back then needs its own 0.25 s.
    ASSERT_TRUE(mHarness->stepUntil([&] { return ui()->isShown(); }, 600));
    mHarness->step(15);
    for (eng::Node* node : ui()->getFadingNodes()) EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(AreaUiTest, TheAreaButtonTogglesTheSelectorAndATapBesideClosesItWithoutMovingTheMap) {
    openArea();
    EXPECT_FALSE(selector()->isVisible());
    EXPECT_FALSE(ui()->getCloseLayer()->isVisible());
    openSelector();
    EXPECT_TRUE(ui()->getCloseLayer()->isVisible());
    // The second tap on the same button has to take both the selector and its closing layer away.
    tapButton(ui()->getAreaButton());
    EXPECT_FALSE(selector()->isVisible());
    EXPECT_FALSE(ui()->getCloseLayer()->isVisible());

    openSelector();
    const eng::Vec2 before = param()->fieldLayer->getPosition();
    const eng::Vec2 beside = Util::getDisplayCenterPos();
    // A drag is used instead of a plain tap because it would move the map if the closing layer let
    // it through. The unchanged field position below proves that it does not.
    mHarness->drag(beside, beside + eng::Vec2(-30, -30), 5);
    mHarness->step(30);
    EXPECT_FALSE(selector()->isVisible());
    EXPECT_FALSE(ui()->getCloseLayer()->isVisible());
    EXPECT_EQ(param()->fieldLayer->getPosition(), before);
}

TEST_F(AreaUiTest, EachAreaShowsItsStarsItsCompleteBadgeOrItsClosedLook) {
    struct Case {
        int stars;
        const char* label;  // "" for the complete badge
    };
    // 59 and 60 are the two sides of the complete limit, and 0 shows that an open area without
    // stars still has its label.
    for (const Case c : {Case{59, "59/60"}, Case{60, ""}, Case{0, "0/60"}}) {
        SCOPED_TRACE(c.stars);
        // The count is written before the map is opened, as the selector takes its labels from the
        // database then. Area 2 is element 1 of the lists.
        queryInt("update area_user set star_count = " + std::to_string(c.stars) + " where area_id = 2");
        openArea();
        ASSERT_EQ(selector()->getAreaButtons().size(), 3u);
        eng::Label* label = selector()->getStarLabels()[1];
        if (*c.label) {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(eng::Harness::textOf(label), c.label);
        } else {
            // A complete area has no label at all, so code that reads the list has to expect null
            // entries.
            EXPECT_EQ(label, nullptr);
        }
        TouchSprite* open = selector()->getAreaButtons()[1];
        EXPECT_TRUE(open->getSprite()->isVisible());
        EXPECT_FALSE(open->getDisableSprite()->isVisible());
    }
    // Checked on the map left by the last case. Area 3 is never reached in any of them, so its
    // look does not depend on the case.
    TouchSprite* closed = selector()->getAreaButtons()[2];
    EXPECT_FALSE(closed->getSprite()->isVisible());
    EXPECT_TRUE(closed->getDisableSprite()->isVisible());
    EXPECT_EQ(selector()->getStarLabels()[2], nullptr);
    // Buttons stand 132 apart starting at 10, so the third one is at 2 * 132 + 10 = 274.
    EXPECT_EQ(closed->getPosition(), eng::Vec2(2 * 132 + 10, 165));
}

TEST_F(AreaUiTest, ChoosingAnotherAreaStoresItAndChangesSceneAndTheShownOneOnlyCloses) {
    openArea();
    // Kept for comparing addresses. The scene may be gone after the change, so the pointer must
    // not be followed then.
    SceneArea* first = scene();
    openSelector();
    tapButton(selector()->getAreaButtons()[0]);  // the area shown
    EXPECT_FALSE(selector()->isVisible());
    EXPECT_FALSE(ui()->getCloseLayer()->isVisible());
    // Choosing the area already shown closes the selector and keeps the very same scene object.
    EXPECT_EQ(SceneArea::find(runningScene()), first);

    openSelector();
    tapButton(selector()->getAreaButtons()[1]);
    // The choice is stored as well as shown, so the next map opened starts in area 2.
    EXPECT_EQ(settings()->getInt(Settings::CURRENT_AREA_ID), 2);
    SceneArea* next = SceneArea::find(runningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    EXPECT_EQ(next->getParam()->area.area_id, 2);
}

TEST_F(AreaUiTest, AClosedAreaSaysWhichAreasStarsOpenItAndOtherRulesSayNothing) {
    openArea();
    openSelector();
    AlertDialog* dialog = selector()->getNotOpenDialog();
    EXPECT_FALSE(dialog->isVisible());
    tapButton(selector()->getAreaButtons()[2]);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->getMsg(), "Third area opens once First area has 20 stars");
    // Tapping a closed area must not store it as the current one.
    EXPECT_EQ(settings()->getInt(Settings::CURRENT_AREA_ID), 1);
    // The dialog gets 0.75 s to pop in before its button is tapped.
    mHarness->step(45);
    tapButton(buttonsOf(dialog)[0]);
    mHarness->step(30);
    EXPECT_FALSE(dialog->isVisible());

    // The rule changes while the map stays open and still takes effect, so it is read at the tap
    // and not kept from the opening.
    queryInt("update area_open set open_type = 1 where area_id = 3");
    tapButton(selector()->getAreaButtons()[2]);
    EXPECT_FALSE(dialog->isVisible());

    // This rule names an area but leaves out the star count that should follow the comma.
    queryInt("update area_open set open_type = 0, open_param = '1' where area_id = 3");
    // The tap goes straight to the harness, and the steps that handle it run inside the try block,
    // where the exception is expected.
    mHarness->tap(screenOf(selector()->getAreaButtons()[2]));
    try {
        mHarness->step(30);
        // Reached only if no exception came; without it the test would pass silently.
        ADD_FAILURE() << "a broken opening rule went unnoticed";
    } catch (const std::invalid_argument& e) {
        // The message has to name the table, the area and the bad value, so that a broken row can
        // be found. An exception of another type is not caught and fails the test.
        EXPECT_NE(std::string(e.what()).find("area_open of area 3: open_param \"1\""), std::string::npos)
            << e.what();
    }
}

TEST_F(AreaUiTest, VolumeLampsStoreApplyAndKeepTheChosenLevel) {
    // Set before the map opens, because the lamps take their first state from the stored volumes:
    // 0.75 lights four, and 0 still lights one.
    settings()->setFloat(Settings::BGM_VOLUME, 0.75f);
    settings()->setFloat(Settings::SE_VOLUME, 0.0f);
    openArea();
    EXPECT_EQ(litLamps(options()->getBgmOnSprites(), options()->getBgmOffSprites()), 4);
    EXPECT_EQ(litLamps(options()->getSeOnSprites(), options()->getSeOffSprites()),
              1);  // the first is always lit
    openOptions();

    // Lamp indexes start at 0 and stand a quarter apart: index 2 gives 0.5 and lights three lamps,
    // index 4 gives 1.0 and lights all five.
    tapLayer(options()->getBgmLamp(2));
    EXPECT_FLOAT_EQ(settings()->getFloat(Settings::BGM_VOLUME), 0.5f);
    // The stored value and the playing volume are checked separately, as a tap has to change both.
    EXPECT_FLOAT_EQ(AudioManager::getInstance()->getBgmVolume(), 0.5f);
    EXPECT_EQ(litLamps(options()->getBgmOnSprites(), options()->getBgmOffSprites()), 3);
    tapLayer(options()->getSeLamp(4));
    EXPECT_FLOAT_EQ(settings()->getFloat(Settings::SE_VOLUME), 1.0f);
    EXPECT_FLOAT_EQ(AudioManager::getInstance()->getSeVolume(), 1.0f);
    EXPECT_EQ(litLamps(options()->getSeOnSprites(), options()->getSeOffSprites()), 5);

    tapButton(options()->getCloseButton());
    mHarness->step(30);
    EXPECT_FALSE(options()->isVisible());
    openArea();  // a new map shows the stored levels
    EXPECT_EQ(litLamps(options()->getBgmOnSprites(), options()->getBgmOffSprites()), 3);
    EXPECT_EQ(litLamps(options()->getSeOnSprites(), options()->getSeOffSprites()), 5);
}

TEST_F(AreaUiTest, TheLitLampsFollowTheVolumeWithItsMargin) {
    struct Case {
        float volume;
        int lit;
    };
    // The second lamp, which stands for 0.25, is dark at 0.14 but lit at 0.15, and the fourth,
    // which stands for 0.75, is already lit at 0.66. A volume slightly under a lamp's own level
    // therefore still lights it.
    for (const Case c :
         {Case{0.0f, 1}, Case{0.14f, 1}, Case{0.15f, 2}, Case{0.5f, 3}, Case{0.66f, 4}, Case{1.0f, 5}})
        EXPECT_EQ(area::AreaOptionDialog::litCount(c.volume), c.lit) << c.volume;
}

TEST_F(AreaUiTest, ShareSendsItsEventAndAsksTheHostAndBackToTitleLeavesTheMap) {
    openArea();
    openOptions();
    tapButton(options()->getShareButton());
    // One tap must reach the host exactly twice, once with the event and once with the share
    // request.
    EXPECT_EQ(countHostCalls("\"Share\""), 1);
    EXPECT_EQ(countHostCalls("shareApp("), 1);

    // The maker has to be set before the button is tapped, since the map gets the title scene
    // through it.
    SceneUtil::setTitleMaker([] { return SceneTitle::createScene(); });
    tapButton(options()->getBackTitleButton());
    EXPECT_NE(eng::findInScene<SceneTitle>(runningScene()), nullptr);
}

TEST_F(AreaUiTest, TheCollectionAndCapsuleButtonsOpenTheirScenes) {
    // The collection greys what is not owned: its shaders come with the packaged sources.
    std::vector<std::string> paths = eng::FileUtils::getInstance()->getSearchPaths();
    // The source folder is added behind the existing paths, and before the shaders are initialised
    // from it.
    paths.push_back(QP_SOURCE_ASSETS);
    eng::FileUtils::getInstance()->setSearchPaths(paths);
    ShaderManager::getInstance()->initialize();
    MaskManager::getInstance()->initialize();
    eng::Label::setDefaultFontFile("fonts/uzura.ttf");  // system-font labels, as at start-up
    // The messages are inserted before the message manager is initialised, so that it finds them,
    // and before any scene asks for their text.
    for (const char* row : {"('talk_tap', 'Tap')", "('gacha_video_thank', 'Thanks')", "('ad_pr', '[PR] ')"})
        queryInt(std::string("insert into msg values ") + row);
    MsgManager::getInstance()->initialize();
    openArea();
    tapButton(ui()->getCollectionButton());
    EXPECT_NE(eng::findInScene<SceneCollection>(runningScene()), nullptr);

    // The collection has replaced the map, so a new map is opened to reach the other button.
    openArea();
    tapButton(ui()->getGachaButton());
    SceneGacha* gacha = eng::findInScene<SceneGacha>(runningScene());
    ASSERT_NE(gacha, nullptr);
}

TEST_F(AreaUiTest, TheCapsuleMarkFollowsTheFreeDrawEveryStepTheCollectionMarkOnlyOnRefresh) {
    int64_t now = 1'800'000'000;
    // The clock reads the local variable by reference, so changing it later moves the time for the
    // whole game.
    WallClock::setSource([&now] { return now; });
    // Recorded after the fake clock is in place, so that the draw counts for the fake day.
    GachaUtil::recordServiceData();  // today's free draw is used
    openArea();                      // the first visit brings a new character
    EXPECT_TRUE(ui()->getCollectionMark()->isVisible());
    queryInt("update chara_user set is_new = 0");
    // The map is opened again because the collection mark does not notice the database change by
    // itself.
    openArea();
    EXPECT_FALSE(ui()->getGachaMark()->isVisible());
    EXPECT_FALSE(ui()->getCollectionMark()->isVisible());

    // A full day later the free draw is available again, and one step is enough for the capsule
    // mark to show it.
    now += 24 * 60 * 60;
    mHarness->step();
    EXPECT_TRUE(ui()->getGachaMark()->isVisible());

    queryInt("insert into chara_user values (5, 1)");  // a character not yet seen in the collection
    mHarness->step();
    EXPECT_FALSE(ui()->getCollectionMark()->isVisible());
    // The collection mark stayed hidden through the step above; it takes this explicit refresh to
    // look at the rows again.
    mediator()->refleshUi();
    EXPECT_TRUE(ui()->getCollectionMark()->isVisible());
    EXPECT_EQ(ui()->getCollectionMark()->getPosition(),
              ui()->getCollectionButton()->getPosition() + eng::Vec2(37, 37));
    // The clock source refers to a local variable, so it must be removed before the test returns.
    WallClock::setSource(nullptr);
}

TEST_F(AreaUiTest, TheReservedTalkNoticeShowsOnEveryEntryUntilClosedOnce) {
    settings()->setBool(Settings::IS_TALK_RESERVED, true);
    settings()->setInt(Settings::RESERVED_TALK_CHARA_ID, 2);
    // The first entry leaves the notice open and the second closes it, so the notice has to
    // survive a change of map unanswered.
    for (int entry = 0; entry < 2; ++entry) {
        openArea();
        mHarness->step(45);
        const std::vector<AlertDialog*> alerts = shownAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts.front()->getMsg(), "Salmon roe wants to talk");
        if (entry == 0) continue;
        // Without this reference the alert could be freed when it removes itself, and the parent
        // check below would read a dead object.
        eng::RefPtr<AlertDialog> notice(alerts.front());  // kept to see it leave its parent
        tapButton(buttonsOf(notice.get())[0]);
        mHarness->step(30);
        EXPECT_TRUE(shownAlerts().empty());
        EXPECT_EQ(notice->getParent(), nullptr);  // it removed itself
    }
    // Closing clears the flag in the open map's parameters as well as in the settings; the map
    // opened next relies on the stored one.
    EXPECT_FALSE(param()->isTalkReserved);
    EXPECT_FALSE(settings()->getBool(Settings::IS_TALK_RESERVED));
    openArea();
    mHarness->step(45);
    EXPECT_TRUE(shownAlerts().empty());
}

TEST_F(AreaUiTest, TheBackKeyClosesTheTopDialogThenTheSelector) {
    openArea();
    // The selector is opened first so that the option dialog lies on top of it, which gives the
    // key two things to close in turn.
    openSelector();
    openOptions();
    // Escape and Back are both tried, as either key has to work. One press closes one thing: the
    // selector is still open after the first.
    mHarness->key(eng::KeyCode::Escape);
    mHarness->step(30);
    EXPECT_FALSE(options()->isVisible());
    EXPECT_TRUE(selector()->isVisible());
    mHarness->key(eng::KeyCode::Back);
    mHarness->step();
    EXPECT_FALSE(selector()->isVisible());
    EXPECT_FALSE(ui()->getCloseLayer()->isVisible());
    mHarness->key(eng::KeyCode::Escape);  // nothing open: nothing happens
    mHarness->step();
    // With nothing left to close, the key must not leave the map either.
    EXPECT_EQ(SceneArea::find(runningScene()), scene());
}

}  // namespace
}  // namespace areatest
