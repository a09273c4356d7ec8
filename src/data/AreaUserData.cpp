// Readers and writers of the area progress tables.
#include "data/AreaUserData.h"

#include "data/SqliteQuery.h"

using namespace SqliteQuery;

namespace {

// Turns every progress request into one SQL statement and runs it on the shared SqliteManager
// instance. Reads use "select *" and pass each row to one of the make functions below, which take
// the columns by position; writes go through insertOrUpdate. Stars are held twice, per stage in
// area_stage_user and as a total in area_user, so a change to a stage's stars needs a following
// update of the area's star count. The updates reach only rows that an insert has already created
// and otherwise change nothing.
SqliteManager* db() {
    return SqliteManager::getInstance();
}

// The initializer follows both the member order of AreaUser and the column order of the table, so
// reordering either one shifts values into the wrong fields without a compile error.
AreaUser makeAreaUser(sqlite3_stmt* s) {
    return AreaUser{columnInt(s, 0), columnInt(s, 1), columnInt(s, 2), columnInt(s, 3) != 0};
}

AreaStageUser makeAreaStageUser(sqlite3_stmt* s) {
    return AreaStageUser{columnInt(s, 0), columnInt(s, 1), columnInt(s, 2)};
}

AreaCharaUser makeAreaCharaUser(sqlite3_stmt* s) {
    return AreaCharaUser{columnInt(s, 0), columnInt(s, 1)};
}

// The key function picks which of the two ids indexes the map. The query must fix the other id,
// because emplace keeps only the first row for a repeated key.
template <typename Key>
std::map<int, AreaCharaUser> areaCharaUserMap(const std::string& sql, Key key) {
    std::map<int, AreaCharaUser> map;
    for (const AreaCharaUser& row : selectList<AreaCharaUser>(sql, makeAreaCharaUser))
        map.emplace(key(row), row);
    return map;
}

}  // namespace

void AreaUserData::insertIgnore(int areaId, int openLockNo, int starCount) {
    // An area that already has a row keeps its lock, stars and visit mark, so repeating the call
    // cannot reset progress. The fixed 0 marks the first visit as not yet handled.
    db()->insertOrUpdate(
        format("insert or ignore into area_user (area_id, open_lock_no, star_count, is_non_first) values "
               "(%d, %d, %d, %d);",
               areaId, openLockNo, starCount, 0));
}

void AreaUserData::updateAreaLockOpen(int areaId, int lockNo) {
    db()->insertOrUpdate(
        format("update area_user set open_lock_no = %d where area_id = %d;", lockNo, areaId));
}

void AreaUserData::updateAreaStarCount(int areaId, int starCount) {
    db()->insertOrUpdate(
        format("update area_user set star_count = %d where area_id = %d;", starCount, areaId));
}

void AreaUserData::updateAreaStarCountFromStages(int areaId) {
    // The sum over no rows is NULL in SQL, and coalesce turns that into 0. Stage rows with 2, 1
    // and 0 stars give a total of 3. Stage rows must be written before this runs.
    db()->insertOrUpdate(
        format("update area_user set star_count = (select coalesce(sum(star_count), 0) from area_stage_user "
               "where area_id = %d) where area_id = %d;",
               areaId, areaId));
}

void AreaUserData::updateAreaIsNonFirst(int areaId) {
    db()->insertOrUpdate(format("update area_user set is_non_first = %d where area_id = %d;", 1, areaId));
}

std::map<int, AreaUser> AreaUserData::selectAreaUserMap(const std::vector<int>& areaIds) {
    std::map<int, AreaUser> map;
    if (areaIds.empty()) return map;
    // Areas without a row are missing from the map, so look them up with find.
    for (const AreaUser& row : selectList<AreaUser>(
             format("select * from area_user where area_id in (%s);", joinIds(areaIds).c_str()),
             makeAreaUser)) {
        map.emplace(row.area_id, row);
    }
    return map;
}

std::map<int, AreaUser> AreaUserData::selectAreaUserMap(const std::vector<Area>& areas) {
    std::vector<int> ids;
    for (const Area& area : areas) ids.push_back(area.area_id);
    return selectAreaUserMap(ids);
}

AreaUser AreaUserData::selectAreaUser(int areaId) {
    std::map<int, AreaUser> map = selectAreaUserMap(std::vector<int>{areaId});
    auto it = map.find(areaId);
    return it == map.end() ? AreaUser{} : it->second;
}

AreaStageUser AreaUserData::selectAreaStageUser(int areaId, int stageNo) {
    return selectSingle(
        format("select * from area_stage_user where area_id = %d and stage_no = %d;", areaId, stageNo),
        AreaStageUser{-1, 0, 0}, makeAreaStageUser);
}

std::vector<AreaStageUser> AreaUserData::selectAreaStageUserList(int areaId) {
    return selectList<AreaStageUser>(
        format("select * from area_stage_user where area_id = %d order by stage_no;", areaId),
        makeAreaStageUser);
}

void AreaUserData::insertIgnoreAreaStageList(const std::vector<AreaStageUser>& stages) {
    if (stages.empty()) return;
    std::vector<std::string> tuples;
    for (const AreaStageUser& s : stages)
        tuples.push_back(format("%d, %d, %d", s.area_id, s.stage_no, s.star_count));
    db()->insertOrUpdate(
        format("insert or ignore into area_stage_user (area_id, stage_no, star_count) values %s;",
               tupleList(tuples).c_str()));
}

void AreaUserData::updateAreaStageClear(int areaId, int stageNo, int starCount) {
    // The stored stars are overwritten without a comparison, so a lower count replaces a higher
    // one, and the total in area_user stays as it was.
    db()->insertOrUpdate(
        format("update area_stage_user set star_count = %d where area_id = %d and stage_no = %d;", starCount,
               areaId, stageNo));
}

AreaCharaUser AreaUserData::selectAreaChara(int areaId, int charaId) {
    return selectSingle(
        format("select * from area_chara_user where area_id = %d and chara_id = %d;", areaId, charaId),
        AreaCharaUser{-1, 0}, makeAreaCharaUser);
}

std::map<int, AreaCharaUser> AreaUserData::selectAreaCharaUserMapByArea(int areaId) {
    // The 45 is written out here, so changing AreaData::kCompleteCharaId does not change this
    // query.
    return areaCharaUserMap(
        format("select * from area_chara_user where area_id = %d and chara_id <> 45;", areaId),
        [](const AreaCharaUser& row) { return row.chara_id; });
}

std::map<int, AreaCharaUser> AreaUserData::selectAreaCharaUserMapByChara(int charaId) {
    return areaCharaUserMap(format("select * from area_chara_user where chara_id = %d;", charaId),
                            [](const AreaCharaUser& row) { return row.area_id; });
}

void AreaUserData::insertIgnoreAreaCharaUserList(int areaId, const std::vector<int>& charaIds) {
    if (charaIds.empty()) return;
    std::vector<std::string> tuples;
    for (int charaId : charaIds) tuples.push_back(format("%d, %d", areaId, charaId));
    // No columns are named, so the values must match the table's full column list in order:
    // area_id, then chara_id.
    db()->insertOrUpdate(
        format("insert or ignore into area_chara_user values %s;", tupleList(tuples).c_str()));
}
