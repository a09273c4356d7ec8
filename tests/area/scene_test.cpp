// The area scene: booting from the database, the first visit, fixed steps, music, notices and the way
// into a stage and back.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <utility>

#include "area/AreaField.h"
#include "area/AreaFixture.h"
#include "area/AreaMediator.h"
#include "area/AreaParam.h"
#include "area/AreaStageNode.h"
#include "area/AreaUi.h"
#include "area/LockCoordinator.h"
#include "area/LockNode.h"
#include "area/SceneArea.h"
#include "area/StageCoordinator.h"
#include "area/TutorialArea.h"
#include "audio/AudioManager.h"
#include "collection/SceneCollection.h"
#include "data/SqliteManager.h"
#include "data/UserDefaultManager.h"
#include "display/Util.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "gacha/SceneGacha.h"
#include "puzzle/SceneGameMain.h"
#include "text/MsgManager.h"
#include "ui/ConfirmDialog.h"
#include "ui/PageDialog.h"
#include "ui/TouchSprite.h"

namespace areatest {
namespace {

using Settings = UserDefaultManager;

// Boots the area scene from a prepared database and checks what it stores, shows and hands on. The
// current-area setting picks the map, a first visit grants its rewards in the database, and
// openArea builds a new scene from the result, so opening twice shows what persisted. The last two
// tests replace the immediate build and commit with ones spread over frames or run on a writer
// thread, and watch that the fade keeps the map covered until it is complete. Pointers taken from
// one scene are not carried over to the next.
Settings* settings() {
    return UserDefaultManager::getInstance();
}

// Chooses no area by itself, so each test stores CURRENT_AREA_ID before it builds a scene.
class SceneAreaTest : public AreaTest {};

TEST_F(SceneAreaTest, FirstVisitGrantsTheRewardsOnceAndSendsOneEnterEvent) {
    settings()->setInt(Settings::CURRENT_AREA_ID, 1);
    openArea();
    EXPECT_EQ(queryInt("select is_non_first from area_user where area_id = 1"), 1);
    EXPECT_EQ(queryInt("select count(*) from area_chara_user where area_id = 1 and chara_id = 2"), 1);
    EXPECT_EQ(queryInt("select count(*) from chara_user where chara_id = 2"), 1);
    EXPECT_EQ(queryInt("select count(*) from chara_talk_user where chara_id = 2 and talk_id = 520"), 1);
    EXPECT_EQ(countHostCalls("AreaEnter"), 1);
    // The record keeps the row as read before the update; the granted character is met already.
    EXPECT_FALSE(param()->areaUser.is_non_first);
    EXPECT_EQ(param()->areaCharaUserMap.count(2), 1u);

    // The second visit reads the updated row, so the flag is now true, and the unchanged counts
    // show that neither the reward nor the event is repeated.
    openArea();
    EXPECT_TRUE(param()->areaUser.is_non_first);
    EXPECT_EQ(countHostCalls("AreaEnter"), 1);
    EXPECT_EQ(queryInt("select count(*) from area_chara_user where area_id = 1"), 1);
}

TEST_F(SceneAreaTest, BootsFromTheDatabaseWithTheShownAreasRecords) {
    settings()->setInt(Settings::CURRENT_AREA_ID, 1);
    openArea();
    const area::AreaParam& p = *param();
    EXPECT_EQ(p.area.area_id, 1);
    ASSERT_EQ(p.areaList.size(), 2u);  // the tutorial area is left out
    EXPECT_EQ(p.stageList.size(), 9u);
    EXPECT_EQ(p.stageUserList.size(), 3u);
    ASSERT_EQ(p.lockList.size(), 3u);
    EXPECT_EQ(p.lockList.front().lock_no, 1);
    EXPECT_EQ(p.mainCharaId, 1);
    EXPECT_EQ(p.focusStageNo, 1);
    EXPECT_EQ(p.mediator, mediator());
    // The field layer lies below the UI layer; both belong to the scene's layer.
    EXPECT_EQ(p.fieldLayer->getParent(), scene());
    EXPECT_EQ(p.uiLayer->getParent(), scene());
    EXPECT_LT(p.fieldLayer->getLocalZOrder(), p.uiLayer->getLocalZOrder());
}

TEST_F(SceneAreaTest, AnAreaIdThatCannotBeShownFallsBackToTheFirstOpenedArea) {
    // Besides showing area 1, the scene writes it back to the setting, so the unusable id does not
    // survive to the next start.
    for (int wanted : {0, 7, 99999}) {
        settings()->setInt(Settings::CURRENT_AREA_ID, wanted);
        openArea();
        EXPECT_EQ(param()->area.area_id, 1) << "wanted " << wanted;
        EXPECT_EQ(settings()->getInt(Settings::CURRENT_AREA_ID), 1) << "wanted " << wanted;
    }
    // With no opened area left there is nothing to fall back to, and building the scene throws
    // instead of returning one.
    queryInt("delete from area_user");
    EXPECT_THROW(SceneArea::createScene(), std::runtime_error);
}

TEST_F(SceneAreaTest, CharacterIdsThatAreNotNumbersAreNamedWhenTheSceneIsBuilt) {
    struct Case {
        const char* update;
        const char* named;
        int firstVisitStored;  // the locks are built after the first visit is stored
    };
    // '2x' begins with a digit, so a conversion that stops at the first bad character would accept
    // it as 2. The second list has an empty entry as well as a word.
    const Case cases[] = {
        {"update area_first_reward set reward_param = '2x' where area_id = 1", "area_first_reward of area 1",
         0},
        {"update area_lock set open_chara_ids = '5,,six' where area_id = 1 and lock_no = 2",
         "area 1 lock 2 open_chara_ids", 1},
    };
    settings()->setInt(Settings::CURRENT_AREA_ID, 1);
    for (const Case& c : cases) {
        queryInt(c.update);
        try {
            SceneArea::createScene();
            // Reached just when nothing was thrown; the loop then goes on to the remaining case.
            ADD_FAILURE() << c.update;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
        // A bad reward stops the build before the visit is stored, so the flag stays 0. A bad lock
        // is found afterwards, when it is already 1.
        EXPECT_EQ(queryInt("select is_non_first from area_user where area_id = 1"), c.firstVisitStored);
        // Repairs the reward before the next case, which would otherwise fail on it again and not
        // get as far as the locks.
        queryInt("update area_first_reward set reward_param = '2' where area_id = 1");
    }
}

TEST_F(SceneAreaTest, FramesAreCutIntoFixedStepsAndTheRemainderCarriesOver) {
    settings()->setInt(Settings::CURRENT_AREA_ID, 1);
    openArea();
    area::LockNode* lock = locks()->getLockNodes().front();
    lock->startOpenEffect();
    // A step is 1/60 s, so a frame of 1/30 s holds two of them.
    mHarness->stepDt(1.0f / 30.0f);
    EXPECT_EQ(lock->getOpenCount(), 2);
    // 0.01 s is less than a step of about 0.0167 s, so nothing advances yet. The next 0.01 s
    // brings the sum to 0.02, enough for one step, with about 0.0033 s left over.
    mHarness->stepDt(0.01f);
    EXPECT_EQ(lock->getOpenCount(), 2);
    mHarness->stepDt(0.01f);
    EXPECT_EQ(lock->getOpenCount(), 3);
}

TEST_F(SceneAreaTest, MusicSwitchesOnlyWhenTheAreaChanges) {
    settings()->setInt(Settings::CURRENT_AREA_ID, 1);
    openArea();
    auto* audio = AudioManager::getInstance();
    EXPECT_EQ(audio->getCurrentBgmType(), AudioManager::BGM_AREA_1);
    // The type would be the same after a restart, so the id of the running playback is what tells
    // the two apart.
    const int playing = audio->getCurrentBgmId();
    openArea();
    EXPECT_EQ(audio->getCurrentBgmId(), playing);  // not restarted
    settings()->setInt(Settings::CURRENT_AREA_ID, 2);
    openArea();
    EXPECT_EQ(audio->getCurrentBgmType(), AudioManager::BGM_AREA_2);
    // An unknown area has no music of its own. Unlike the scene, this lookup does not fall back to
    // area 1.
    EXPECT_EQ(SceneArea::wantedBgmType(99999), AudioManager::NONE);
}

TEST_F(SceneAreaTest, TutorialOnlyUntilDoneAndTheReservedTalkNoticeOnEveryEntry) {
    settings()->setInt(Settings::CURRENT_AREA_ID, 1);
    settings()->setBool(Settings::IS_TALK_RESERVED, true);
    settings()->setInt(Settings::RESERVED_TALK_CHARA_ID, 2);
    settings()->setBool(Settings::IS_AREA_FIRST_ENTER_DONE, false);
    // Starts from the current texts, so setMessages receives them together with the twelve added
    // here: a title and a detail for six pages.
    std::map<std::string, std::string> texts = MsgManager::getInstance()->getMessages();
    for (const char* page : {"base", "stage", "lock", "stamina", "chara", "collection"}) {
        texts[std::string("tutorial_area_") + page] = page;
        texts[std::string("tutorial_area_") + page + "_detail"] = page;
    }
    MsgManager::getInstance()->setMessages(texts);
    // The dialog belongs to a singleton and can outlive a scene, so its parent is compared with
    // the UI layer of the scene open at the time of the call.
    auto explanationShown = [this] {
        const PageDialog* dialog = TutorialArea::getInstance()->getDialog();
        return dialog && dialog->getParent() == param()->uiLayer && dialog->isVisible();
    };
    openArea();
    EXPECT_TRUE(explanationShown());
    EXPECT_EQ(ui()->getTalkOpenNoticeCharaId(), 2);
    settings()->setBool(Settings::IS_AREA_FIRST_ENTER_DONE, true);
    openArea();
    EXPECT_FALSE(explanationShown());
    EXPECT_EQ(ui()->getTalkOpenNoticeCharaId(), 2);
}

TEST_F(SceneAreaTest, PlayingAStageCostsAHeartOpensThePuzzleAndTheMapComesBackCentredOnIt) {
    settings()->setInt(Settings::CURRENT_AREA_ID, 1);
    openArea();
    area::StageCoordinator* coordinator = stages();
    tapOnField(coordinator->getStageNodes()[2]);  // stage 3: the character moves there, then the dialog
    mHarness->step(90);                           // the rest of the character's 1.36 s jump
    EXPECT_EQ(coordinator->getSelectedStageNo(), 3);
    ASSERT_TRUE(coordinator->getPlayDialog()->isVisible());
    EXPECT_EQ(coordinator->getPlayDialog()->getMsg(), "Play stage 3?");

    tapButton(buttonsOf(coordinator->getPlayDialog()).front());
    EXPECT_EQ(hearts(), 4);
    // The puzzle is still fading in at this point, so it is looked up through the running scene
    // rather than taken to be that scene.
    SceneGameMain* game = SceneGameMain::find(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(game, nullptr);
    const SceneGameMain::Param& play = game->getParam();
    EXPECT_EQ(play.playType, 0);
    EXPECT_EQ(play.area_id, 1);
    EXPECT_EQ(play.stage_no, 3);
    // The id identifies the stage among all areas' stages, while stage_no counts within its area:
    // here 103 and 3.
    EXPECT_EQ(play.stage.stage_id, 103);
    EXPECT_EQ(play.areaNameKey, "area_text_1");
    EXPECT_EQ(play.areaUser.star_count, 3);
    EXPECT_EQ(play.areaStageUser.stage_no, 3);
    EXPECT_FALSE(play.isTutorial);
    mHarness->advance(1.0f);  // past the fade's midpoint, where the focus is stored
    // The focus is stored per area, with the area's id as text in the key.
    EXPECT_EQ(settings()->getInt(Settings::AREA_FOCUS_STAGE_NO, "1", 1), 3);
    EXPECT_EQ(AudioManager::getInstance()->getCurrentBgmType(), AudioManager::NONE);

    // This builds a new map, so the coordinator pointer from above is stale and stages() is asked
    // again.
    openArea();
    EXPECT_EQ(param()->focusStageNo, 3);
    EXPECT_EQ(stages()->getSelectedStageNo(), 3);
    const eng::Vec2 onScreen = screenOf(stages()->getStageNodes()[2]);
    const eng::Size visible = Util::getDisplayVisibleSize();
    // Checks that the stage lies within the visible area, not that it sits exactly in the middle.
    EXPECT_TRUE(onScreen.x >= 0 && onScreen.x <= visible.width && onScreen.y >= 0 &&
                onScreen.y <= visible.height);
}

TEST_F(SceneAreaTest, ChangingAreaStoresItAndTheNewSceneShowsIt) {
    settings()->setInt(Settings::CURRENT_AREA_ID, 1);
    openArea();
    mediator()->replaceToArea(2);
    // One frame lets the scene change take effect. The map is then searched for through the
    // running scene, which may be a transition around it.
    mHarness->step();
    EXPECT_EQ(settings()->getInt(Settings::CURRENT_AREA_ID), 2);
    SceneArea* next = SceneArea::find(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getParam()->area.area_id, 2);
}

// Where scenes build over frames (the desktop game), the map comes in over several frames of its fade
// and shows with every module built, as a map built at once does.
TEST_F(SceneAreaTest, AMapBuiltOverFramesShowsOnlyOnceEveryModuleIsBuilt) {
    settings()->setInt(Settings::CURRENT_AREA_ID, 1);
    openArea();
    const size_t stagesBuiltAtOnce = stages()->getStageNodes().size();
    eng::Scene::setSpreadBuilds(true);
    // Goes to the same area again, so its stage count can be compared with the one built at once.
    mediator()->replaceToArea(1);
    mHarness->step();
    auto* fade = dynamic_cast<eng::TransitionFade*>(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    eng::Scene* next = fade->getInScene();
    SceneArea* map = SceneArea::find(next);
    ASSERT_NE(map, nullptr);
    int framesBuilding = 0;
    // The limit of 60 frames ends the loop if the build does not finish.
    while (!next->isBuilt() && framesBuilding < 60) {
        EXPECT_FALSE(fade->isShowingInScene());
        mHarness->step();
        ++framesBuilding;
    }
    eng::Scene::setSpreadBuilds(false);
    // More than one frame shows that the build really was spread; a build done at once would make
    // the checks in the loop meaningless.
    EXPECT_GT(framesBuilding, 1);
    while (!fade->isShowingInScene()) mHarness->step();
    ASSERT_EQ(map->getMediator()->getModules().size(), 6u);
    EXPECT_EQ(map->getMediator()->getStage()->getStageNodes().size(), stagesBuiltAtOnce);
    // The first frame that shows the map draws its stages.
    const eng::Node* firstStage = map->getMediator()->getStage()->getStageNodes().front();
    bool drawn = false;
    // Commands name the node that drew, which may be a descendant of the stage, so the search
    // climbs the parents from each command until it meets the stage.
    for (const eng::DrawCommand& command : mHarness->drawList().commands)
        for (const eng::Node* n = command.node; n && !drawn; n = n->getParent()) drawn = n == firstStage;
    EXPECT_TRUE(drawn);
}

// Where the database commits on its writer thread (the desktop game), a first visit's map waits in its
// fade's covered middle while the commit is on its way, and shows the character the visit granted.
TEST_F(SceneAreaTest, AFirstVisitCommittedInTheBackgroundShowsOnlyOnceCommitted) {
    settings()->setInt(Settings::CURRENT_AREA_ID, 1);
    // An empty scene gives the fade something to leave, so the map under test is the first one to
    // make the visit.
    mHarness->runScene(eng::Scene::create());
    // The writer commits once released; released and stopped however the test ends.
    struct HeldWriter {
        std::promise<void> commit;
        bool released = false;
        void release() {
            // A promise accepts its value once and throws on a second try. The flag lets the
            // destructor call this again after the test has.
            if (!std::exchange(released, true)) commit.set_value();
        }
        // Runs on an early return from a failed ASSERT too. The writer is let go before background
        // writing is switched off, so it is not left waiting, and both switches go back for the
        // tests that follow.
        ~HeldWriter() {
            release();
            SqliteManager::getInstance()->setWriteInBackground(false);
            eng::Scene::setSpreadBuilds(false);
        }
    } writer;
    std::shared_future<void> committing = writer.commit.get_future().share();
    // Released at last after a while, so a build that waited for the commit on the game thread fails
    // the checks below instead of hanging.
    SqliteManager::getInstance()->setWriteInBackground(
        true, [committing](const TransactionQueue::Writes& writes) {
            committing.wait_for(std::chrono::seconds(3));
            SqliteManager::getInstance()->runInTransaction(writes);
        });
    eng::Scene::setSpreadBuilds(true);
    eng::Scene* next = SceneArea::createScene();
    auto* fade = eng::TransitionFade::create(0.5f, next);
    eng::Director::getInstance()->replaceScene(fade);
    // 60 frames are about one second, twice the length of the 0.5 s fade. Without the wait for the
    // commit, the map would be showing by now.
    mHarness->step(60);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), fade);
    EXPECT_FALSE(fade->isShowingInScene());
    EXPECT_FALSE(next->isBuilt());

    writer.release();
    // The commit takes what the disk takes; frames go on meanwhile.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fade->isShowingInScene() && std::chrono::steady_clock::now() < giveUp) {
        mHarness->step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    SceneArea* map = SceneArea::find(next);
    ASSERT_TRUE(fade->isShowingInScene());
    // The map's record was read after the commit, so it holds the character granted on this very
    // visit.
    EXPECT_EQ(map->getParam()->areaCharaUserMap.count(2), 1u);
    EXPECT_EQ(queryInt("select is_non_first from area_user where area_id = 1"), 1);
    EXPECT_EQ(countHostCalls("AreaEnter"), 1);
}

}  // namespace
}  // namespace areatest
