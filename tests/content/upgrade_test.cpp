// The update path with the shipped data: a player installs the game as first released (1.0.1), plays the
// tutorial and the first stages, opens a lock, and then gets the update 1.0.2. Only the new version's
// scripts run; every progress row and setting is as it was, the update's puzzle challenges are there and
// its corrected text replaces the first one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentPackage.h"
#include "Progress.h"
#include "data/MsgData.h"
#include "data/UserDefaultManager.h"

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
    const std::vector<std::string> versions = shippedVersions();
    ASSERT_EQ(versions, (std::vector<std::string>{"1.0.1", "1.0.2"}));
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

}  // namespace
