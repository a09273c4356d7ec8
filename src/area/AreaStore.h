// Small helpers the area map uses with its data: the writes of a first visit and of a lock opening, and
// reading the character ids that master rows hold as decimal text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/AreaData.h"

namespace area {

// Stores an area's first visit in one transaction: the area is no longer new, and the characters of its
// first rewards are owned and met there. Handed to the database's writer when it has one (see
// SqliteManager::submitTransaction): the commit may come after this returns.
void storeFirstVisit(int areaId);
// Stores the opening of `lock` in one transaction: the area's open lock number, the rows of its stages
// (stage_no_from to lastStageNo) and the characters it brings.
void storeLockOpening(const AreaLock& lock, int lastStageNo);

// A decimal character id. Throws std::invalid_argument naming `where` and the text when it is not one.
int parseCharaId(const std::string& text, const std::string& where);
// Comma-separated decimal ids ("4,5"); empty pieces are skipped, so "" gives no id.
std::vector<int> parseCharaIds(const std::string& text, const std::string& where);

}  // namespace area
