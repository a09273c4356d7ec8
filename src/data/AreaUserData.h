// The player's progress by area: opened areas, opened stages with their stars, and the characters met in
// each area. Rows are only added with "insert or ignore" (the tables' unique keys make that repeatable)
// and changed with "update"; nothing deletes a row. The writers run inside their callers' transactions.
#pragma once

#include <map>
#include <vector>

#include "data/AreaData.h"

// One row of table area_user: an opened area.
struct AreaUser {
    int area_id = 0;
    int open_lock_no = 0;       // the last opened lock, 0 for none
    int star_count = 0;         // sum of the area's stage stars
    bool is_non_first = false;  // the first visit was handled
};

// One row of table area_stage_user: an opened stage.
struct AreaStageUser {
    int area_id = 0;
    int stage_no = 0;
    int star_count = 0;  // 0 open, 1 cleared, 2 cleared perfectly
};

// One row of table area_chara_user: the player has met the character in the area.
struct AreaCharaUser {
    int area_id = 0;
    int chara_id = 0;
};

class AreaUserData {
public:
    static void insertIgnore(int areaId, int openLockNo, int starCount);
    static void updateAreaLockOpen(int areaId, int lockNo);
    static void updateAreaStarCount(int areaId, int starCount);
    // Sets the area's star count to the sum of its stage rows' stars.
    static void updateAreaStarCountFromStages(int areaId);
    static void updateAreaIsNonFirst(int areaId);

    static std::map<int, AreaUser> selectAreaUserMap(const std::vector<int>& areaIds);
    static std::map<int, AreaUser> selectAreaUserMap(const std::vector<Area>& areas);
    // All fields 0 when the area has no row.
    static AreaUser selectAreaUser(int areaId);

    static AreaStageUser selectAreaStageUser(int areaId, int stageNo);      // area_id -1 when absent
    static std::vector<AreaStageUser> selectAreaStageUserList(int areaId);  // by stage_no
    // All rows in one statement; an empty list writes nothing.
    static void insertIgnoreAreaStageList(const std::vector<AreaStageUser>& stages);
    static void updateAreaStageClear(int areaId, int stageNo, int starCount);

    static AreaCharaUser selectAreaChara(int areaId, int charaId);                 // area_id -1 when absent
    static std::map<int, AreaCharaUser> selectAreaCharaUserMapByArea(int areaId);  // without character 45
    static std::map<int, AreaCharaUser> selectAreaCharaUserMapByChara(int charaId);
    static void insertIgnoreAreaCharaUserList(int areaId, const std::vector<int>& charaIds);
};
