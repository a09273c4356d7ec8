// A connection held open over a group of reads.
#include "data/HeldConnection.h"

#include "data/SqliteManager.h"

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
