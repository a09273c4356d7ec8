// The stage-clear transaction and the milestones after it.
#include "puzzle/StageClearRecord.h"

#include <charconv>
#include <functional>

#include "bridge/AnalyzeManager.h"
#include "data/CharacterDataManager.h"
#include "data/SqliteManager.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "text/MsgManager.h"
#include "text/StringUtil.h"

namespace {

bool parseInt(const std::string& text, int& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

void reportMilestones(int area, int openLockNo) {
    auto* settings = UserDefaultManager::getInstance();
    const std::string key = std::to_string(area);
    const bool clearSent = settings->getBool(UserDefaultManager::IS_SENT_AREA_ALL_CLEAR, key);
    const bool perfectSent = settings->getBool(UserDefaultManager::IS_SENT_AREA_ALL_PERFECT, key);
    if (clearSent && perfectSent) return;
    if (!AreaData::selectAreaLockListUpper(area, openLockNo).empty()) return;
    bool allCleared = true, allPerfect = true;
    for (const AreaStageUser& stage : AreaUserData::selectAreaStageUserList(area)) {
        allCleared = allCleared && stage.star_count > 0;
        allPerfect = allPerfect && stage.star_count == 2;
    }
    if (!allCleared) return;
    auto* analytics = AnalyzeManager::getInstance();
    if (!clearSent) {
        analytics->sendAnalyze(AnalyzeManager::AREA_ALL_CLEAR, "areaId", area);
        settings->setBool(UserDefaultManager::IS_SENT_AREA_ALL_CLEAR, key, true);
    }
    if (!perfectSent && allPerfect) {
        analytics->sendAnalyze(AnalyzeManager::AREA_ALL_PERFECT, "areaId", area);
        settings->setBool(UserDefaultManager::IS_SENT_AREA_ALL_PERFECT, key, true);
    }
}

}  // namespace

int StageClearRecord::findOpenArea(int areaId, int starsBefore, int starsAfter) {
    for (const AreaOpen& entry : AreaData::selectAreaOpenList(AreaOpen::AREA_STAR)) {
        const std::vector<std::string> parts = StringUtil::split(entry.open_param, ',');
        int source = 0, stars = 0;
        if (parts.size() != 2 || !parseInt(parts[0], source) || !parseInt(parts[1], stars)) continue;
        if (source == areaId && starsBefore < stars && stars <= starsAfter) return entry.area_id;
    }
    return -1;
}

std::vector<std::string> StageClearRecord::recordOnArea(const AreaPlay& play, int count) {
    std::vector<std::string> messages;
    if (play.areaStageUser.area_id < 0) return messages;
    const int area = play.area_id;
    const int old = play.areaStageUser.star_count;
    const int stars = count <= play.perfect_count ? 2 : 1;
    const int areaStars = play.areaUser.star_count;
    const int newAreaStars = areaStars + stars - old;

    int openArea = -1;
    std::vector<AreaStageUser> newStages;
    if (newAreaStars != areaStars) {
        openArea = findOpenArea(area, areaStars, newAreaStars);
        if (openArea >= 0) {
            // The new area's stages up to its first lock (all of them when it has none).
            const AreaLock firstLock = AreaData::selectAreaLockFirst(openArea);
            const std::vector<AreaStage> stages =
                firstLock.area_id < 0
                    ? AreaData::selectAreaStageList(openArea)
                    : AreaData::selectAreaStageListStageNoLess(openArea, firstLock.stage_no_from);
            for (const AreaStage& stage : stages)
                newStages.push_back(AreaStageUser{openArea, stage.stage_no, 0});
        }
    }

    bool hasFocus = false;
    if (old == 0 && AreaData::selectAreaStage(area, play.stage_no + 1).area_id >= 0 &&
        AreaUserData::selectAreaStageUser(area, play.stage_no + 1).area_id >= 0) {
        hasFocus = true;
    }

    auto* characters = CharacterDataManager::getInstance();
    const CharacterDataManager::AreaStageClearData clearData =
        characters->makeAreaStageClearData(play.areaStageUser);

    if (stars > old) {
        SqliteManager::getInstance()->runInTransaction([&] {
            AreaUserData::updateAreaStageClear(area, play.stage_no, stars);
            // The heart spent on the stage comes back on its first clear.
            if (old == 0) StaminaManager::getInstance()->recoveryForce(1);
            if (!newStages.empty()) AreaUserData::insertIgnoreAreaStageList(newStages);
            if (openArea >= 0) AreaUserData::insertIgnore(openArea, 0, 0);
            if (newAreaStars != areaStars) AreaUserData::updateAreaStarCount(area, newAreaStars);
            characters->insertInTransaction(clearData);
            auto* settings = UserDefaultManager::getInstance();
            if (hasFocus) {
                settings->setInt(UserDefaultManager::CURRENT_AREA_ID, area);
                settings->setInt(UserDefaultManager::AREA_FOCUS_STAGE_NO, std::to_string(area),
                                 play.stage_no + 1);
            }
            if (play.isTutorial) settings->setInt(UserDefaultManager::TUTORIAL_STAGE_STAR, stars);
            if (!clearData.openTalks.empty()) {
                const auto& [charaId, talkIds] = *clearData.openTalks.begin();
                settings->setBool(UserDefaultManager::IS_TALK_RESERVED, true);
                settings->setInt(UserDefaultManager::RESERVED_TALK_CHARA_ID, charaId);
                if (!talkIds.empty()) settings->setInt(UserDefaultManager::RESERVED_TALK_ID, talkIds.front());
            }
        });
        reportMilestones(area, play.areaUser.open_lock_no);
        if (openArea >= 0)
            AnalyzeManager::getInstance()->sendAnalyze(AnalyzeManager::AREA_OPEN, "areaId", openArea);
    }

    if (openArea >= 0 && !play.isTutorial) {
        auto* msg = MsgManager::getInstance();
        messages.push_back(msg->getMsg("clear_msg", msg->getMsg("area_" + std::to_string(openArea))));
    }
    return messages;
}

void StageClearRecord::recordOnTalk(int charaId, int talkId) {
    SqliteManager::getInstance()->runInTransaction([&] {
        StaminaManager::getInstance()->recoveryForce(1);
        CharacterDataManager::getInstance()->insertTalkPuzzleChallengeSuccess(charaId, talkId);
        auto* settings = UserDefaultManager::getInstance();
        settings->setBool(UserDefaultManager::IS_TALK_RESERVED, true);
        settings->setInt(UserDefaultManager::RESERVED_TALK_CHARA_ID, charaId);
        settings->setInt(UserDefaultManager::RESERVED_TALK_ID, talkId);
    });
}
