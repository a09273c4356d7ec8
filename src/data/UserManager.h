// The player's item quantities in memory, loaded once when the database is ready.
#pragma once

#include <map>

#include "data/ItemUserData.h"

class UserManager {
public:
    using Data = std::map<int, ItemUser>;  // item id -> quantity

    static UserManager* getInstance();
    virtual ~UserManager();

    // Replaces the held items.
    void initialize(Data&& data);
    const Data& getData() const { return mData; }
    // Replaces the entry of the record's item; an item that is not held is an error (std::out_of_range).
    void updateItem(const ItemUser& item);

private:
    UserManager() = default;
    Data mData;
};
