// Carries the player's progress out of a damaged database file into the fresh one made in its place. The
// player's tables are those whose names end in "_user"; of each, the rows that still read are copied
// (reading stops at the first damaged page of a table), and a recovered row takes the place of the
// fresh database's row with the same key. Derived totals (an area's star count) are summed again from the
// copied rows. The damaged file is only read.
#pragma once

#include <string>

namespace UserRowRecovery {

// Copies what reads of `damagedPath` into the current database, in one transaction, and says in words
// what was recovered ("" when the file holds no readable player table at all).
std::string recover(const std::string& damagedPath);

}  // namespace UserRowRecovery
