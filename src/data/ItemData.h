// The item catalogue behind the player's item quantities.
#pragma once

#include <string>

// One row of table item.
struct Item {
    int item_id = 0;
    int item_value = 0;
    std::string item_text;
};

class ItemData {
public:
    // Anything but exactly one row is an error (SqliteError naming the query).
    static Item selectItem(int itemId);
};
