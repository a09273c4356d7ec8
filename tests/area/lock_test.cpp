// Locks: padlocks and clouds at start, the dialog when stars are short, and the opening that stores the
// new stages and characters together and shows them at once.
#include <gtest/gtest.h>

#include "area/AreaField.h"
#include "area/AreaFixture.h"
#include "area/AreaMediator.h"
#include "area/AreaParam.h"
#include "area/AreaStageNode.h"
#include "area/AreaUi.h"
#include "area/LockCoordinator.h"
#include "area/LockNode.h"
#include "area/StageCoordinator.h"
#include "data/UserDefaultManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/AlertDialog.h"
#include "ui/TouchSprite.h"

namespace areatest {
namespace {

// Drives padlocks through the real area scene. A test changes star counts or opened locks in the
// database, opens the area, taps a padlock or starts its effect, and steps frames until the
// shrinking and the cloud fade are over. Results are then read from the database rows, the scene's
// in-memory record and the nodes on screen, which have to agree. Database changes come before
// openArea, because the scene reads its rows while it is being built.
class LockCoordinatorTest : public AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        UserDefaultManager::getInstance()->setInt(UserDefaultManager::CURRENT_AREA_ID, 1);
    }
    // Searches by lock number, since a node's index shifts as locks open: with locks 1 and 2 open,
    // lock 3 sits at index 0. Returns null once a lock's node has left the list, so callers ask
    // just for locks that are still closed.
    area::LockNode* lockNode(int lockNo) const {
        for (area::LockNode* node : locks()->getLockNodes())
            if (node->getLockNo() == lockNo) return node;
        return nullptr;
    }
    // Filters by visibility, because a dialog can stay in the scene tree while it is hidden.
    std::vector<AlertDialog*> shownAlerts() const {
        std::vector<AlertDialog*> out;
        for (AlertDialog* dialog : mHarness->findAllOfType<AlertDialog>())
            if (dialog->isVisible()) out.push_back(dialog);
        return out;
    }
    // Taps the padlock and steps through the shrinking and the clouds' fade.
    void openLock(int lockNo) {
        tapOnField(lockNode(lockNo));
        // 126 frames: 61 and 60 for the two phases, plus 5 to spare. Checking earlier would catch
        // the opening before its rows are stored.
        mHarness->step(61 + 60 + 5);
    }
};

TEST_F(LockCoordinatorTest, OnlyTheNextPadlockTakesTapsAndShowsItsMarkWhenTheStarsSuffice) {
    openArea();
    ASSERT_EQ(locks()->getLockNodes().size(), 3u);
    area::LockNode* next = lockNode(1);
    area::LockNode* later = lockNode(2);
    EXPECT_TRUE(next->isTarget());
    EXPECT_TRUE(next->getMark()->isVisible());  // 3 stars, 3 needed
    EXPECT_FALSE(later->isTarget());
    EXPECT_TRUE(later->getTouchSprite()->isDisabled());
    EXPECT_FALSE(later->getMark()->isVisible());
    // Stars held over stars needed. A later lock shows its price even though it cannot be opened
    // yet.
    EXPECT_EQ(eng::Harness::textOf(later->getStarLabel()), "3/4");
    // Clouds of the next lock are thinner than those further on: 153 of 255 is 60 percent opacity,
    // 229 is about 90.
    for (const auto& [lockNo, clouds] : locks()->getCloudMap())
        for (eng::Sprite* cloud : clouds)
            EXPECT_EQ(cloud->getOpacity(), lockNo == 1 ? 153 : 229) << "lock " << lockNo;

    // With 3 stars against 4 needed, an enabled padlock would answer with the dialog, so its
    // absence shows that the tap was not taken at all.
    tapOnField(later);
    EXPECT_TRUE(shownAlerts().empty());
    EXPECT_EQ(later->getState(), area::LockNode::IDLE);
}

TEST_F(LockCoordinatorTest, TooFewStarsExplainWhatIsNeededAndChangeNothing) {
    queryInt("update area_user set star_count = 2 where area_id = 1");
    openArea();
    EXPECT_FALSE(lockNode(1)->getMark()->isVisible());
    tapOnField(lockNode(1));
    const std::vector<AlertDialog*> alerts = shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->getMsg(), "3 stars open it");
    EXPECT_EQ(eng::Harness::textOf(alerts.front()->getSubMsgLabel()), "You have 2");
    // Waits well past the 61 shrinking frames, so that an opening begun behind the dialog would
    // have had time to leave a trace.
    mHarness->step(120);
    EXPECT_EQ(lockNode(1)->getState(), area::LockNode::IDLE);
    EXPECT_EQ(queryInt("select open_lock_no from area_user where area_id = 1"), 0);
    tapButton(buttonsOf(alerts.front())[0]);
    mHarness->step(60);
    EXPECT_TRUE(shownAlerts().empty());
}

TEST_F(LockCoordinatorTest, OpeningStoresStagesAndCharactersAndShowsThemAtOnce) {
    openArea();
    area::LockNode* padlock = lockNode(1);
    // A copy of the list, so the check after the opening does not depend on the map still holding
    // lock 1's entry.
    const std::vector<eng::Sprite*> clouds = locks()->getCloudMap().at(1);
    const eng::Vec2 underCloud = screenOf(clouds.front());
    tapOnField(padlock);
    // Stops in the middle of the shrinking: the padlock is already smaller, yet the row still says
    // 0. The opening is stored later than the tap.
    mHarness->step(30);
    EXPECT_EQ(padlock->getState(), area::LockNode::OPENING);
    EXPECT_LT(padlock->getScale(), 1.0f);
    EXPECT_EQ(queryInt("select open_lock_no from area_user where area_id = 1"), 0);
    mHarness->step(61 + 60 + 5);

    EXPECT_FALSE(padlock->isVisible());
    for (eng::Sprite* cloud : clouds) EXPECT_FALSE(cloud->isVisible());
    EXPECT_EQ(queryInt("select open_lock_no from area_user where area_id = 1"), 1);
    // Three stages were open before, and lock 1 adds 4 and 5, which makes five rows. The new ones
    // start with no stars.
    EXPECT_EQ(queryInt("select count(*) from area_stage_user where area_id = 1"), 5);
    EXPECT_EQ(queryInt("select count(*) from area_stage_user where area_id = 1 and stage_no in (4, 5) and "
                       "star_count = 0"),
              2);
    EXPECT_EQ(queryInt("select count(*) from area_chara_user where area_id = 1 and chara_id = 4"), 1);
    EXPECT_EQ(countHostCalls("AreaLockOpen"), 1);

    // The record follows, the squares are playable now, and the next lock is the target.
    EXPECT_EQ(param()->lockList.front().lock_no, 2);
    EXPECT_EQ(param()->stageUserList.size(), 5u);
    EXPECT_EQ(param()->areaCharaUserMap.count(4), 1u);
    EXPECT_EQ(param()->charaMap.count(4), 1u);
    for (int n : {4, 5}) {
        // Stage numbers start at 1 and the list at 0, so stage 4 is at index 3.
        area::AreaStageNode* square = stages()->getStageNodes()[size_t(n - 1)];
        EXPECT_TRUE(square->getTouchSprite()->isVisible());
        EXPECT_EQ(square->getTouchSprite()->getSprite()->getFrameName(), "area_square_01.png");
        EXPECT_TRUE(stages()->getStageLabels()[size_t(n - 1)]->isVisible());
    }
    EXPECT_TRUE(lockNode(2)->isTarget());
    EXPECT_FALSE(lockNode(2)->getMark()->isVisible());  // 3 stars, 4 needed
    for (eng::Sprite* cloud : locks()->getCloudMap().at(2)) EXPECT_EQ(cloud->getOpacity(), 153);
    // isStagePosition takes a screen point, so the new stage is first brought into view and a
    // frame is run before its position is read.
    mediator()->scrollToCenter(stages()->getStageNodes()[3]->getPosition());
    mHarness->step();
    EXPECT_TRUE(mediator()->isStagePosition(screenOf(stages()->getStageNodes()[3])));

    const std::vector<AlertDialog*> alerts = shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->getMsg(), "Tuna joins you");
    tapButton(buttonsOf(alerts.front())[0]);
    EXPECT_EQ(ui()->getRefreshCount(), 1);
    (void)underCloud;
}

TEST_F(LockCoordinatorTest, ALaterLockShowsItsMarkOnlyOnceItIsTheNextOne) {
    queryInt("update area_user set star_count = 4 where area_id = 1");  // enough for locks 1 and 2
    openArea();
    EXPECT_TRUE(lockNode(1)->getMark()->isVisible());
    EXPECT_FALSE(lockNode(2)->getMark()->isVisible());
    EXPECT_TRUE(lockNode(2)->getTouchSprite()->isDisabled());
    openLock(1);
    // Opening a lock does not spend stars: the 4 held at the start still meet lock 2's price of 4
    // after lock 1 took 3 to open.
    EXPECT_TRUE(lockNode(2)->getMark()->isVisible());
    EXPECT_FALSE(lockNode(2)->getTouchSprite()->isDisabled());
    EXPECT_FALSE(lockNode(3)->getMark()->isVisible());
    // The second opening stores lock 2 and the stages up to the one before lock 3's first.
    tapButton(buttonsOf(shownAlerts().front())[0]);
    openLock(2);
    EXPECT_EQ(queryInt("select open_lock_no from area_user where area_id = 1"), 2);
    // Lock 3 begins at stage 8, so lock 2 brings stages 6 and 7.
    EXPECT_EQ(queryInt("select max(stage_no) from area_stage_user where area_id = 1"), 7);
    EXPECT_EQ(queryInt("select count(*) from area_chara_user where area_id = 1 and chara_id in (5, 6)"), 2);
    EXPECT_TRUE(lockNode(3)->isTarget());
}

TEST_F(LockCoordinatorTest, CloudsOfClosedLocksCoverTheMapUntilTheyFade) {
    openArea();
    eng::Sprite* cloud = locks()->getCloudMap().at(1).front();
    mediator()->scrollToCenter(cloud->getPosition());
    mHarness->step();
    // The screen point is kept from before the fade, so both checks ask about the same spot and
    // differ just in whether the cloud is there.
    const eng::Vec2 point = screenOf(cloud);
    EXPECT_TRUE(mediator()->isLockPosition(point));
    // Starts the effect directly, without the tap and its star check.
    lockNode(1)->startOpenEffect();
    mHarness->step(61 + 60 + 5);
    EXPECT_FALSE(mediator()->isLockPosition(point));
    EXPECT_FALSE(mediator()->isLockPosition(eng::Vec2(-5000, -5000)));
}

TEST_F(LockCoordinatorTest, TheLastLockOpensUpToTheLastStageAndLeavesNoPadlockOrCloud) {
    queryInt("update area_user set open_lock_no = 2, star_count = 60 where area_id = 1");
    // Gives the stages that locks 1 and 2 would have brought, so the rows fit open_lock_no = 2.
    // Stages 1 to 3 are in the fixture's data already.
    queryInt("insert into area_stage_user values (1, 4, 2), (1, 5, 2), (1, 6, 2), (1, 7, 2)");
    openArea();
    ASSERT_EQ(locks()->getLockNodes().size(), 1u);
    openLock(3);
    // No further lock marks an end here, so the opening runs through to stage 9, the last in the
    // area.
    EXPECT_EQ(queryInt("select max(stage_no) from area_stage_user where area_id = 1"), 9);
    EXPECT_EQ(queryInt("select open_lock_no from area_user where area_id = 1"), 3);
    EXPECT_TRUE(param()->lockList.empty());
    EXPECT_TRUE(locks()->getLockNodes().empty());
    // Holds both when the cloud map has been emptied and when it still lists hidden sprites.
    for (const auto& entry : locks()->getCloudMap())
        for (eng::Sprite* c : entry.second) EXPECT_FALSE(c->isVisible());
    // A lock that gives nobody still says it opened.
    ASSERT_EQ(shownAlerts().size(), 1u);
    for (int n = 8; n <= 9; ++n)
        EXPECT_TRUE(stages()->getStageNodes()[size_t(n - 1)]->getTouchSprite()->isVisible());
}

TEST_F(LockCoordinatorTest, ADragFromAPadlockLeavesTheMapButADragFromACloudMovesIt) {
    openArea();
    eng::Node* field = param()->fieldLayer;
    // Lock 2 is not the target and its taps are disabled, yet a drag that begins on it must still
    // leave the map where it is.
    area::LockNode* padlock = lockNode(2);
    mediator()->scrollToCenter(padlock->getPosition());
    mHarness->step();
    const eng::Vec2 start = field->getPosition();
    const eng::Vec2 from = screenOf(padlock);
    mHarness->drag(from, from + eng::Vec2(150, 0), 10);
    // Movement may continue after the finger lifts, so the position is compared once a further 60
    // frames have passed.
    mHarness->step(60);
    EXPECT_EQ(field->getPosition().x, start.x);

    eng::Sprite* cloud = locks()->getCloudMap().at(2).back();
    mediator()->scrollToCenter(cloud->getPosition());
    mHarness->step();
    const eng::Vec2 before = field->getPosition();
    const eng::Vec2 onCloud = screenOf(cloud) + eng::Vec2(0, 30);
    // Makes sure the drag starts on cloud alone. If the padlock were under this point too, the map
    // would stay put for the reason tested above.
    ASSERT_FALSE(padlock->getTouchSprite()->testTouch(onCloud, false));
    mHarness->drag(onCloud, onCloud + eng::Vec2(150, 0), 10);
    mHarness->step(60);
    EXPECT_NE(field->getPosition().x, before.x);
}

}  // namespace
}  // namespace areatest
