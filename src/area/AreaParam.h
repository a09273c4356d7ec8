// The shared state of one area map: everything the map reads from the database at start, the two
// layers its modules draw on, and the hub they talk through. The scene owns it; the mediator and every
// module hold a pointer to it, and a few modules replace parts of it as the player opens locks.
#pragma once

#include <map>
#include <vector>

#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "data/CharaData.h"
#include "data/CharaUserData.h"

namespace eng {
class Node;
}

namespace area {

class AreaMediator;

struct AreaParam {
    AreaMediator* mediator = nullptr;
    eng::Node* fieldLayer = nullptr;  // moved and scaled by the field's scroller
    eng::Node* uiLayer = nullptr;     // fixed on screen, above the field
    int focusStageNo = 1;             // the stage the map centres on at start
    bool isTalkReserved = false;
    int reservedTalkCharaId = 0;
    int reservedTalkId = 0;

    Area area;                                      // the shown area
    std::vector<Area> areaList;                     // every area but the tutorial one, by area_no
    std::vector<AreaLock> lockList;                 // closed locks, the next one first
    std::vector<AreaStage> stageList;               // by stage_no, contiguous from 1
    std::map<int, AreaChara> areaCharaDataMap;      // the area's residents
    AreaUser areaUser;                              // as read at scene start
    std::map<int, AreaUser> areaUserMap;            // the opened areas
    std::vector<AreaStageUser> stageUserList;       // one row per playable stage, by stage_no
    std::map<int, AreaCharaUser> areaCharaUserMap;  // characters met in this area
    std::map<int, CharaUser> charaUserMap;          // every owned character
    std::map<int, std::vector<CharaTalkUser>> charaTalkUserMap;  // opened talks of the met characters
    std::map<int, Chara> charaMap;                               // master rows of the met characters
    int mainCharaId = -1;                                        // the player's own character
};

}  // namespace area
