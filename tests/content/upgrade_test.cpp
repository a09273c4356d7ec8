// The update paths with the shipped data. A player installs the game as first released (1.0.1), plays the
// tutorial and the first stages, opens a lock, and then gets the update 1.0.2: only the new version's
// scripts run; every progress row and setting is as it was, the update's puzzle challenges are there and
// its corrected text replaces the first one. A player who has finished everything on 1.0.2 gets 1.0.3:
// the progress stays, and the two new residents come from the capsule machines with the talks the
// player's progress has already earned, and invite the challenges of 1.0.2.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ContentPackage.h"
#include "Progress.h"
#include "data/CharaData.h"
#include "data/MsgData.h"
#include "data/UserDefaultManager.h"
#include "puzzle/StageClearRecord.h"

namespace {

using namespace contenttest;

// The player's tables, whole.
std::string progressDump() {
    return dumpTable("area_user", "area_id") + dumpTable("area_stage_user", "area_id, stage_no") +
           dumpTable("area_chara_user", "area_id, chara_id") + dumpTable("chara_user", "chara_id") +
           dumpTable("chara_talk_user", "chara_id, talk_id") + dumpTable("chara_main_user", "main_chara_id") +
           dumpTable("item_user", "id");
}

int countRows(const std::string& sql) {
    int n = -1;
    SqliteManager::getInstance()->select(sql, [&](sqlite3_stmt* s) {
        if (sqlite3_step(s) == SQLITE_ROW) n = sqlite3_column_int(s, 0);
    });
    return n;
}

TEST(Upgrade, TheUpdateKeepsProgressAndBringsItsContent) {
    const std::vector<std::string> versions = {"1.0.1", "1.0.2"};
    const std::vector<std::string> shipped = shippedVersions();
    ASSERT_GE(shipped.size(), 2u);
    ASSERT_EQ(std::vector<std::string>(shipped.begin(), shipped.begin() + 2), versions);
    qptest::TempDataDir dir;

    // The first release, and a player's first steps in it.
    installVersions(dir, {"1.0.1"});
    ASSERT_EQ(bootstrap(), (std::vector<std::string>{"1.0.1"}));
    const std::string newStages = "select count(*) from stage where stage_id in (5019, 5020);";
    EXPECT_EQ(countRows(newStages), 0);

    clearStage(AreaData::kTutorialAreaId, 1);
    for (int n = 1; n <= 5; ++n) clearStage(1, n);
    ASSERT_TRUE(openNextLock(1));
    clearStage(1, 6, StageData::selectStage(AreaData::selectAreaStage(1, 6).stage_id).step_count);
    auto* settings = UserDefaultManager::getInstance();
    settings->setFloat(UserDefaultManager::BGM_VOLUME, 0.25f);
    const std::string before = progressDump();
    const std::string corrected = "tutorial_puzzle_square_rule";  // a text the update corrects
    const std::string firstText = MsgData::selectMsgMap().at(corrected);
    EXPECT_NE(before.find("1|1|11|0"), std::string::npos) << before;  // lock 1 open, 11 stars
    EXPECT_NE(before.find("1|6|1"), std::string::npos) << before;     // stage 6 cleared once

    // The update: only its own scripts run, and nothing the player has is touched.
    installVersions(dir, versions);
    EXPECT_FALSE(AppDataMaker::check());
    ASSERT_EQ(bootstrap(), (std::vector<std::string>{"1.0.2"}));
    EXPECT_TRUE(AppDataMaker::check());
    EXPECT_EQ(progressDump(), before);
    EXPECT_FLOAT_EQ(settings->getFloat(UserDefaultManager::BGM_VOLUME), 0.25f);

    // Its content: the new puzzle challenges, whole.
    EXPECT_EQ(countRows(newStages), 2);
    for (int id : {5019, 5020}) {
        const Stage stage = StageData::selectStage(id);
        EXPECT_GE(int(StageData::selectStageHintList(id).size()), stage.perfect_count) << id;
        EXPECT_FALSE(StageData::selectStageSquareList(id).empty()) << id;
    }

    // And its corrected text, in place of the first one rather than beside it.
    EXPECT_NE(MsgData::selectMsgMap().at(corrected), firstText);
    EXPECT_EQ(countRows("select count(*) from msg where msg_key = '" + corrected + "';"), 1);
    EXPECT_EQ(
        countRows("select count(*) from (select msg_key from msg group by msg_key having count(*) > 1);"), 0);

    // And the player goes on: the next lock still opens with the stars the stages before it give.
    for (int n = 6; n <= 10; ++n) clearStage(1, n);
    EXPECT_TRUE(openNextLock(1));
}

std::set<int> openTalks(int charaId) {
    std::set<int> out;
    for (const CharaTalkUser& row : CharaUserData::selectCharaTalkUserList(charaId)) out.insert(row.talk_id);
    return out;
}

TEST(Upgrade, TheResidentsUpdateKeepsProgressAndItsResidentsAreMetByTheRules) {
    const std::vector<std::string> versions = shippedVersions();
    ASSERT_EQ(versions, (std::vector<std::string>{"1.0.1", "1.0.2", "1.0.3"}));
    qptest::TempDataDir dir;

    // Everything of 1.0.2 done: every stage perfect, every lock open, every capsule machine complete.
    installVersions(dir, {"1.0.1", "1.0.2"});
    ASSERT_EQ(bootstrap(), (std::vector<std::string>{"1.0.1", "1.0.2"}));
    clearStage(AreaData::kTutorialAreaId, 1);
    playEverythingOpen();
    for (int areaId : {1, 2, 3}) {
        for (int charaId : capsuleCandidates(areaId)) drawCapsule(areaId, charaId);
        ASSERT_TRUE(capsuleCandidates(areaId).empty()) << "area " << areaId;
    }
    EXPECT_EQ(CharaData::selectChara(27).chara_id, -1);
    const std::string before = progressDump();

    installVersions(dir, versions);
    ASSERT_EQ(bootstrap(), (std::vector<std::string>{"1.0.3"}));
    EXPECT_EQ(progressDump(), before);

    // The new residents live in areas 2 and 3, which hold every star already; their machines offer them.
    EXPECT_EQ(capsuleCandidates(1), std::vector<int>{});
    EXPECT_EQ(capsuleCandidates(2), std::vector<int>{27});
    EXPECT_EQ(capsuleCandidates(3), std::vector<int>{32});
    drawCapsule(2, 27);
    drawCapsule(3, 32);
    // Met with the meeting talk and the talks of stages the player has cleared before the update.
    EXPECT_EQ(openTalks(27), (std::set<int>{2701, 2702, 2704}));
    EXPECT_EQ(openTalks(32), (std::set<int>{3201, 3202, 3204}));

    // Each invites one of 1.0.2's challenges, and winning it opens the talk that follows it.
    for (const auto& [charaId, stageId, talkId] : {std::tuple{27, 5019, 2703}, std::tuple{32, 5020, 3203}}) {
        SCOPED_TRACE("character " + std::to_string(charaId));
        EXPECT_FALSE(
            CharaData::selectCharaActionTalkList(90000 + CharaData::selectChara(charaId).chara_value).empty())
            << "no invitation";
        std::vector<CharaAction> challenges;
        for (const CharaAction& a :
             CharaData::selectCharaActionList(charaId, CharaData::selectCharaActionGroupList(charaId, 1)))
            if (a.action_open_type == CharaAction::OPEN_ON_PUZZLE_CHALLENGE) challenges.push_back(a);
        ASSERT_EQ(challenges.size(), 1u);
        EXPECT_EQ(challenges[0].action_open_param, std::to_string(stageId));
        EXPECT_EQ(challenges[0].target_id, talkId);
        StageClearRecord::recordOnTalk(charaId, talkId);
        EXPECT_TRUE(openTalks(charaId).count(talkId));
    }
}

}  // namespace
