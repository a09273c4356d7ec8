// Held connections, transactions and id lists of the area map's data.
#include "area/AreaStore.h"

#include <charconv>
#include <stdexcept>

#include "app/StringUtil.h"
#include "data/SqliteManager.h"

namespace area {

HeldConnection::HeldConnection() {
    SqliteManager* db = SqliteManager::getInstance();
    if (db->isExistsDb()) return;
    db->open();
    mIsOwner = true;
}

HeldConnection::~HeldConnection() {
    if (!mIsOwner) return;
    try {
        SqliteManager::getInstance()->close();
    } catch (...) {
        // Every statement of the reads is finalised, so closing has nothing of ours left to fail on.
    }
}

int parseCharaId(const std::string& text, const std::string& where) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw std::invalid_argument(where + ": \"" + text + "\" is not a character id");
    return value;
}

std::vector<int> parseCharaIds(const std::string& text, const std::string& where) {
    std::vector<int> ids;
    for (const std::string& piece : StringUtil::split(text, ','))
        if (!piece.empty()) ids.push_back(parseCharaId(piece, where));
    return ids;
}

}  // namespace area
