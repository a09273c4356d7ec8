// Playing the shipped content the way the game stores it, without the scenes: a clear goes through the
// game's own clear record (stars, opened areas and stages, the talks it opens), opening a lock writes
// what the map's lock coordinator writes (the lock number, the stage rows behind it and the characters
// it brings), a first visit what the area scene writes, and a capsule draw what the capsule machine
// writes.
#pragma once

#include <string>
#include <vector>

#include "area/AreaStore.h"
#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "data/CharaUserData.h"
#include "data/CharacterDataManager.h"
#include "data/SqliteManager.h"
#include "gacha/SceneGacha.h"
#include "puzzle/StageClearRecord.h"
#include "puzzle/StageData.h"

namespace contenttest {

// Clears an open stage with `count` counted moves (its perfect count when count < 0).
inline void clearStage(int areaId, int stageNo, int count = -1) {
    const AreaStage entry = AreaData::selectAreaStage(areaId, stageNo);
    const Stage stage = StageData::selectStage(entry.stage_id);
    StageClearRecord::AreaPlay play;
    play.area_id = areaId;
    play.stage_no = stageNo;
    play.perfect_count = stage.perfect_count;
    play.areaUser = AreaUserData::selectAreaUser(areaId);
    play.areaStageUser = AreaUserData::selectAreaStageUser(areaId, stageNo);
    play.isTutorial = areaId == AreaData::kTutorialAreaId;
    StageClearRecord::recordOnArea(play, count < 0 ? stage.perfect_count : count);
}

// The area's next closed lock (lock_no 0 when every lock is open).
inline AreaLock nextLock(int areaId) {
    const std::vector<AreaLock> upper =
        AreaData::selectAreaLockListUpper(areaId, AreaUserData::selectAreaUser(areaId).open_lock_no);
    return upper.empty() ? AreaLock{} : upper.front();
}

// Opens the next lock when the area's stars reach it, stored as the map stores an opening; false
// otherwise.
inline bool openNextLock(int areaId) {
    const std::vector<AreaLock> upper =
        AreaData::selectAreaLockListUpper(areaId, AreaUserData::selectAreaUser(areaId).open_lock_no);
    if (upper.empty() || AreaUserData::selectAreaUser(areaId).star_count < upper.front().open_star_count)
        return false;
    const int last =
        upper.size() > 1 ? upper[1].stage_no_from - 1 : AreaData::selectAreaStageList(areaId).back().stage_no;
    area::storeLockOpening(upper.front(), last);
    return true;
}

// The first visit of an area (its first-reward characters), once, as the map stores it.
inline void visitArea(int areaId) {
    if (!AreaUserData::selectAreaUser(areaId).is_non_first) area::storeFirstVisit(areaId);
}

// Plays every area as far as it goes: visits each open area, clears every open stage perfectly and opens
// each lock as soon as the stars allow, until nothing more opens. The capsule machines are left alone.
inline void playEverythingOpen() {
    for (bool changed = true; changed;) {
        changed = false;
        for (const Area& area : AreaData::selectAreaListExcludeTutorial()) {
            const int id = area.area_id;
            if (AreaUserData::selectAreaUserMap(std::vector<int>{id}).empty()) continue;  // not open yet
            if (!AreaUserData::selectAreaUser(id).is_non_first) {
                visitArea(id);
                changed = true;
            }
            for (const AreaStageUser& row : AreaUserData::selectAreaStageUserList(id)) {
                if (row.star_count == 2) continue;
                clearStage(id, row.stage_no);
                changed = true;
            }
            changed = openNextLock(id) || changed;
        }
    }
}

// The area's residents the capsule machine can still hand out, ascending.
inline std::vector<int> capsuleCandidates(int areaId) {
    const std::map<int, AreaChara> all = AreaData::selectAreaCharaMapByArea(areaId);
    const std::map<int, AreaCharaUser> owned = AreaUserData::selectAreaCharaUserMapByArea(areaId);
    std::vector<int> out;
    for (const auto& entry : all)
        if (!owned.count(entry.first)) out.push_back(entry.first);
    return out;
}

// One capsule draw of `charaId` in the area, stored by the capsule machine's own writer.
inline void drawCapsule(int areaId, int charaId) {
    AreaChara drawn;
    drawn.area_id = areaId;
    drawn.chara_id = charaId;
    SceneGacha::updateData(drawn);
}

}  // namespace contenttest
