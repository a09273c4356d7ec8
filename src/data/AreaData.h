// The area master tables (areas, their opening condition, first-visit rewards, locks, stages and
// residents) and their readers. Each reader runs one fixed query with integer ids formatted in and reads
// every column by position; a single-record read answers a record whose first field is -1 when no row
// matched; in the maps the first row of a key wins.
#pragma once

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

// One row of table area.
struct Area {
    int area_id = 0;        // also the number in the area's image names and its message key "area_%d"
    int area_no = 0;        // display order
    std::string area_text;  // message key of the area's name in the puzzle menu
    int bg_column_count = 0;
    int bg_row_count = 0;
    bool area_flag = false;
    int area_value = 0;
};

// One row of table area_open: when an area becomes available.
struct AreaOpen {
    enum eOPEN_TYPE {
        AREA_STAR = 0,  // open_param "source area id,star count": that area's star total reaches the count
    };
    int area_id = 0;
    int open_type = AREA_STAR;
    std::string open_param;
};

// One row of table area_first_reward: what the first visit of an area grants.
struct AreaFirstReward {
    enum eREWARD_TYPE {
        CHARA = 0,  // reward_param is a character id in decimal
    };
    int area_id = 0;
    int reward_type = CHARA;
    std::string reward_param;
    int reward_value = 0;
};

// One row of table area_lock: a cloud hiding the stages from stage_no_from up to the next lock's.
struct AreaLock {
    int area_id = 0;
    int lock_no = 0;
    int open_star_count = 0;     // area star total that opens it
    std::string open_chara_ids;  // comma-separated characters that appear when it opens, may be empty
    int stage_no_from = 0;
};

// One row of table area_stage: which puzzle stage is at which place of an area.
struct AreaStage {
    int area_id = 0;
    int stage_no = 0;  // from 1 without gaps
    int stage_id = 0;
};

// One row of table area_chara: a character living in an area, with its action group there.
struct AreaChara {
    int area_id = 0;
    int chara_id = 0;
    int action_group_no = 0;
};

class AreaData {
public:
    static constexpr int kTutorialAreaId = 99999;
    // The area-completion character: it has resident rows, but the by-area map leaves it out.
    static constexpr int kCompleteCharaId = 45;

    static Area selectArea(int areaId);
    static std::vector<Area> selectAreaList();  // by area_no
    static std::vector<Area> selectAreaListExcludeTutorial();
    static AreaOpen selectAreaOpen(int areaId);
    static std::vector<AreaOpen> selectAreaOpenList(AreaOpen::eOPEN_TYPE openType);
    static std::vector<AreaFirstReward> selectAreaFirstRewardList(int areaId);
    // The lock with the lowest number; area_id -1 when the area has none.
    static AreaLock selectAreaLockFirst(int areaId);
    // The locks after lockNo, ascending.
    static std::vector<AreaLock> selectAreaLockListUpper(int areaId, int lockNo);
    static AreaStage selectAreaStage(int areaId, int stageNo);
    static std::vector<AreaStage> selectAreaStageList(int areaId);
    // The stages before stageNo, ascending.
    static std::vector<AreaStage> selectAreaStageListStageNoLess(int areaId, int stageNo);
    // chara_id -> resident row, without character 45.
    static std::map<int, AreaChara> selectAreaCharaMapByArea(int areaId);
    // area_id -> resident row of the character.
    static std::map<int, AreaChara> selectAreaCharaMapByChara(int charaId);

    static AreaStage makeAreaStage(sqlite3_stmt* stmt);
};
