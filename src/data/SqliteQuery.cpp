// Formatting, column reads and the row-count errors of the table readers.
#include "data/SqliteQuery.h"

#include <cstdarg>

namespace SqliteQuery {

// Both calls of this variadic wrapper go through SQLite's own formatter, so its extra conversions
// such as %q work too, though the compiler's printf check knows only the standard ones.
std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    char* text = sqlite3_vmprintf(fmt, args);
    va_end(args);
    // The text comes from SQLite's allocator: null means out of memory, and sqlite3_free must
    // release it once copied.
    if (!text) throw std::bad_alloc();
    std::string result(text);
    sqlite3_free(text);
    return result;
}

std::string joinIds(const std::vector<int>& ids) {
    std::string text;
    for (size_t i = 0; i < ids.size(); ++i) {
        // An empty list gives "", and SQLite accepts "in ()" as matching no row.
        if (i) text += ',';
        text += std::to_string(ids[i]);
    }
    return text;
}

std::string tupleList(const std::vector<std::string>& tuples) {
    std::string text;
    for (size_t i = 0; i < tuples.size(); ++i) text += (i ? ",(" : "(") + tuples[i] + ")";
    return text;
}

int columnInt(sqlite3_stmt* stmt, int column) {
    return sqlite3_column_int(stmt, column);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    // The length is asked after the text, because fetching the text may convert the value and
    // change its byte count.
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, column)) : "";
}

void throwRowCount(const std::string& sql, const char* found) {
    throw SqliteError(SqliteManager::getInstance()->getDbPath(),
                      std::string("the query found ") + found + " where its key allows exactly one: " + sql);
}

}  // namespace SqliteQuery
