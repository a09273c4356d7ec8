// Transactions and id lists of the area map's data.
#include "area/AreaStore.h"

#include <charconv>
#include <stdexcept>

#include "data/AreaUserData.h"
#include "data/CharacterDataManager.h"
#include "data/HeldConnection.h"
#include "data/SqliteManager.h"
#include "text/StringUtil.h"

namespace area {

// Gathers what a first visit or a lock opening brings, then writes it in a single transaction.
// Character ids are parsed and their data made before the transaction is requested, so a malformed
// id throws while nothing has been written yet.
void storeFirstVisit(int areaId) {
    CharacterDataManager::CreateData data;
    {
        HeldConnection held;  // the rewards' and talks' reads; the transaction below opens its own
        std::vector<int> charaIds;
        const std::string where = "area_first_reward of area " + std::to_string(areaId);
        for (const AreaFirstReward& row : AreaData::selectAreaFirstRewardList(areaId))
            if (row.reward_type == AreaFirstReward::CHARA)
                charaIds.push_back(parseCharaId(row.reward_param, where));
        data = CharacterDataManager::getInstance()->makeNewData(areaId, charaIds);
    }
    // Committed on the database's writer when there is one: the values travel with the transaction.
    SqliteManager::getInstance()->submitTransaction([areaId, data] {
        AreaUserData::updateAreaIsNonFirst(areaId);
        CharacterDataManager::getInstance()->insertInTransaction(data);
    });
}

void storeLockOpening(const AreaLock& lock, int lastStageNo) {
    const int areaId = lock.area_id;
    std::vector<AreaStageUser> newStages;
    // From 11 to a last stage of 20 this makes ten rows; a start beyond lastStageNo makes none.
    for (int n = lock.stage_no_from; n <= lastStageNo; ++n) newStages.push_back({areaId, n, 0});
    const std::string where =
        "area " + std::to_string(areaId) + " lock " + std::to_string(lock.lock_no) + " open_chara_ids";
    CharacterDataManager* characters = CharacterDataManager::getInstance();
    const CharacterDataManager::CreateData data =
        characters->makeNewData(areaId, parseCharaIds(lock.open_chara_ids, where));
    // Captured by reference, so the body has to finish before this function returns;
    // storeFirstVisit() copies its values instead.
    SqliteManager::getInstance()->runInTransaction([&] {
        AreaUserData::updateAreaLockOpen(areaId, lock.lock_no);
        AreaUserData::insertIgnoreAreaStageList(newStages);
        characters->insertInTransaction(data);
    });
}

int parseCharaId(const std::string& text, const std::string& where) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is no digit, so "12a" leaves ptr short of end
    // and " 12" fails at once; a number too large for int sets ec.
    if (text.empty() || ec != std::errc() || ptr != end)
        throw std::invalid_argument(where + ": \"" + text + "\" is not a character id");
    return value;
}

std::vector<int> parseCharaIds(const std::string& text, const std::string& where) {
    std::vector<int> ids;
    // "4,,5" gives 4 and 5, but "4, 5" throws because the second piece begins with a space.
    for (const std::string& piece : StringUtil::split(text, ','))
        if (!piece.empty()) ids.push_back(parseCharaId(piece, where));
    return ids;
}

}  // namespace area
