// The player's item quantities. The rows come from the data scripts; the game reads and updates them.
#pragma once

#include <map>

// One row of table item_user.
struct ItemUser {
    int id = 0;  // the item's item_id
    int qty = 0;
};

class ItemUserData {
public:
    // Anything but exactly one row is an error (SqliteError naming the query).
    static ItemUser selectItemUser(int itemId);
    static std::map<int, ItemUser> selectItemUserMap();
    static void updateGetItem(int itemId, int amount);
    // Lowers the quantity only when it holds at least the amount; otherwise nothing changes.
    static void updateUseItem(int itemId, int amount);
};
