// The stage-clear transaction and the milestones after it.
#include "puzzle/StageClearRecord.h"

#include <charconv>
#include <functional>

#include "bridge/AnalyzeManager.h"
#include "data/CharacterDataManager.h"
#include "data/SettingsJournal.h"
#include "data/SqliteManager.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "text/MsgManager.h"
#include "text/StringUtil.h"

namespace {

// Turns a won stage into saved progress in two steps. Inside one database transaction the stars,
// the area total, a newly opened area and the unlocked talks are written, while the settings that
// belong to the clear are only noted in SettingsJournal. After the transaction the journal is
// applied and stamina is initialized again; an area clear then goes on to the milestones, which
// read the rows just written. The talk path shares the journal route but touches no stars.
bool parseInt(const std::string& text, int& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text has to be one number: from_chars stops at the first foreign character and
    // skips no leading blanks, so "12a" and " 12" both fail, as does a value too large for int.
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// Each milestone goes out once per area, remembered by a setting keyed with the area id. Any lock
// still listed for openLockNo ends the check before the stages are looked at.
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
    // Two stars also count as cleared, so an area that is not all cleared cannot be all perfect
    // and both milestones are settled here.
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

// The settings half of a committed clear (the heart back, the focus, the reserved talk): stored after the
// commit from the database's journal, so a kill at any moment leaves the whole clear or none of it.
void storeSettingsOfTheClear() {
    SettingsJournal::apply();
    // Has to follow apply, so that whatever it loads already includes the heart given back.
    StaminaManager::getInstance()->initialize();
}

}  // namespace

// Only a threshold crossed by this very clear counts. With the condition "3,20", going from 19 to
// 20 stars in area 3 answers the entry's area; going from 20 to 21 does not, because 20 < 20 is
// false. Entries that do not parse are passed over, and the first match in list order wins.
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
    // With a perfect_count of 5, five moves earn 2 stars and six earn 1.
    const int stars = count <= play.perfect_count ? 2 : 1;

    // Everything the record depends on is read inside its transaction, from the rows as they stand, so a
    // total it writes is always the sum of the rows it is made of.
    bool written = false;
    // Filled by the lambda through its reference capture. It stays -1 when the record is skipped,
    // which also keeps the message at the end from appearing.
    int openArea = -1;
    int openLockNo = 0;
    std::vector<UserDefaultManager::Write> settingsWrites;
    SqliteManager::getInstance()->runInTransaction([&] {
        const AreaStageUser stage = AreaUserData::selectAreaStageUser(area, play.stage_no);
        // Leaving here writes nothing and keeps `written` false, so neither the journal nor the
        // milestones run.
        if (stage.area_id < 0 || stars <= stage.star_count) return;
        const int old = stage.star_count;
        // Read before the update, as the lower bound for findOpenArea; the total read after the
        // update is the upper one.
        const int areaStars = AreaUserData::selectAreaUser(area).star_count;
        auto* characters = CharacterDataManager::getInstance();
        // Made from the row with its old star count, so it must come before updateAreaStageClear;
        // it is inserted further down, in the same transaction.
        const CharacterDataManager::AreaStageClearData clearData = characters->makeAreaStageClearData(stage);

        AreaUserData::updateAreaStageClear(area, play.stage_no, stars);
        AreaUserData::updateAreaStarCountFromStages(area);
        const AreaUser areaUser = AreaUserData::selectAreaUser(area);
        openLockNo = areaUser.open_lock_no;
        openArea = findOpenArea(area, areaStars, areaUser.star_count);
        if (openArea >= 0) {
            // The new area's stages up to its first lock (all of them when it has none).
            const AreaLock firstLock = AreaData::selectAreaLockFirst(openArea);
            const std::vector<AreaStage> stages =
                firstLock.area_id < 0
                    ? AreaData::selectAreaStageList(openArea)
                    : AreaData::selectAreaStageListStageNoLess(openArea, firstLock.stage_no_from);
            // The new rows start at 0 stars. The insert-ignore calls are meant to leave rows that
            // already exist alone, so progress in that area is not reset.
            std::vector<AreaStageUser> newStages;
            for (const AreaStage& s : stages) newStages.push_back(AreaStageUser{openArea, s.stage_no, 0});
            AreaUserData::insertIgnoreAreaStageList(newStages);
            AreaUserData::insertIgnore(openArea, 0, 0);
        }
        characters->insertInTransaction(clearData);

        using U = UserDefaultManager;
        // The heart spent on the stage comes back on its first clear.
        if (old == 0) settingsWrites = StaminaManager::getInstance()->recoveryWrites(1);
        // The focus moves on only if the next stage exists in the master data and already has a
        // row for the player. After the last stage, or before one that is not open yet, it stays
        // where it was.
        if (old == 0 && AreaData::selectAreaStage(area, play.stage_no + 1).area_id >= 0 &&
            AreaUserData::selectAreaStageUser(area, play.stage_no + 1).area_id >= 0) {
            settingsWrites.push_back(U::intWrite(U::CURRENT_AREA_ID, area));
            settingsWrites.push_back(U::intWrite(U::AREA_FOCUS_STAGE_NO, std::to_string(area), play.stage_no + 1));
        }
        if (play.isTutorial) settingsWrites.push_back(U::intWrite(U::TUTORIAL_STAGE_STAR, stars));
        if (!clearData.openTalks.empty()) {
            // Only the first talk of the first character is reserved, even if the clear unlocked
            // several. The emptiness test above is what makes begin() valid to dereference.
            const auto& [charaId, talkIds] = *clearData.openTalks.begin();
            settingsWrites.push_back(U::boolWrite(U::IS_TALK_RESERVED, true));
            settingsWrites.push_back(U::intWrite(U::RESERVED_TALK_CHARA_ID, charaId));
            if (!talkIds.empty()) settingsWrites.push_back(U::intWrite(U::RESERVED_TALK_ID, talkIds.front()));
        }
        // Recorded inside the transaction, so the journal entries commit or roll back together
        // with the star rows.
        SettingsJournal::record(settingsWrites);
        written = true;
    });
    if (written) {
        storeSettingsOfTheClear();
        reportMilestones(area, openLockNo);
        if (openArea >= 0)
            AnalyzeManager::getInstance()->sendAnalyze(AnalyzeManager::AREA_OPEN, "areaId", openArea);
    }

    // During the tutorial an area can still open and be reported to analytics, but the clear
    // screen gets no message about it.
    if (openArea >= 0 && !play.isTutorial) {
        auto* msg = MsgManager::getInstance();
        messages.push_back(msg->getMsg("clear_msg", msg->getMsg("area_" + std::to_string(openArea))));
    }
    return messages;
}

// Makes no comparison with an earlier result, unlike recordOnArea, so call it once per win: each
// call gives a heart back and replaces the reserved talk.
void StageClearRecord::recordOnTalk(int charaId, int talkId) {
    using U = UserDefaultManager;
    SqliteManager::getInstance()->runInTransaction([&] {
        CharacterDataManager::getInstance()->insertTalkPuzzleChallengeSuccess(charaId, talkId);
        std::vector<U::Write> writes = StaminaManager::getInstance()->recoveryWrites(1);
        writes.push_back(U::boolWrite(U::IS_TALK_RESERVED, true));
        writes.push_back(U::intWrite(U::RESERVED_TALK_CHARA_ID, charaId));
        writes.push_back(U::intWrite(U::RESERVED_TALK_ID, talkId));
        SettingsJournal::record(writes);
    });
    storeSettingsOfTheClear();
}
