// Progress derivation over the fixture world: which talks open when characters are obtained or a stage
// is cleared, what gets written, and the once-per-area collection event.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "RecordText.h"
#include "data/CharacterDataManager.h"
#include "data/UserDefaultManager.h"
#include "support/RecordingHost.h"

namespace {

using qptest::queryInt;
using qptest::text;

// Compares what the manager derives from the fixture world with expected lines of text, one line
// per result. A test first writes user rows through AreaUserData or CharaUserData and then asks
// the manager, so the stars and met characters stored earlier decide the answers that follow.
// GoogleTest builds a new fixture object for each test, while the manager is reached through
// getInstance. Calls to insertInTransaction stand between startTransactionWithOpen and
// commitTransactionWithClose, and the stored rows are read back after the commit.
std::string text(const CharacterDataManager::CreateData& d) {
    if (!d.isValid) return "invalid";
    return qptest::fields(d.areaId, text(d.charaIds)) + " talks " + text(d.openTalks);
}

std::string text(const CharacterDataManager::AreaStageClearData& d) {
    return d.isValid ? "talks " + text(d.openTalks) : "invalid";
}

class CharacterDataManagerTest : public ::testing::Test {
protected:
    qptest::FixtureDatabase db{"world.sql"};
    CharacterDataManager* manager = CharacterDataManager::getInstance();
};

TEST_F(CharacterDataManagerTest, IsOpenTalkByOpeningKind) {
    // Without this star talk 501, whose parameter is "1,2", would stay closed; MakeNewData shows
    // both states.
    AreaUserData::updateAreaStageClear(1, 2, 1);
    // The sixth field is the opening kind and the seventh its parameter, which a stage clear reads
    // as area and stage number: "1,3" is stage 3 of area 1.
    const std::pair<CharaAction, bool> cases[] = {
        {{2, 1, 0, 500, 1, CharaAction::OPEN_ON_OBTAIN, ""}, true},
        {{2, 1, 0, 500, 1, 7, ""}, true},  // unknown kinds open like kind 0
        {{2, 4, 0, 502, 1, CharaAction::OPEN_ON_PUZZLE_CHALLENGE, "301"}, false},
        {{2, 2, 0, 501, 1, CharaAction::OPEN_ON_STAGE_CLEAR, "1,2"}, true},   // stage 2 has a star
        {{3, 1, 0, 510, 1, CharaAction::OPEN_ON_STAGE_CLEAR, "1,3"}, false},  // stage 3 has none
        {{3, 1, 0, 510, 1, CharaAction::OPEN_ON_STAGE_CLEAR, "1,5"}, false},  // beyond the opened stages
        {{3, 1, 0, 510, 1, CharaAction::OPEN_ON_STAGE_CLEAR, "1,0"}, false},
        {{3, 1, 0, 510, 1, CharaAction::OPEN_ON_STAGE_CLEAR, "2,1"}, false},  // area without rows
    };
    for (const auto& [action, open] : cases) {
        EXPECT_EQ(manager->isOpenTalk(action), open) << text(action);
    }
    // A try block instead of EXPECT_THROW lets the test look into the message, which has to quote
    // the bad parameter.
    try {
        manager->isOpenTalk({3, 1, 0, 510, 1, CharaAction::OPEN_ON_STAGE_CLEAR, "1;3"});
        ADD_FAILURE() << "a malformed parameter must be an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"1;3\""), std::string::npos) << e.what();
    }
}

TEST_F(CharacterDataManagerTest, MakeNewData) {
    // In area 2 character 2 acts by group 2, which holds actions 4 and 5: action 4 waits for a
    // challenge and action 5 opens at once, so only talk 503 is listed. The characters keep the
    // order they were passed in, as {4, 2} shows.
    const std::tuple<int, std::vector<int>, const char*> cases[] = {
        {1, {}, "invalid"},
        {1, {3}, "invalid"},  // its talks open later (a stage not cleared, a challenge)
        {1, {2, 3}, "1|2 ; 3 talks 2: 500"},
        {1, {4, 2}, "1|4 ; 2 talks 2: 500"},  // 4 lives elsewhere and is recorded all the same
        {2, {2, 4}, "2|2 ; 4 talks 2: 503 ; 4: 520"},
    };
    for (const auto& [area, charas, expected] : cases) {
        EXPECT_EQ(text(manager->makeNewData(area, charas)), expected)
            << "area " << area << " with " << text(charas);
    }
    AreaUserData::updateAreaStageClear(1, 2, 1);
    EXPECT_EQ(text(manager->makeNewData(1, 2)), "1|2 talks 2: 500 ; 501");
    try {
        manager->makeNewData(1, 6);
        ADD_FAILURE() << "a resident without its action group must be an error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("character 6"), std::string::npos) << e.what();
    }
}

TEST_F(CharacterDataManagerTest, InsertingCreateDataIsRepeatableAndKeepsTheNewMark) {
    auto* sql = SqliteManager::getInstance();
    sql->startTransactionWithOpen();
    manager->insertInTransaction(manager->makeNewData(1, {3}));  // invalid: writes nothing
    sql->commitTransactionWithClose();
    EXPECT_EQ(queryInt("select count(1) from chara_user;"), 0);
    EXPECT_EQ(queryInt("select count(1) from area_chara_user;"), 0);

    // Character 3 has no open talk but is stored along with 2. The result is made once and
    // inserted twice, so both inserts carry the same rows.
    CharacterDataManager::CreateData data = manager->makeNewData(1, {2, 3});
    sql->startTransactionWithOpen();
    manager->insertInTransaction(data);
    sql->commitTransactionWithClose();
    // These two updates are what the second insert could undo: character 2 must stay at is_new 0
    // and talk 500 at is_shown 1, while the untouched character 3 keeps is_new 1.
    CharaUserData::updateCharaUserIsNewChara({2});
    CharaUserData::updateCharaUserTalkUserIsShown(2, 500);
    sql->startTransactionWithOpen();
    manager->insertInTransaction(data);
    sql->commitTransactionWithClose();

    EXPECT_EQ(text(CharaUserData::selectCharaUserMap()), "2: 2|0 ; 3: 3|1");
    EXPECT_EQ(text(AreaUserData::selectAreaCharaUserMapByArea(1)), "2: 1|2 ; 3: 1|3");
    EXPECT_EQ(text(CharaUserData::selectCharaTalkUserMap({2, 3})), "2: 2|500|1");
}

TEST_F(CharacterDataManagerTest, StageClearOpensTheTalksOfMetResidents) {
    // Only characters met in the area are considered, so 501 and 510 need these rows.
    AreaUserData::insertIgnoreAreaCharaUserList(1, {2, 3});
    AreaUserData::insertIgnoreAreaStageList({{2, 1, 0}});
    // Each record is the stage as it was before the clear: area, stage number, stars. With 0 or 1
    // star the talks are reported, with 2 they are not.
    const std::pair<AreaStageUser, const char*> cases[] = {
        {{1, 2, 0}, "talks 2: 501"},
        {{1, 2, 1}, "talks 2: 501"},  // cleared before, not perfectly
        {{1, 2, 2}, "invalid"},       // perfect already: nothing new
        {{1, 3, 0}, "talks 3: 510"},
        {{1, 1, 0}, "invalid"},  // no talk waits on stage 1
        {{-1, 0, 0}, "invalid"},
        {{2, 1, 0}, "invalid"},  // 4's talk is for area 2, stage 1, but 4 was not met there
    };
    for (const auto& [before, expected] : cases) {
        EXPECT_EQ(text(manager->makeAreaStageClearData(before)), expected) << text(before);
    }
    AreaUserData::insertIgnoreAreaCharaUserList(2, {4});
    // This overload takes area and stage number and depends on the stored row, which is why stage
    // 1 of area 2 was inserted above.
    EXPECT_EQ(text(manager->makeAreaStageClearData(2, 1)), "talks 4: 521");
    EXPECT_EQ(text(manager->makeAreaStageClearData(2, 5)), "invalid") << "no such stage row";

    auto* sql = SqliteManager::getInstance();
    sql->startTransactionWithOpen();
    manager->insertInTransaction(manager->makeAreaStageClearData(1, 2));
    // Talk 502 waits for a challenge, so isOpenTalk answers false for it; it gets its row through
    // this call instead.
    manager->insertTalkPuzzleChallengeSuccess(2, 502);
    sql->commitTransactionWithClose();
    EXPECT_EQ(text(CharaUserData::selectCharaTalkUserList(2)), "2|501|0 ; 2|502|0");
}

TEST_F(CharacterDataManagerTest, CollectionCompleteIsSentOncePerArea) {
    qptest::ScopedRecordingHost host;
    manager->analyzeCompleteIfNeed(2);
    // Area 2 needs characters 2 and 4. Two rows are stored here, so merely counting rows would
    // wrongly report the area as complete.
    AreaUserData::insertIgnoreAreaCharaUserList(2, {2, 45});
    manager->analyzeCompleteIfNeed(2);
    EXPECT_TRUE(host.calls().empty()) << "4 is still missing; 45 does not count";

    AreaUserData::insertIgnoreAreaCharaUserList(2, {4});
    manager->analyzeCompleteIfNeed(2);
    manager->analyzeCompleteIfNeed(2);
    EXPECT_EQ(host.described(),
              std::vector<std::string>{R"(sendLogBase("CollectionComplete", "areaId", 2))"});
    // The sent flag is kept under the area id as suffix, so area 2 being done leaves area 1 unset.
    EXPECT_TRUE(
        UserDefaultManager::getInstance()->getBool(UserDefaultManager::IS_SENT_COLLECTION_COMPLETE, "2"));
    EXPECT_FALSE(
        UserDefaultManager::getInstance()->getBool(UserDefaultManager::IS_SENT_COLLECTION_COMPLETE, "1"));
}

}  // namespace
