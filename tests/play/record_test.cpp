// What a clear writes to the player's progress: stars, the area's total, the heart back on a first
// clear, the next stage to focus, the talks it opens, the area and stages its stars open, the milestones
// sent once, and talk challenges and the first-run stage; and what it leaves alone.
#include "PlayFixture.h"
#include "data/AreaUserData.h"
#include "data/CharaUserData.h"
#include "data/SqliteManager.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "puzzle/EffectClear.h"
#include "puzzle/GameController.h"
#include "puzzle/StageClearRecord.h"
#include "ui/AlertDialog.h"
#include "support/TempDataDir.h"
#include "data/DataFixture.h"

namespace playtest {
namespace {

using Settings = UserDefaultManager;

class RecordTest : public PlayTest {
protected:
    // The play of an area stage as the player's rows stand now.
    static StageClearRecord::AreaPlay areaPlay(int area, int stageNo) {
        const SceneGameMain::Param param = areaParam(area, stageNo);
        StageClearRecord::AreaPlay play;
        play.area_id = area;
        play.stage_no = stageNo;
        play.perfect_count = param.stage.perfect_count;
        play.areaUser = param.areaUser;
        play.areaStageUser = param.areaStageUser;
        play.isTutorial = param.isTutorial;
        return play;
    }
    static int stars(int area, int stageNo) {
        return AreaUserData::selectAreaStageUser(area, stageNo).star_count;
    }
    static int areaStars(int area) { return AreaUserData::selectAreaUser(area).star_count; }
    static bool hasTalk(int chara, int talk) {
        for (const auto& [id, talks] : CharaUserData::selectCharaTalkUserMap({chara}))
            for (const CharaTalkUser& row : talks)
                if (row.talk_id == talk) return true;
        return false;
    }
    static void openArea2() {
        auto* db = SqliteManager::getInstance();
        db->startTransactionWithOpen();
        AreaUserData::insertIgnore(2, 0, 0);
        AreaUserData::insertIgnoreAreaStageList({{2, 1, 0}, {2, 2, 0}});
        db->commitTransactionWithClose();
    }
    int countCalls(const std::string& call) const {
        int n = 0;
        for (const std::string& c : hostCalls()) n += c == call;
        return n;
    }
};

TEST_F(RecordTest, AFirstPerfectClearWritesItsStarsTheHeartTheFocusAndTheTalkItOpens) {
    setHearts(4);  // the heart the map took to open the stage
    open(areaParam(1, 1));
    ASSERT_TRUE(play({0, 2}));
    EXPECT_EQ(controller()->getResult(), GameController::RESULT_PERFECT);
    EXPECT_EQ(stars(1, 1), 2);
    EXPECT_EQ(areaStars(1), 2);
    EXPECT_EQ(hearts(), 5);
    auto* settings = Settings::getInstance();
    EXPECT_EQ(settings->getInt(Settings::CURRENT_AREA_ID), 1);
    EXPECT_EQ(settings->getInt(Settings::AREA_FOCUS_STAGE_NO, "1", -1), 2);
    EXPECT_TRUE(settings->getBool(Settings::IS_TALK_RESERVED));
    EXPECT_EQ(settings->getInt(Settings::RESERVED_TALK_CHARA_ID), 2);
    EXPECT_EQ(settings->getInt(Settings::RESERVED_TALK_ID), 500);
    EXPECT_TRUE(hasTalk(2, 500));
    EXPECT_TRUE(controller()->getMsgList().empty());
}

TEST_F(RecordTest, OnlyABetterResultIsWrittenAndOnlyAFirstClearGivesAHeartBack) {
    setHearts(3);
    StageClearRecord::recordOnArea(areaPlay(1, 1), 4);  // one star
    EXPECT_EQ(stars(1, 1), 1);
    EXPECT_EQ(areaStars(1), 1);
    EXPECT_EQ(hearts(), 4);
    StageClearRecord::recordOnArea(areaPlay(1, 1), 2);  // perfect: one more star, no heart
    EXPECT_EQ(stars(1, 1), 2);
    EXPECT_EQ(areaStars(1), 2);
    EXPECT_EQ(hearts(), 4);
    for (int count : {2, 4}) {
        StageClearRecord::recordOnArea(areaPlay(1, 1), count);
        EXPECT_EQ(stars(1, 1), 2);
        EXPECT_EQ(areaStars(1), 2);
        EXPECT_EQ(hearts(), 4);
    }
    // A stage the player has not opened (no progress row) records nothing at all.
    StageClearRecord::AreaPlay locked = areaPlay(1, 4);
    ASSERT_EQ(locked.areaStageUser.area_id, -1);
    EXPECT_TRUE(StageClearRecord::recordOnArea(locked, 2).empty());
    EXPECT_EQ(areaStars(1), 2);
    EXPECT_EQ(AreaUserData::selectAreaStageUser(1, 4).area_id, -1);
}

TEST_F(RecordTest, StarsThatReachAnAreasThresholdOpenItWithItsStagesAndSayItsName) {
    StageClearRecord::recordOnArea(areaPlay(1, 1), 2);
    EXPECT_EQ(AreaUserData::selectAreaUser(2).area_id, 0) << "area 2 needs 3 stars of area 1";
    mHost->clear();

    open(areaParam(1, 2));
    ASSERT_TRUE(play({2, 3, 0, 2}));  // a clear of one star: 3 stars in all
    EXPECT_EQ(controller()->getResult(), GameController::RESULT_CLEAR);
    EXPECT_EQ(areaStars(1), 3);
    EXPECT_EQ(AreaUserData::selectAreaUser(2).area_id, 2);
    EXPECT_EQ(AreaUserData::selectAreaStageUser(2, 1).area_id, 2);
    EXPECT_EQ(AreaUserData::selectAreaStageUser(2, 2).area_id, 2);
    EXPECT_EQ(countCalls("sendLogBase(\"AreaOpen\", \"areaId\", 2)"), 1);
    ASSERT_EQ(controller()->getMsgList(), std::vector<std::string>{"Fish Market is open!"});

    // The clear screen shows the message once its animation has finished.
    AlertDialog* dialog = controller()->getEffectClear()->getMsgDialog();
    ASSERT_TRUE(mHarness->stepUntil([&] { return dialog->isVisible(); }, 120));
    EXPECT_EQ(dialog->getMsg(), "Fish Market is open!");
}

TEST_F(RecordTest, AreaMilestonesAreSentOnceWhenEveryLockIsOpen) {
    openArea2();  // no locks
    StageClearRecord::recordOnArea(areaPlay(2, 1), 2);
    EXPECT_EQ(countCalls("sendLogBase(\"AreaAllClear\", \"areaId\", 2)"), 0);
    StageClearRecord::recordOnArea(areaPlay(2, 2), 3);
    EXPECT_EQ(countCalls("sendLogBase(\"AreaAllClear\", \"areaId\", 2)"), 1);
    EXPECT_EQ(countCalls("sendLogBase(\"AreaAllPerfect\", \"areaId\", 2)"), 0);
    StageClearRecord::recordOnArea(areaPlay(2, 2), 2);
    EXPECT_EQ(countCalls("sendLogBase(\"AreaAllClear\", \"areaId\", 2)"), 1);
    EXPECT_EQ(countCalls("sendLogBase(\"AreaAllPerfect\", \"areaId\", 2)"), 1);

    // Area 1 still has its lock closed: clearing every open stage sends nothing.
    for (int stageNo = 1; stageNo <= 3; ++stageNo) StageClearRecord::recordOnArea(areaPlay(1, stageNo), 2);
    EXPECT_EQ(countCalls("sendLogBase(\"AreaAllClear\", \"areaId\", 1)"), 0);
}

TEST_F(RecordTest, AWonTalkChallengeOpensItsTalkAndGivesTheHeartBack) {
    setHearts(4);
    SceneGameMain::Param param = stageParam(301);
    param.playType = 1;
    param.areaNameKey = "";
    param.chara_id = 3;
    param.talk_id = 600;
    open(param);
    ASSERT_TRUE(play({0, 2}));
    EXPECT_EQ(controller()->getResult(), GameController::RESULT_PERFECT);
    EXPECT_TRUE(hasTalk(3, 600));
    auto* settings = Settings::getInstance();
    EXPECT_TRUE(settings->getBool(Settings::IS_TALK_RESERVED));
    EXPECT_EQ(settings->getInt(Settings::RESERVED_TALK_CHARA_ID), 3);
    EXPECT_EQ(settings->getInt(Settings::RESERVED_TALK_ID), 600);
    EXPECT_EQ(hearts(), 5);
    EXPECT_EQ(areaStars(1), 0);
}

TEST_F(RecordTest, TheFirstRunStageStoresItsStars) {
    open(areaParam(99999, 1));
    ASSERT_TRUE(playAsPerson(storedSolution(901)));
    EXPECT_EQ(controller()->getResult(), GameController::RESULT_PERFECT);
    EXPECT_EQ(Settings::getInstance()->getInt(Settings::TUTORIAL_STAGE_STAR), 2);
    EXPECT_EQ(stars(99999, 1), 2);
    EXPECT_TRUE(controller()->getMsgList().empty());
}

// The area's total is summed from the stage rows inside the clear's transaction, never taken from the
// rows as they stood when the play began (another clear may have been recorded since).
TEST_F(RecordTest, TheAreaTotalIsTheSumOfTheStoredStarsWhateverThePlayRead) {
    const StageClearRecord::AreaPlay first = areaPlay(1, 1);
    const StageClearRecord::AreaPlay second = areaPlay(1, 2);
    StageClearRecord::recordOnArea(second, 2);
    StageClearRecord::recordOnArea(first, 2);  // its play read a total of 0
    EXPECT_EQ(areaStars(1), 4);
    EXPECT_EQ(AreaUserData::selectAreaUser(2).area_id, 2) << "4 stars passed the threshold of area 2";
    EXPECT_EQ(hearts(), 5);
}

// A clear whose commit fails leaves the settings as they were: the heart, the focus and the reserved talk
// are stored only once the database holds the clear.
TEST_F(RecordTest, AClearThatDoesNotCommitChangesNoSetting) {
    setHearts(4);
    auto* settings = Settings::getInstance();
    settings->setInt(Settings::CURRENT_AREA_ID, 7);
    const std::string before = qptest::readFile(eng::UserDefault::getInstance()->getFilePath());

    // Another connection reading the file keeps the commit from taking its exclusive lock.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(SqliteManager::getInstance()->getDbPath().c_str(), &reader), SQLITE_OK);
    sqlite3_exec(reader, "begin; select count(1) from area_user;", nullptr, nullptr, nullptr);
    SqliteManager::setBusyTimeoutMs(50);
    EXPECT_THROW(StageClearRecord::recordOnArea(areaPlay(1, 1), 2), SqliteError);
    SqliteManager::setBusyTimeoutMs(5000);
    sqlite3_exec(reader, "rollback;", nullptr, nullptr, nullptr);
    sqlite3_close(reader);

    EXPECT_EQ(qptest::readFile(eng::UserDefault::getInstance()->getFilePath()), before);
    qptest::TempDataDir::restartSettings();
    StaminaManager::getInstance()->initialize();
    EXPECT_EQ(hearts(), 4);
    EXPECT_FALSE(settings->getBool(Settings::IS_TALK_RESERVED));
    EXPECT_EQ(stars(1, 1), 0);

    StageClearRecord::recordOnArea(areaPlay(1, 1), 2);
    EXPECT_EQ(hearts(), 5);
    EXPECT_EQ(settings->getInt(Settings::CURRENT_AREA_ID), 1);
    EXPECT_TRUE(settings->getBool(Settings::IS_TALK_RESERVED));
    EXPECT_EQ(stars(1, 1), 2);
}

}  // namespace
}  // namespace playtest
