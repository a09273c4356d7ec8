// The in-memory item quantities.
#include "data/UserManager.h"

#include <stdexcept>
#include <string>

// Keeps one process-wide map of item records. initialize replaces it whole, while updateItem
// overwrites an entry but never adds one, so the map must be filled first.
UserManager* UserManager::getInstance() {
    static UserManager instance;
    return &instance;
}

UserManager::~UserManager() = default;

void UserManager::initialize(Data&& data) {
    mData = std::move(data);
}

void UserManager::updateItem(const ItemUser& item) {
    auto it = mData.find(item.id);
    if (it == mData.end())
        throw std::out_of_range("item " + std::to_string(item.id) + " is not among the user's items");
    it->second = item;
}
