// Readers and writers of the character progress tables.
#include "data/CharaUserData.h"

#include <stdexcept>

#include "data/SqliteQuery.h"

using namespace SqliteQuery;

namespace {

// Stores which characters the player owns and which talks are open, and answers queries about
// both. The two marks run in opposite directions: is_new starts at 1 and is cleared, while
// is_shown starts at 0 and is set. Inserts skip rows that already exist, so granting a character
// or talk again leaves its mark alone. A row has to be inserted before an update can affect it.
SqliteManager* db() {
    return SqliteManager::getInstance();
}

CharaUser makeCharaUser(sqlite3_stmt* s) {
    return CharaUser{columnInt(s, 0), columnInt(s, 1) != 0};
}

CharaTalkUser makeCharaTalkUser(sqlite3_stmt* s) {
    return CharaTalkUser{columnInt(s, 0), columnInt(s, 1), columnInt(s, 2) != 0};
}

std::map<int, CharaUser> charaUserMap(const std::string& sql) {
    std::map<int, CharaUser> map;
    for (const CharaUser& row : selectList<CharaUser>(sql, makeCharaUser)) map.emplace(row.chara_id, row);
    return map;
}

}  // namespace

bool CharaUserData::isExistsNew() {
    int count = 0;
    db()->select("select count(1) from chara_user where is_new = 1;", [&](sqlite3_stmt* stmt) {
        // The callback has to step the statement itself. If the step yields no row, count stays 0
        // and the answer is false.
        if (sqlite3_step(stmt) == SQLITE_ROW) count = columnInt(stmt, 0);
    });
    return count >= 1;
}

CharaUser CharaUserData::selectCharaUser(int charaId) {
    return selectSingle(format("select * from chara_user where chara_id = %d;", charaId),
                        CharaUser{-1, false}, makeCharaUser);
}

int CharaUserData::selectCharaMainUser() {
    // Only the first column is read, and the -1 default makes the result a plain int instead of a
    // row struct.
    return selectSingle("select * from chara_main_user limit 0, 1;", -1,
                        [](sqlite3_stmt* s) { return columnInt(s, 0); });
}

std::map<int, CharaUser> CharaUserData::selectCharaUserMap() {
    return charaUserMap("select * from chara_user where chara_id <> 45;");
}

std::map<int, CharaUser> CharaUserData::selectCharaUserMap(const std::vector<int>& charaIds) {
    // An empty list means no characters, whereas the overload without arguments reads all owned
    // ones except 45.
    if (charaIds.empty()) return {};
    return charaUserMap(format("select * from chara_user where chara_id in (%s) and chara_id <> 45;",
                               joinIds(charaIds).c_str()));
}

std::map<int, CharaUser> CharaUserData::selectCharaUserMap(const std::vector<Chara>& charas) {
    std::vector<int> ids;
    for (const Chara& chara : charas) ids.push_back(chara.chara_id);
    // Characters the player does not own have no entry in the result, so a missing key means not
    // owned.
    return selectCharaUserMap(ids);
}

void CharaUserData::insertIgnoreCharaUserList(const std::vector<int>& charaIds) {
    if (charaIds.empty()) return;
    std::vector<std::string> tuples;
    // The second value is is_new, so character 7 becomes "7,1". The statement names no columns and
    // relies on this order.
    for (int charaId : charaIds) tuples.push_back(format("%d,%d", charaId, 1));
    db()->insertOrUpdate(format("insert or ignore into chara_user values %s;", tupleList(tuples).c_str()));
}

void CharaUserData::updateCharaUserIsNewAll() {
    db()->insertOrUpdate("update chara_user set is_new = 0 where is_new = 1;");
}

void CharaUserData::updateCharaUserIsNewChara(const std::vector<int>& charaIds) {
    if (charaIds.empty()) return;
    db()->insertOrUpdate(
        format("update chara_user set is_new = 0 where chara_id in (%s);", joinIds(charaIds).c_str()));
}

std::map<int, std::vector<CharaTalkUser>> CharaUserData::selectCharaTalkUserMap(
    const std::vector<int>& charaIds) {
    std::map<int, std::vector<CharaTalkUser>> map;
    if (charaIds.empty()) return map;
    for (const CharaTalkUser& row : selectList<CharaTalkUser>(
             format("select * from chara_talk_user where chara_id in (%s);", joinIds(charaIds).c_str()),
             makeCharaTalkUser)) {
        // A character without opened talks gets no key, which selectCharaTalkUserList relies on to
        // detect that case.
        map[row.chara_id].push_back(row);
    }
    return map;
}

std::vector<CharaTalkUser> CharaUserData::selectCharaTalkUserList(int charaId) {
    std::map<int, std::vector<CharaTalkUser>> map = selectCharaTalkUserMap(std::vector<int>{charaId});
    auto it = map.find(charaId);
    if (it == map.end())
        throw std::out_of_range("character " + std::to_string(charaId) + " has no opened talk");
    // Moves the list out of the local map, which is about to be destroyed, instead of copying it.
    return std::move(it->second);
}

void CharaUserData::insertIgnoreCharaTalkUser(int charaId, int talkId) {
    db()->insertOrUpdate(
        format("insert or ignore into chara_talk_user values (%d, %d, %d);", charaId, talkId, 0));
}

void CharaUserData::insertIgnoreCharaTalkUser(const std::map<int, std::vector<int>>& talkIdsByChara) {
    std::vector<std::string> tuples;
    for (const auto& [charaId, talkIds] : talkIdsByChara) {
        // Talks 10 and 11 for character 3 and talk 20 for character 5 become "3,10,0", "3,11,0"
        // and "5,20,0"; the last 0 is is_shown.
        for (int talkId : talkIds) tuples.push_back(format("%d,%d,%d", charaId, talkId, 0));
    }
    // The tuples are tested instead of the map, because a map whose characters all have empty talk
    // lists also leaves nothing to insert.
    if (tuples.empty()) return;
    db()->insertOrUpdate(
        format("insert or ignore into chara_talk_user values %s;", tupleList(tuples).c_str()));
}

void CharaUserData::updateCharaUserTalkUserIsShown(int charaId, int talkId) {
    // Both ids are needed in the condition, since a character can have several talks and only the
    // one just shown may be marked.
    db()->insertOrUpdate(
        format("update chara_talk_user set is_shown = %d where chara_id = %d and talk_id = %d;", 1, charaId,
               talkId));
}
