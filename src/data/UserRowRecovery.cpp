// Reading the player's tables out of a damaged file row by row, and writing them into the current one.
#include "data/UserRowRecovery.h"

#include <sqlite3.h>

#include <vector>

#include "data/SqliteManager.h"
#include "data/SqliteQuery.h"

namespace {

SqliteManager* db() {
    return SqliteManager::getInstance();
}

std::string quotedName(const std::string& name) {
    char* q = sqlite3_mprintf("%w", name.c_str());
    std::string result = std::string("\"") + (q ? q : "") + "\"";
    sqlite3_free(q);
    return result;
}

// The player's tables of the current database, and their column counts.
struct Table {
    std::string name;
    int columns = 0;
    bool keyed = false;  // a primary key or unique constraint decides which row a recovered one replaces
};

std::vector<Table> userTables() {
    std::vector<Table> tables = SqliteQuery::selectList<Table>(
        "select name from sqlite_master where type = 'table' and name like '%\\_user' escape '\\' order by name;",
        [](sqlite3_stmt* s) { return Table{SqliteQuery::columnText(s, 0)}; });
    for (Table& table : tables) {
        db()->select("pragma table_info(" + quotedName(table.name) + ");", [&](sqlite3_stmt* s) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                ++table.columns;
                table.keyed = table.keyed || sqlite3_column_int(s, 5) > 0;
            }
        });
        db()->select("pragma index_list(" + quotedName(table.name) + ");", [&](sqlite3_stmt* s) {
            while (sqlite3_step(s) == SQLITE_ROW) table.keyed = table.keyed || sqlite3_column_int(s, 2) != 0;
        });
    }
    return tables;
}

// Copies the rows of one table that read; returns how many, or -1 when the table could not be read at all.
int copyTable(sqlite3* from, const Table& table, bool& stoppedEarly) {
    stoppedEarly = false;
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(from, ("select * from " + quotedName(table.name) + ";").c_str(), -1, &read, nullptr) !=
            SQLITE_OK ||
        sqlite3_column_count(read) != table.columns) {
        sqlite3_finalize(read);
        return -1;
    }
    std::string placeholders;
    for (int i = 0; i < table.columns; ++i) placeholders += i ? ", ?" : "?";
    sqlite3* to = db()->getDb();
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(
        to, ("insert or replace into " + quotedName(table.name) + " values (" + placeholders + ");").c_str(), -1,
        &write, nullptr);
    int copied = 0;
    bool cleared = table.keyed;
    int rc;
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
        if (!cleared) {
            // Without a key a recovered row cannot replace its fresh counterpart: the recovered rows
            // replace the whole table.
            db()->insertOrUpdate("delete from " + quotedName(table.name) + ";");
            cleared = true;
        }
        for (int i = 0; i < table.columns; ++i) sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
        const int written = sqlite3_step(write);
        sqlite3_reset(write);
        if (written != SQLITE_DONE) {
            const std::string message = sqlite3_errmsg(to);
            sqlite3_finalize(read);
            sqlite3_finalize(write);
            throw SqliteError(db()->getDbPath(), "recovering table " + table.name + ": " + message, written);
        }
        ++copied;
    }
    stoppedEarly = rc != SQLITE_DONE;
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    return copied;
}

}  // namespace

std::string UserRowRecovery::recover(const std::string& damagedPath) {
    // Read-only and immutable: the damaged file and its journal stay exactly as they were set aside.
    sqlite3* from = nullptr;
    const std::string uri = "file:" + damagedPath + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &from, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(from);
        return "";
    }
    std::vector<std::string> recovered, unreadable;
    int total = 0;
    try {
        db()->runInTransaction([&] {
            for (const Table& table : userTables()) {
                bool stoppedEarly = false;
                const int rows = copyTable(from, table, stoppedEarly);
                if (rows < 0) {
                    unreadable.push_back(table.name);
                    continue;
                }
                total += rows;
                if (rows > 0)
                    recovered.push_back(std::to_string(rows) + " of " + table.name + (stoppedEarly ? " (in part)" : ""));
                else if (stoppedEarly)
                    unreadable.push_back(table.name);
            }
            db()->insertOrUpdate(
                "update area_user set star_count = (select coalesce(sum(star_count), 0) from area_stage_user "
                "where area_stage_user.area_id = area_user.area_id);");
        });
    } catch (...) {
        sqlite3_close(from);
        throw;
    }
    sqlite3_close(from);
    if (recovered.empty()) return "";
    std::string text = "recovered from it: " + std::to_string(total) + " rows of progress (";
    for (size_t i = 0; i < recovered.size(); ++i) text += (i ? ", " : "") + recovered[i];
    text += ")";
    if (!unreadable.empty()) {
        text += "; unreadable: ";
        for (size_t i = 0; i < unreadable.size(); ++i) text += (i ? ", " : "") + unreadable[i];
    }
    return text;
}
