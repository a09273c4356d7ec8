// Where things stand on the three area maps: stage squares, the homes of the area characters, padlocks,
// and the clouds over each lock with the picture each one shows. Fixed layout tables drawn together with
// the background pictures, in field-layer points from the background's bottom-left corner.
#pragma once

#include <map>
#include <vector>

#include "engine/math/Geometry.h"

namespace area {

class AreaLocation {
public:
    using PositionMap = std::map<int, eng::Vec2>;
    using PositionListMap = std::map<int, std::vector<eng::Vec2>>;
    using IntListMap = std::map<int, std::vector<int>>;

    // Fills the tables, area by area; an area already present is kept, so a second call changes nothing.
    // The lookups fill them on first use too.
    static void initialize();

    // Each lookup throws std::out_of_range naming the area and the number when the tables hold no such
    // entry; the data must stay within the tables (areas 1 to 3, stages 1 to 30, locks 1 to 5).
    static eng::Vec2 getAreaStagePos(int areaId, int stageNo);
    static eng::Vec2 getAreaCharaPos(int areaId, int charaId);
    static eng::Vec2 getAreaLockPos(int areaId, int lockNo);
    static const std::vector<eng::Vec2>& getAreaLockCloudPosList(int areaId, int lockNo);
    static const std::vector<int>& getAreaLockCloudImageIdList(int areaId, int lockNo);

private:
    struct Tables {
        std::map<int, PositionMap> areaStageMap;
        std::map<int, PositionMap> areaCharaMap;
        std::map<int, PositionMap> areaLockMap;
        std::map<int, PositionListMap> areaLockCloudMap;
        std::map<int, IntListMap> areaLockCloudImageMap;
    };
    static Tables& tables();
    static void fill(Tables& tables);
};

}  // namespace area
