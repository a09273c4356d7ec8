// Settings writes that belong to a database transaction. A transaction that changes the player's progress
// and the settings together (a stage clear: the stars and the heart it gives back) records the settings
// writes in the database, in table settings_journal, inside the same transaction; after the commit they
// are stored in the settings store with one rewrite and the rows are deleted. A kill between the commit
// and the store leaves the rows behind, and the next start stores them (see AppDataMaker), so the two
// stores never disagree about a clear: the database commit decides for both.
//
// Storing the same write twice is harmless (each sets a key to a value), so a kill while storing is
// mended the same way.
#pragma once

#include <vector>

#include "data/UserDefaultManager.h"

class SettingsJournal {
public:
    // Inside a transaction: the writes take effect with its commit.
    static void record(const std::vector<UserDefaultManager::Write>& writes);
    // Outside a transaction: stores every recorded write and deletes the rows. Returns how many it stored.
    static int apply();
    // True when writes of a committed transaction wait to be stored.
    static bool hasPending();
};
