// The layout of the area maps as written data, one record per area; AreaLocation builds its lookup
// tables from it.
#pragma once

#include <utility>
#include <vector>

#include "engine/math/Geometry.h"

namespace area {

struct AreaLockLayout {
    int lockNo;
    eng::Vec2 padlock;
    std::vector<eng::Vec2> clouds;  // in drawing order
    std::vector<int> cloudImages;   // "area_cloud_%02d.png", one for each cloud
};

struct AreaLayout {
    int areaId;
    std::vector<std::pair<int, eng::Vec2>> charaHomes;  // character id, home
    std::vector<AreaLockLayout> locks;
    std::vector<eng::Vec2> stages;  // stage 1 first
};

// Areas 1, 2 and 3, in that order.
const std::vector<AreaLayout>& areaLayouts();

}  // namespace area
