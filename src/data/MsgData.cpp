// Reader of the message table.
#include "data/MsgData.h"

#include "data/SqliteQuery.h"

// Copies the whole table into a map; a step failure also ends the loop, and select checks for one
// after the reader returns.
std::map<std::string, std::string> MsgData::selectMsgMap() {
    std::map<std::string, std::string> map;
    SqliteManager::getInstance()->select("select * from msg;", [&](sqlite3_stmt* stmt) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            map[SqliteQuery::columnText(stmt, 0)] = SqliteQuery::columnText(stmt, 1);
        }
    });
    return map;
}
