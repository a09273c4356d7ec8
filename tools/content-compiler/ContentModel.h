// The authored content of the game in memory: every row of the master tables and the first user rows,
// each with the place in content/ it was written, grouped by data version. The rows are the game's own
// records, so the column order the scripts write is the order the game reads.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "data/CharaData.h"
#include "data/CharaUserData.h"
#include "data/GachaData.h"
#include "data/ItemData.h"
#include "data/ItemUserData.h"
#include "stagelib/StageRecord.h"

namespace content {

using stagetool::SourcePos;

// A row with where it was written.
template <typename T>
struct Sourced {
    T row;
    SourcePos pos;
};

struct Talk {
    int talk_id = 0;
    SourcePos pos;
    std::vector<Sourced<CharaActionTalk>> rows;
    std::vector<Sourced<CharaActionTalkFirst>> first;
};

struct Message {
    std::string key;
    std::string text;
    SourcePos pos;
};

// One data version's content.
struct VersionContent {
    std::string version;
    std::vector<stagetool::StageRecord> stages;

    std::vector<Sourced<Area>> areas;
    std::vector<Sourced<AreaOpen>> areaOpens;
    std::vector<Sourced<AreaFirstReward>> firstRewards;
    std::vector<Sourced<AreaLock>> locks;
    std::vector<Sourced<AreaStage>> areaStages;
    std::vector<Sourced<AreaChara>> areaCharas;

    std::vector<Sourced<Chara>> charas;
    std::vector<Sourced<CharaAction>> actions;
    std::vector<Sourced<CharaActionGroup>> groups;
    std::vector<Sourced<CharaActionAnime>> animeSteps;
    std::vector<Talk> talks;

    std::vector<Message> messages;
    std::vector<Sourced<Item>> items;
    std::vector<Sourced<GachaItemCommon>> gachaItems;

    std::vector<Sourced<AreaUser>> areaUsers;
    std::vector<Sourced<AreaStageUser>> areaStageUsers;
    std::vector<Sourced<AreaCharaUser>> areaCharaUsers;
    std::vector<Sourced<CharaUser>> charaUsers;
    std::vector<Sourced<CharaTalkUser>> charaTalkUsers;
    std::vector<Sourced<int>> mainCharas;  // chara_main_user
    std::vector<Sourced<ItemUser>> itemUsers;
};

struct Content {
    std::string root;                      // the content folder
    std::vector<VersionContent> versions;  // oldest first
};

}  // namespace content
