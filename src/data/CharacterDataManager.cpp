// Progress derivation: the talks that open for obtained characters and for cleared stages.
#include "data/CharacterDataManager.h"

#include <stdexcept>

#include "bridge/AnalyzeManager.h"
#include "data/AreaData.h"
#include "data/CharaUserData.h"
#include "data/UserDefaultManager.h"

namespace {

// Works out which talks a player gains and records them in two phases. The make methods join
// master rows with progress rows into a result whose isValid flag says whether there is anything
// to write, and the insertInTransaction overloads pass a valid result on to the insertIgnore
// calls. Both paths that check a stage condition use one parser, which throws on malformed text.
// The class has no fields of its own, so a result depends on what the tables hold when the make
// method runs.
struct AreaStageRef {
    int areaId;
    int stageNo;
};

// action_open_param of a stage-clear talk: "area id,stage number".
AreaStageRef parseStageParam(const CharaAction& action) {
    const std::string& param = action.action_open_param;
    AreaStageRef ref{};
    size_t used = 0;
    try {
        size_t comma = param.find(',');
        if (comma == std::string::npos) throw std::invalid_argument("no comma");
        // stoi stops at the first character that is not part of the number, so comparing `used`
        // with the length rejects trailing text: "3,12" gives area 3 and stage 12, while "3x,12"
        // stops at 1 with the comma at 2 and throws.
        ref.areaId = std::stoi(param.substr(0, comma), &used);
        if (used != comma) throw std::invalid_argument("area");
        std::string stage = param.substr(comma + 1);
        ref.stageNo = std::stoi(stage, &used);
        if (used != stage.size()) throw std::invalid_argument("stage");
    } catch (const std::logic_error&) {
        // The exceptions stoi throws for missing digits and for overflow both derive from
        // logic_error, so every malformed param ends in this one message naming the row.
        throw std::invalid_argument("chara_action of character " + std::to_string(action.chara_id) +
                                    ", action " + std::to_string(action.action_no) +
                                    ": action_open_param \"" + param + "\" is not \"area id,stage number\"");
    }
    return ref;
}

}  // namespace

CharacterDataManager* CharacterDataManager::getInstance() {
    static CharacterDataManager instance;
    return &instance;
}

CharacterDataManager::~CharacterDataManager() = default;

bool CharacterDataManager::isOpenTalk(const CharaAction& action) {
    switch (action.action_open_type) {
        case CharaAction::OPEN_ON_PUZZLE_CHALLENGE:
            return false;
        case CharaAction::OPEN_ON_STAGE_CLEAR: {
            AreaStageRef ref = parseStageParam(action);
            std::vector<AreaStageUser> stages = AreaUserData::selectAreaStageUserList(ref.areaId);
            // Stage numbers start at 1 and the list at 0, so stage 3 reads stages[2]; this relies
            // on the list being in stage order without gaps. A number outside the list counts as
            // not cleared.
            return ref.stageNo >= 1 && size_t(ref.stageNo) <= stages.size() &&
                   stages[ref.stageNo - 1].star_count >= 1;
        }
        default:
            return true;
    }
}

CharacterDataManager::CreateData CharacterDataManager::makeNewData(int areaId,
                                                                   const std::vector<int>& charaIds) {
    CreateData data;
    if (charaIds.empty()) return data;
    std::map<int, AreaChara> residents = AreaData::selectAreaCharaMapByArea(areaId);
    std::map<int, CharaData::ActionGroupMap> groups = CharaData::selectCharaActionGroupMap(charaIds);
    for (int charaId : charaIds) {
        auto resident = residents.find(charaId);
        if (resident == residents.end()) continue;
        const int groupNo = resident->second.action_group_no;
        auto charaGroups = groups.find(charaId);
        // Guards the at() below, and throws while nothing has been written yet.
        if (charaGroups == groups.end() || !charaGroups->second.count(groupNo)) {
            throw std::out_of_range("character " + std::to_string(charaId) + " lives in area " +
                                    std::to_string(areaId) + " with action group " + std::to_string(groupNo) +
                                    ", which chara_action_group does not have");
        }
        std::vector<int> talks;
        for (const CharaAction& action :
             CharaData::selectCharaActionList(charaId, charaGroups->second.at(groupNo))) {
            if (action.action_type == CharaAction::TALK && isOpenTalk(action))
                talks.push_back(action.target_id);
        }
        // Characters without an open talk get no key, so an empty map after the loop means that no
        // talk opens at all.
        if (!talks.empty()) data.openTalks[charaId] = std::move(talks);
    }
    if (!data.openTalks.empty()) {
        data.isValid = true;
        data.areaId = areaId;
        data.charaIds = charaIds;
    }
    return data;
}

CharacterDataManager::CreateData CharacterDataManager::makeNewData(int areaId, int charaId) {
    return makeNewData(areaId, std::vector<int>{charaId});
}

CharacterDataManager::AreaStageClearData CharacterDataManager::makeAreaStageClearData(
    const AreaStageUser& before) {
    AreaStageClearData data;
    // Two stars end the work before any table is read. A row with one star goes on and lists the
    // same talks again, leaving the repeats to the insertIgnore call.
    if (before.area_id != -1 && before.star_count == 2) return data;
    std::map<int, AreaCharaUser> met = AreaUserData::selectAreaCharaUserMapByArea(before.area_id);
    for (const CharaAction& action :
         CharaData::selectCharaActionList(CharaAction::TALK, CharaAction::OPEN_ON_STAGE_CLEAR)) {
        // Skips characters not yet met in this area, before their param is parsed; makeNewData
        // tests the stage condition when they are obtained.
        if (!met.count(action.chara_id)) continue;
        AreaStageRef ref = parseStageParam(action);
        if (ref.areaId == before.area_id && ref.stageNo == before.stage_no) {
            data.openTalks[action.chara_id].push_back(action.target_id);
        }
    }
    data.isValid = !data.openTalks.empty();
    return data;
}

CharacterDataManager::AreaStageClearData CharacterDataManager::makeAreaStageClearData(int areaId,
                                                                                      int stageNo) {
    // Reads the row as it is now, so call this before the new stars are written.
    return makeAreaStageClearData(AreaUserData::selectAreaStageUser(areaId, stageNo));
}

void CharacterDataManager::insertInTransaction(const CreateData& data) {
    if (!data.isValid) return;
    if (!data.charaIds.empty()) {
        AreaUserData::insertIgnoreAreaCharaUserList(data.areaId, data.charaIds);
        CharaUserData::insertIgnoreCharaUserList(data.charaIds);
    }
    if (!data.openTalks.empty()) CharaUserData::insertIgnoreCharaTalkUser(data.openTalks);
}

void CharacterDataManager::insertInTransaction(const AreaStageClearData& data) {
    if (!data.isValid) return;
    CharaUserData::insertIgnoreCharaTalkUser(data.openTalks);
}

// Records the talk directly, since isOpenTalk returns false for puzzle challenge talks and
// makeNewData therefore never lists them.
void CharacterDataManager::insertTalkPuzzleChallengeSuccess(int charaId, int talkId) {
    CharaUserData::insertIgnoreCharaTalkUser(charaId, talkId);
}

void CharacterDataManager::analyzeCompleteIfNeed(int areaId) {
    auto* settings = UserDefaultManager::getInstance();
    const std::string subKey = std::to_string(areaId);
    if (settings->getBool(UserDefaultManager::IS_SENT_COLLECTION_COMPLETE, subKey)) return;
    size_t residents = AreaData::selectAreaCharaMapByArea(areaId).size();
    size_t met = AreaUserData::selectAreaCharaUserMapByArea(areaId).size();
    if (residents != met) return;
    AnalyzeManager::getInstance()->sendAnalyze(AnalyzeManager::COLLECTION_COMPLETE, "areaId", areaId);
    // Set after the send, so a process that ends between the two sends the event again rather than
    // losing it.
    settings->setBool(UserDefaultManager::IS_SENT_COLLECTION_COMPLETE, subKey, true);
}
