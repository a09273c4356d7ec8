// Readers of the area master tables.
#include "data/AreaData.h"

#include "data/SqliteQuery.h"

using namespace SqliteQuery;

namespace {

// Columns are read by position and the queries use `select *`, so the column order of the table
// must match the field order here. Adding or moving a column means changing its maker too.
Area makeArea(sqlite3_stmt* s) {
    return Area{columnInt(s, 0), columnInt(s, 1),      columnText(s, 2), columnInt(s, 3),
                columnInt(s, 4), columnInt(s, 5) != 0, columnInt(s, 6)};
}

AreaOpen makeAreaOpen(sqlite3_stmt* s) {
    return AreaOpen{columnInt(s, 0), columnInt(s, 1), columnText(s, 2)};
}

AreaFirstReward makeAreaFirstReward(sqlite3_stmt* s) {
    return AreaFirstReward{columnInt(s, 0), columnInt(s, 1), columnText(s, 2), columnInt(s, 3)};
}

AreaLock makeAreaLock(sqlite3_stmt* s) {
    return AreaLock{columnInt(s, 0), columnInt(s, 1), columnInt(s, 2), columnText(s, 3), columnInt(s, 4)};
}

AreaChara makeAreaChara(sqlite3_stmt* s) {
    return AreaChara{columnInt(s, 0), columnInt(s, 1), columnInt(s, 2)};
}

// Keyed by one field; the first row of a key wins.
template <typename Key>
std::map<int, AreaChara> areaCharaMap(const std::string& sql, Key key) {
    std::map<int, AreaChara> map;
    // emplace leaves an existing key alone, so a second row with the same key is dropped. The
    // queries give no order, so which duplicate comes first is up to SQLite.
    for (AreaChara& row : selectList<AreaChara>(sql, makeAreaChara)) map.emplace(key(row), row);
    return map;
}

}  // namespace

// A member, unlike the file-local makers above; a query used with it must yield the columns of
// area_stage in table order.
AreaStage AreaData::makeAreaStage(sqlite3_stmt* s) {
    return AreaStage{columnInt(s, 0), columnInt(s, 1), columnInt(s, 2)};
}

// An unknown id gives an Area whose area_id is -1, so callers test that field before using the
// rest.
Area AreaData::selectArea(int areaId) {
    Area absent;
    absent.area_id = -1;
    return selectSingle(format("select * from area where area_id = %d;", areaId), absent, makeArea);
}

std::vector<Area> AreaData::selectAreaList() {
    return selectList<Area>("select * from area order by area_no;", makeArea);
}

// Sorted by area_no, not by id; the collection places its area tabs from left to right in this
// order.
std::vector<Area> AreaData::selectAreaListExcludeTutorial() {
    return selectList<Area>(
        format("select * from area where area_id <> %d order by area_no;", kTutorialAreaId), makeArea);
}

AreaOpen AreaData::selectAreaOpen(int areaId) {
    AreaOpen absent;
    absent.area_id = -1;
    return selectSingle(format("select * from area_open where area_id = %d;", areaId), absent, makeAreaOpen);
}

// The enum is cast to int for the %d, so its numeric values must equal those stored in open_type.
// Without an `order by`, callers can't rely on the order of the rows.
std::vector<AreaOpen> AreaData::selectAreaOpenList(AreaOpen::eOPEN_TYPE openType) {
    return selectList<AreaOpen>(format("select * from area_open where open_type = %d;", int(openType)),
                                makeAreaOpen);
}

std::vector<AreaFirstReward> AreaData::selectAreaFirstRewardList(int areaId) {
    return selectList<AreaFirstReward>(format("select * from area_first_reward where area_id = %d;", areaId),
                                       makeAreaFirstReward);
}

// Sorting by lock_no before the limit makes the single row the area's lowest lock; an area without
// locks gives area_id -1.
AreaLock AreaData::selectAreaLockFirst(int areaId) {
    AreaLock absent;
    absent.area_id = -1;
    return selectSingle(
        format("select * from area_lock where area_id = %d order by lock_no limit 0, 1;", areaId), absent,
        makeAreaLock);
}

// The bound is exclusive: with locks 1, 2 and 3, a lockNo of 1 gives 2 and 3, and a lockNo of 3
// gives an empty list.
std::vector<AreaLock> AreaData::selectAreaLockListUpper(int areaId, int lockNo) {
    return selectList<AreaLock>(
        format("select * from area_lock where area_id = %d and %d < lock_no order by lock_no;", areaId,
               lockNo),
        makeAreaLock);
}

// The fallback for a missing stage carries -1 in its first field.
AreaStage AreaData::selectAreaStage(int areaId, int stageNo) {
    return selectSingle(
        format("select * from area_stage where area_id = %d and stage_no = %d;", areaId, stageNo),
        AreaStage{-1, 0, 0}, makeAreaStage);
}

std::vector<AreaStage> AreaData::selectAreaStageList(int areaId) {
    return selectList<AreaStage>(
        format("select * from area_stage where area_id = %d order by stage_no;", areaId), makeAreaStage);
}

// Excludes stageNo itself: for 3 it gives the stages numbered below 3, in ascending order, and for
// the area's lowest stage an empty list.
std::vector<AreaStage> AreaData::selectAreaStageListStageNoLess(int areaId, int stageNo) {
    return selectList<AreaStage>(
        format("select * from area_stage where area_id = %d and stage_no < %d order by stage_no;", areaId,
               stageNo),
        makeAreaStage);
}

// Keyed by chara_id. Character 45 is left out here whatever the area, but
// selectAreaCharaMapByChara has no such filter and still returns its rows.
std::map<int, AreaChara> AreaData::selectAreaCharaMapByArea(int areaId) {
    return areaCharaMap(format("select * from area_chara where area_id = %d and chara_id <> 45;", areaId),
                        [](const AreaChara& row) { return row.chara_id; });
}

// Keyed by area_id, so walking the map goes by ascending id, which may differ from the area_no
// order of the area lists.
std::map<int, AreaChara> AreaData::selectAreaCharaMapByChara(int charaId) {
    return areaCharaMap(format("select * from area_chara where chara_id = %d;", charaId),
                        [](const AreaChara& row) { return row.area_id; });
}
