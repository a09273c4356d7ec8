// Reader of the item catalogue.
#include "data/ItemData.h"

#include "data/SqliteQuery.h"

// Looks up one catalogue row by id, filling Item by column position, so the table's column order
// must match the struct.
Item ItemData::selectItem(int itemId) {
    using namespace SqliteQuery;
    return selectExactlyOne<Item>(format("select * from item where item_id = %d;", itemId),
                                  [](sqlite3_stmt* s) {
                                      return Item{columnInt(s, 0), columnInt(s, 1), columnText(s, 2)};
                                  });
}
