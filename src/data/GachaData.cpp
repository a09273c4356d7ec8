// Reader of the capsule machine's common items.
#include "data/GachaData.h"

#include "data/SqliteQuery.h"

std::vector<GachaItemCommon> GachaData::selectGachaItemCommonList() {
    using namespace SqliteQuery;
    return selectList<GachaItemCommon>("select * from gacha_item_common;", [](sqlite3_stmt* s) {
        return GachaItemCommon{columnInt(s, 0), columnInt(s, 1)};
    });
}
