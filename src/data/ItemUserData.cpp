// Readers and writers of the item quantities.
#include "data/ItemUserData.h"

#include "data/SqliteQuery.h"

using namespace SqliteQuery;

namespace {
// Reads and changes item quantities. Both readers share this column mapping, and the updates do
// their arithmetic inside one SQL statement, so no quantity has to be read first.
ItemUser makeItemUser(sqlite3_stmt* s) {
    return ItemUser{columnInt(s, 0), columnInt(s, 1)};
}
}  // namespace

ItemUser ItemUserData::selectItemUser(int itemId) {
    return selectExactlyOne<ItemUser>(format("select * from item_user where id = %d;", itemId), makeItemUser);
}

std::map<int, ItemUser> ItemUserData::selectItemUserMap() {
    std::map<int, ItemUser> map;
    for (const ItemUser& row : selectList<ItemUser>("select * from item_user;", makeItemUser))
        map.emplace(row.id, row);
    return map;
}

void ItemUserData::updateGetItem(int itemId, int amount) {
    SqliteManager::getInstance()->insertOrUpdate(
        format("update item_user set qty = qty + %d where id = %d;", amount, itemId));
}

void ItemUserData::updateUseItem(int itemId, int amount) {
    // With qty 3, using 5 fails the test 5 <= 3 and matches no row, while using 3 leaves 0.
    SqliteManager::getInstance()->insertOrUpdate(
        format("update item_user set qty = qty - %d where id = %d and %d <= qty;", amount, itemId, amount));
}
