// The common items of the capsule machine.
#pragma once

#include <vector>

// One row of table gacha_item_common.
struct GachaItemCommon {
    int gacha_value1 = 0;
    int gacha_value2 = 0;
};

class GachaData {
public:
    static std::vector<GachaItemCommon> selectGachaItemCommonList();  // in table order
};
