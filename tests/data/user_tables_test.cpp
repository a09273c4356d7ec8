// The progress-table readers and writers: the exact statements' effects, repeatable inserts, the
// multi-row lists, absent rows, and updates that must not apply.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "RecordText.h"
#include "data/AreaUserData.h"
#include "data/CharaUserData.h"
#include "data/ItemUserData.h"

namespace {

using qptest::queryInt;
using qptest::text;

// Runs the static readers and writers of three progress-table classes against a database loaded
// from world.sql anew for each test. Writers change rows, then readers fetch them and text turns
// the records into one string, with bars between fields, semicolons between entries and the key
// before each map entry, so a single comparison covers contents and order. Some expected values
// rest on rows from world.sql, such as area 1 and the starting item quantities.
class UserTablesTest : public ::testing::Test {
protected:
    qptest::FixtureDatabase db{"world.sql"};
};

TEST_F(UserTablesTest, AreaUserRows) {
    AreaUserData::insertIgnore(2, 1, 7);
    AreaUserData::insertIgnore(2, 5, 9);  // exists: nothing changes
    EXPECT_EQ(text(AreaUserData::selectAreaUser(2)), "2|1|7|0");
    AreaUserData::updateAreaLockOpen(2, 3);
    AreaUserData::updateAreaStarCount(2, 11);
    AreaUserData::updateAreaIsNonFirst(2);
    AreaUserData::updateAreaStarCount(8, 11);  // no row: nothing happens
    // Area 1 comes from world.sql, and area 8 has no row and is left out of the map instead of
    // appearing as zeros.
    EXPECT_EQ(text(AreaUserData::selectAreaUserMap(std::vector<int>{1, 2, 8})), "1: 1|0|0|0 ; 2: 2|3|11|1");
    EXPECT_EQ(text(AreaUserData::selectAreaUserMap(AreaData::selectAreaList())), "1: 1|0|0|0 ; 2: 2|3|11|1");
    EXPECT_EQ(text(AreaUserData::selectAreaUser(8)), "0|0|0|0") << "an absent area reads as zeros";
    EXPECT_TRUE(AreaUserData::selectAreaUserMap(std::vector<int>{}).empty());
}

TEST_F(UserTablesTest, AreaStageRowsKeepTheirStars) {
    AreaUserData::insertIgnoreAreaStageList({{2, 1, 0}, {2, 2, 0}, {2, 3, 0}});
    EXPECT_EQ(text(AreaUserData::selectAreaStageUserList(2)), "2|1|0 ; 2|2|0 ; 2|3|0");
    AreaUserData::updateAreaStageClear(2, 2, 2);
    // Stage 2 already has a row, so its 2 stars survive the 0 given here, while stage 4 is added
    // by the same call.
    AreaUserData::insertIgnoreAreaStageList({{2, 2, 0}, {2, 4, 0}});
    EXPECT_EQ(text(AreaUserData::selectAreaStageUserList(2)), "2|1|0 ; 2|2|2 ; 2|3|0 ; 2|4|0");
    EXPECT_EQ(text(AreaUserData::selectAreaStageUser(2, 2)), "2|2|2");
    // An absent stage is marked by area id -1, whereas an absent area reads as 0, so callers need
    // a different test for each.
    EXPECT_EQ(text(AreaUserData::selectAreaStageUser(2, 9)), "-1|0|0");
    AreaUserData::insertIgnoreAreaStageList({});
    EXPECT_EQ(queryInt("select count(1) from area_stage_user where area_id = 2;"), 4);
}

TEST_F(UserTablesTest, AreaCharaRows) {
    AreaUserData::insertIgnoreAreaCharaUserList(1, {2, 45, 3});
    AreaUserData::insertIgnoreAreaCharaUserList(1, {2});
    AreaUserData::insertIgnoreAreaCharaUserList(2, {2});
    // The row for 45 is stored all the same: the lookup by character further down returns it.
    EXPECT_EQ(text(AreaUserData::selectAreaCharaUserMapByArea(1)), "2: 1|2 ; 3: 1|3") << "45 never listed";
    EXPECT_EQ(text(AreaUserData::selectAreaCharaUserMapByChara(2)), "1: 1|2 ; 2: 2|2");
    EXPECT_EQ(text(AreaUserData::selectAreaCharaUserMapByChara(45)), "1: 1|45");
    EXPECT_EQ(text(AreaUserData::selectAreaChara(1, 3)), "1|3");
    EXPECT_EQ(text(AreaUserData::selectAreaChara(2, 3)), "-1|0");
}

TEST_F(UserTablesTest, CharaRowsAndTheirNewMark) {
    EXPECT_FALSE(CharaUserData::isExistsNew());
    CharaUserData::insertIgnoreCharaUserList({2, 3, 45});
    EXPECT_TRUE(CharaUserData::isExistsNew());
    // Clears the mark of the listed characters only; 3 and 45 stay new.
    CharaUserData::updateCharaUserIsNewChara({2});
    CharaUserData::insertIgnoreCharaUserList({2, 4});  // 2 is owned and keeps its mark
    EXPECT_EQ(text(CharaUserData::selectCharaUserMap()), "2: 2|0 ; 3: 3|1 ; 4: 4|1");
    // 45 has a row but is left out of the lists, and 9 has no row at all.
    EXPECT_EQ(text(CharaUserData::selectCharaUserMap(std::vector<int>{3, 45, 9})), "3: 3|1");
    EXPECT_EQ(text(CharaUserData::selectCharaUserMap(CharaData::selectCharaVlist({2, 4}))),
              "2: 2|0 ; 4: 4|1");
    // The single lookup does not filter, so it returns the 45 that the maps leave out.
    EXPECT_EQ(text(CharaUserData::selectCharaUser(45)), "45|1");
    EXPECT_EQ(text(CharaUserData::selectCharaUser(9)), "-1|0");
    CharaUserData::updateCharaUserIsNewAll();
    EXPECT_FALSE(CharaUserData::isExistsNew());
    EXPECT_EQ(CharaUserData::selectCharaMainUser(), 1);
}

TEST_F(UserTablesTest, TalkRows) {
    CharaUserData::insertIgnoreCharaTalkUser({{3, {511}}, {2, {500, 503}}});
    // Talk 502 is inserted after 503 but expected before it, so readers must not depend on
    // insertion order.
    CharaUserData::insertIgnoreCharaTalkUser(2, 502);
    CharaUserData::updateCharaUserTalkUserIsShown(2, 500);
    CharaUserData::insertIgnoreCharaTalkUser(2, 500);  // open already: stays shown
    EXPECT_EQ(text(CharaUserData::selectCharaTalkUserMap({2, 3, 4})),
              "2: 2|500|1 ; 2|502|0 ; 2|503|0 ; 3: 3|511|0");
    EXPECT_EQ(text(CharaUserData::selectCharaTalkUserList(3)), "3|511|0");
    // The list reader throws for a character without talks, while the map reader above just omits
    // character 4.
    EXPECT_THROW(CharaUserData::selectCharaTalkUserList(4), std::out_of_range);
    CharaUserData::insertIgnoreCharaTalkUser(std::map<int, std::vector<int>>{});
    // Three talks for character 2 and one for character 3; the repeated 500 and the empty map
    // added none.
    EXPECT_EQ(queryInt("select count(1) from chara_talk_user;"), 4);
}

TEST_F(UserTablesTest, MainCharaWithoutRow) {
    SqliteManager::getInstance()->insertOrUpdate("delete from chara_main_user;");
    EXPECT_EQ(CharaUserData::selectCharaMainUser(), -1);
}

TEST_F(UserTablesTest, ItemQuantities) {
    // Item 1 starts at 3: adding 4 and using 2 leaves 5, which the later use of 5 brings to
    // exactly 0.
    ItemUserData::updateGetItem(1, 4);
    ItemUserData::updateUseItem(1, 2);
    ItemUserData::updateUseItem(2, 1);  // more than held: unchanged, never below 0
    ItemUserData::updateUseItem(1, 5);  // exactly what is held
    EXPECT_EQ(text(ItemUserData::selectItemUserMap()), "1: 1|0 ; 2: 2|0");
    EXPECT_EQ(text(ItemUserData::selectItemUser(1)), "1|0");
    // A missing item row is an error, not a record marked with -1 as for stages and characters.
    EXPECT_THROW(ItemUserData::selectItemUser(7), SqliteError);
}

// The writers run inside their callers' transactions and commit together.
TEST_F(UserTablesTest, WritesInsideATransactionCommitTogether) {
    auto* sql = SqliteManager::getInstance();
    sql->startTransactionWithOpen();
    AreaUserData::insertIgnore(2, 0, 0);
    AreaUserData::insertIgnoreAreaStageList({{2, 1, 0}});
    CharaUserData::insertIgnoreCharaUserList({4});
    sql->rollbackTransactionWithClose();
    // Both tables are checked, since the rollback must undo the writes of different classes
    // together.
    EXPECT_EQ(AreaUserData::selectAreaStageUser(2, 1).area_id, -1);
    EXPECT_EQ(CharaUserData::selectCharaUser(4).chara_id, -1);

    // The same area and stage are inserted again, which takes effect only because the rollback
    // left no rows to ignore them for.
    sql->startTransactionWithOpen();
    AreaUserData::insertIgnore(2, 0, 0);
    AreaUserData::insertIgnoreAreaStageList({{2, 1, 0}});
    sql->commitTransactionWithClose();
    EXPECT_EQ(text(AreaUserData::selectAreaStageUser(2, 1)), "2|1|0");
}

}  // namespace
