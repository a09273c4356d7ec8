// What the table readers and writers share: SQL texts with integer ids formatted in, column reads by
// position, and the list, single-record and exactly-one loops over SqliteManager::select.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "data/SqliteManager.h"

namespace SqliteQuery {

// printf-style formatting of a fixed SQL text; only integers are ever formatted into the game's texts.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Ids joined by "," without spaces, for "in (%s)": {3, 5, 8} gives "3,5,8".
std::string joinIds(const std::vector<int>& ids);

// Row tuples for a multi-row "values %s": {"1, 2, 0", "1, 3, 0"} gives "(1, 2, 0),(1, 3, 0)".
std::string tupleList(const std::vector<std::string>& tuples);

int columnInt(sqlite3_stmt* stmt, int column);
// A NULL text reads as "".
std::string columnText(sqlite3_stmt* stmt, int column);

// Every row, converted by `make` (a function of the statement positioned on a row), in database order.
template <typename T, typename Make>
std::vector<T> selectList(const std::string& sql, Make make) {
    std::vector<T> list;
    SqliteManager::getInstance()->select(sql, [&](sqlite3_stmt* stmt) {
        while (sqlite3_step(stmt) == SQLITE_ROW) list.push_back(make(stmt));
    });
    return list;
}

// Thrown for a read that found a number of rows its key rules out.
[[noreturn]] void throwRowCount(const std::string& sql, const char* found);

// The single-record convention: `absent` when no row matched, the row when one did; a second row means the
// key is not unique, which is an error rather than a silent pick.
template <typename T, typename Make>
T selectSingle(const std::string& sql, T absent, Make make) {
    T record = std::move(absent);
    int rows = 0;
    SqliteManager::getInstance()->select(sql, [&](sqlite3_stmt* stmt) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (++rows > 1) throwRowCount(sql, "more than one row");
            record = make(stmt);
        }
    });
    return record;
}

// A read that must find exactly one row.
template <typename T, typename Make>
T selectExactlyOne(const std::string& sql, Make make) {
    std::vector<T> rows = selectList<T>(sql, make);
    if (rows.empty()) throwRowCount(sql, "no row");
    if (rows.size() > 1) throwRowCount(sql, "more than one row");
    return std::move(rows.front());
}

}  // namespace SqliteQuery
