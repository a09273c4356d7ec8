// The master-table readers against a small fixture world: every reader's query, record layout, order,
// absent rows, duplicate keys and the characters left out of lists.
#include <gtest/gtest.h>

#include <functional>

#include "DataFixture.h"
#include "RecordText.h"
#include "data/AreaData.h"
#include "data/CharaData.h"
#include "data/GachaData.h"
#include "data/ItemData.h"
#include "data/MsgData.h"

namespace {

using qptest::text;

// Runs the master-table readers as tables of cases, each pairing a label and a deferred read with
// the text its result should give. Fields are joined by "|", records by " ; ", and map entries
// start with their key, so column order and row order are both part of the comparison. The main
// fixture loads the same world for each test, and a separate test without that fixture covers
// missing tables. Reads that throw are checked outside the case tables, because an exception would
// end the loop before the remaining cases.
struct Case {
    const char* what;
    std::function<std::string()> read;
    const char* expected;
};

// EXPECT_EQ does not stop at a mismatch, so one run reports each wrong case by its label.
void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what;
}

class MasterReadersTest : public ::testing::Test {
protected:
    qptest::FixtureDatabase db{"world.sql"};
};

TEST_F(MasterReadersTest, AreaData) {
    // Area 99999 comes first because the list sorts by area_no, which is 0 there, and not by id.
    // An absent record comes back with id -1. Both bounds are exclusive: locks after 1 start at 2,
    // and stages before 3 end at 2. Character 45 is dropped when reading by area, yet its own rows
    // are returned when it is the one asked for.
    expectCases({
        {"area by id", [] { return text(AreaData::selectArea(1)); }, "1|1|area_text_1|3|4|1|10"},
        {"tutorial area by id", [] { return text(AreaData::selectArea(99999)); },
         "99999|0|area_text_tutorial|1|1|0|0"},
        {"absent area", [] { return text(AreaData::selectArea(7)); }, "-1|0||0|0|0|0"},
        {"areas by area_no", [] { return text(AreaData::selectAreaList()); },
         "99999|0|area_text_tutorial|1|1|0|0 ; 1|1|area_text_1|3|4|1|10 ; 2|2|area_text_2|2|5|0|20"},
        {"areas without the tutorial", [] { return text(AreaData::selectAreaListExcludeTutorial()); },
         "1|1|area_text_1|3|4|1|10 ; 2|2|area_text_2|2|5|0|20"},
        {"open condition", [] { return text(AreaData::selectAreaOpen(2)); }, "2|0|1,15"},
        {"absent open condition", [] { return text(AreaData::selectAreaOpen(1)); }, "-1|0|"},
        {"open conditions by type", [] { return text(AreaData::selectAreaOpenList(AreaOpen::AREA_STAR)); },
         "2|0|1,15 ; 3|0|2,30"},
        {"first rewards in table order", [] { return text(AreaData::selectAreaFirstRewardList(1)); },
         "1|0|2|0 ; 1|0|3|5"},
        {"first lock is the lowest number", [] { return text(AreaData::selectAreaLockFirst(1)); },
         "1|1|10|4,5|5"},
        {"area without locks", [] { return text(AreaData::selectAreaLockFirst(2)); }, "-1|0|0||0"},
        {"locks after lock 1", [] { return text(AreaData::selectAreaLockListUpper(1, 1)); },
         "1|2|20|6|9 ; 1|3|30||13"},
        {"locks after the last", [] { return text(AreaData::selectAreaLockListUpper(1, 3)); }, ""},
        {"stage by number", [] { return text(AreaData::selectAreaStage(1, 2)); }, "1|2|102"},
        {"absent stage", [] { return text(AreaData::selectAreaStage(1, 9)); }, "-1|0|0"},
        {"stages ascending", [] { return text(AreaData::selectAreaStageList(1)); },
         "1|1|101 ; 1|2|102 ; 1|3|103"},
        {"stages before 3", [] { return text(AreaData::selectAreaStageListStageNoLess(1, 3)); },
         "1|1|101 ; 1|2|102"},
        {"stages before 1", [] { return text(AreaData::selectAreaStageListStageNoLess(1, 1)); }, ""},
        {"residents without 45, first row of a key wins",
         [] { return text(AreaData::selectAreaCharaMapByArea(2)); }, "2: 2|2|2 ; 4: 2|4|1"},
        {"areas of 45", [] { return text(AreaData::selectAreaCharaMapByChara(45)); },
         "1: 1|45|1 ; 2: 2|45|1"},
    });
}

TEST_F(MasterReadersTest, CharaData) {
    // Empty vectors are written with their type because the second argument of
    // selectCharaActionList may be an int, a vector of numbers or a vector of group rows, and bare
    // braces would not say which. Animation paths come back with their %03d patterns unfilled.
    expectCases({
        {"character", [] { return text(CharaData::selectChara(2)); }, "2|name_2|profile_2|1|3"},
        {"absent character", [] { return text(CharaData::selectChara(8)); }, "-1|||0|0"},
        {"all but 45",
         [] {
             std::string ids;
             for (const Chara& c : CharaData::selectCharaVlist()) ids += std::to_string(c.chara_id) + " ";
             return ids;
         },
         "1 2 3 4 6 "},
        {"listed ids by id",
         [] {
             // Asked for as 4, 2 but returned as 2, 4: the result follows the id, not the request.
             return text(CharaData::selectCharaVlist({4, 2}));
         },
         "2|name_2|profile_2|1|3 ; 4|name_4|profile_4|0|0"},
        {"only 45", [] { return text(CharaData::selectCharaVlist({45})); }, ""},
        {"no ids", [] { return text(CharaData::selectCharaVlist(std::vector<int>{})); }, ""},
        {"map",
         [] {
             // Naming 45 in the request does not bring it back; only 3 is in the map.
             return text(CharaData::selectCharaMap({3, 45}));
         },
         "3: 3|name_3|profile_3|1|0"},
        {"actions by number",
         [] {
             // Action numbers are likewise returned ascending, 1 before 4, whatever order they are
             // passed in.
             return text(CharaData::selectCharaActionList(2, std::vector<int>{4, 1}));
         },
         "2|1|0|500|1|0| ; 2|4|0|502|1|2|301"},
        {"no action numbers", [] { return text(CharaData::selectCharaActionList(2, std::vector<int>{})); },
         ""},
        {"stage-clear talks",
         [] {
             // Here the two arguments are the action type and the opening kind, not a character,
             // so rows of characters 2, 3 and 4 come back together.
             return text(
                 CharaData::selectCharaActionList(CharaAction::TALK, CharaAction::OPEN_ON_STAGE_CLEAR));
         },
         "2|2|0|501|1|1|1,2 ; 3|1|0|510|1|1|1,3 ; 4|2|0|521|1|1|2,1"},
        {"actions of the character's group rows",
         [] {
             // The middle row belongs to character 3 and is passed over: actions 4 and 5 of
             // character 2 are returned, but not its action 1.
             return text(CharaData::selectCharaActionList(
                 2, std::vector<CharaActionGroup>{{2, 2, 4, 0}, {3, 1, 1, 0}, {2, 2, 5, 0}}));
         },
         "2|4|0|502|1|2|301 ; 2|5|0|503|1|0|"},
        {"group ascending", [] { return text(CharaData::selectCharaActionGroupList(2, 1)); },
         "2|1|1|0 ; 2|1|2|0 ; 2|1|3|0"},
        {"group map",
         [] {
             // The map goes from character to group number to rows. Within a group the rows are
             // not sorted, so group 1 of character 2 reads 3, 1, 2, whereas
             // selectCharaActionGroupList gives 1, 2, 3.
             return text(CharaData::selectCharaActionGroupMap(std::vector<int>{2, 3}));
         },
         "2: 1: 2|1|3|0 ; 2|1|1|0 ; 2|1|2|0 ; 2: 2|2|4|7 ; 2|2|5|0 ; 3: 1: 3|1|1|0 ; 3|1|2|0"},
        {"group map of one", [] { return text(CharaData::selectCharaActionGroupMap(4)); },
         "1: 4|1|1|0 ; 4|1|2|0"},
        {"animation steps", [] { return text(CharaData::selectCharaActionAnimeList(900)); },
         "900|0|1|image/character/chara_%03d/chara_%03d_02.png ; 900|0|2| ; "
         "900|0|3|image/character/chara_%03d/chara_%03d_01.png"},
        {"talk rows in insertion order, line breaks restored",
         [] { return text(CharaData::selectCharaActionTalkList(500)); },
         "500|0|1|0|1|101|Hello,\r\nthere ; 500|0|0|7|2|1000000|image/talk/picture.png ; "
         "500|0|3|0|0||type:shake|time:2"},
        {"talk entrances", [] { return text(CharaData::selectCharaActionTalkFirstList(500)); },
         "500|0|3 ; 500|1|2"},
    });
    // Character 1 is in the character list but has no groups. This reader throws for it instead of
    // returning an empty map, and the message must name the character.
    try {
        CharaData::selectCharaActionGroupMap(1);
        ADD_FAILURE() << "a character without groups must be an error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("character 1"), std::string::npos) << e.what();
    }
}

TEST_F(MasterReadersTest, MessagesItemsAndCapsuleItems) {
    std::map<std::string, std::string> messages = MsgData::selectMsgMap();
    // Opposite to the area's character map, where the first row of a key is kept.
    EXPECT_EQ(messages.at("greeting"), "second") << "the later row of a key wins";
    EXPECT_EQ(messages.at("count"), "%d/%d");
    EXPECT_EQ(text(ItemData::selectItem(1)), "1|5|heart");
    // A missing item throws, unlike a missing area or character, which gives a record with id -1.
    EXPECT_THROW(ItemData::selectItem(9), SqliteError);
    EXPECT_EQ(text(GachaData::selectGachaItemCommonList()), "3|1 ; 1|2");
}

// A reader whose table is missing answers like a table without rows.
TEST(MasterReadersEmpty, MissingTablesReadAsNoRows) {
    // Only a data folder is set up and no world is loaded, so the tables these readers query do
    // not exist.
    qptest::TempDataDir dir;
    EXPECT_EQ(AreaData::selectArea(1).area_id, -1);
    EXPECT_TRUE(AreaData::selectAreaList().empty());
    EXPECT_TRUE(CharaData::selectCharaMap({1, 2}).empty());
    EXPECT_TRUE(MsgData::selectMsgMap().empty());
}

}  // namespace
