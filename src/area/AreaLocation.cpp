// Building the layout lookup tables and answering lookups, with errors that name what was missing.
#include "area/AreaLocation.h"

#include <stdexcept>
#include <string>

#include "area/AreaLocationTable.h"

namespace area {

namespace {

// Turns the written area layouts into nested maps, keyed by area id and then by stage, character
// or lock number. The public getters all go through tables(), which builds the maps on first use,
// and then through the lookUp template, which does the search for every kind of entry. The maps
// are only ever added to, so the references handed out for the cloud lists stay valid.
template <typename Inner>
const typename Inner::mapped_type& lookUp(const std::map<int, Inner>& outer, int areaId, const char* what,
                                          int number) {
    // Two separate finds, so that a missing area and a missing number in a known area give
    // different messages, and nothing is inserted by asking.
    auto inner = outer.find(areaId);
    if (inner == outer.end())
        throw std::out_of_range("AreaLocation: no layout for area " + std::to_string(areaId));
    auto entry = inner->second.find(number);
    if (entry == inner->second.end())
        throw std::out_of_range("AreaLocation: no " + std::string(what) + " " + std::to_string(number) +
                                " in the layout of area " + std::to_string(areaId));
    return entry->second;
}

}  // namespace

AreaLocation::Tables& AreaLocation::tables() {
    // A function-local static is built once, even with several threads. The lambda fills a local
    // Tables, because calling tables() from inside this initialiser would enter it again.
    static Tables built = [] {
        Tables t;
        fill(t);
        return t;
    }();
    return built;
}

void AreaLocation::fill(Tables& t) {
    for (const AreaLayout& layout : areaLayouts()) {
        const int id = layout.areaId;
        // The stage map is the last one written for an area, so its entry shows that the other
        // four are done too. A second record with the same area id is skipped.
        if (t.areaStageMap.count(id) != 0) continue;

        PositionMap charas;
        for (const auto& [charaId, home] : layout.charaHomes) charas.emplace(charaId, home);
        t.areaCharaMap.emplace(id, std::move(charas));

        PositionMap padlocks;
        PositionListMap clouds;
        IntListMap cloudImages;
        for (const AreaLockLayout& lock : layout.locks) {
            padlocks.emplace(lock.lockNo, lock.padlock);
            clouds.emplace(lock.lockNo, lock.clouds);
            cloudImages.emplace(lock.lockNo, lock.cloudImages);
        }
        t.areaLockMap.emplace(id, std::move(padlocks));
        t.areaLockCloudMap.emplace(id, std::move(clouds));
        t.areaLockCloudImageMap.emplace(id, std::move(cloudImages));

        PositionMap stages;
        // The list counts from 0 and the stage numbers from 1, so stages[0] is stored under key 1.
        for (size_t i = 0; i < layout.stages.size(); ++i) stages.emplace(int(i) + 1, layout.stages[i]);
        t.areaStageMap.emplace(id, std::move(stages));
    }
}

void AreaLocation::initialize() {
    // The call to tables() already fills everything the first time; this extra pass then finds
    // each area present and skips it.
    fill(tables());
}

eng::Vec2 AreaLocation::getAreaStagePos(int areaId, int stageNo) {
    return lookUp(tables().areaStageMap, areaId, "stage", stageNo);
}

eng::Vec2 AreaLocation::getAreaCharaPos(int areaId, int charaId) {
    return lookUp(tables().areaCharaMap, areaId, "character", charaId);
}

eng::Vec2 AreaLocation::getAreaLockPos(int areaId, int lockNo) {
    return lookUp(tables().areaLockMap, areaId, "lock", lockNo);
}

const std::vector<eng::Vec2>& AreaLocation::getAreaLockCloudPosList(int areaId, int lockNo) {
    return lookUp(tables().areaLockCloudMap, areaId, "lock", lockNo);
}

const std::vector<int>& AreaLocation::getAreaLockCloudImageIdList(int areaId, int lockNo) {
    return lookUp(tables().areaLockCloudImageMap, areaId, "lock", lockNo);
}

}  // namespace area
