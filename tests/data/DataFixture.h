// Helpers of the data tests: a database made from the packaged schema plus a fixture script, counting
// rows, and a fixed wall clock.
#pragma once

#include <string>

#include "data/SqliteManager.h"
#include "data/SqliteQuery.h"
#include "data/WallClock.h"
#include "engine/platform/FileUtils.h"
#include "support/TempDataDir.h"
#include "support/TestPaths.h"

namespace qptest {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string packagedSchema() {
    return readFile(std::string(QP_SOURCE_ASSETS) + "init/1.0.1/ddl_0.sql");
}

inline int queryInt(const std::string& sql) {
    int value = -1;
    SqliteManager::getInstance()->select(sql, [&](sqlite3_stmt* s) {
        if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int(s, 0);
    });
    return value;
}

inline std::string queryText(const std::string& sql) {
    std::string value;
    SqliteManager::getInstance()->select(sql, [&](sqlite3_stmt* s) {
        if (sqlite3_step(s) == SQLITE_ROW) value = SqliteQuery::columnText(s, 0);
    });
    return value;
}

// A temporary data directory whose database holds the packaged schema and the rows of a fixture script
// from tests/fixtures/data/.
class FixtureDatabase : public TempDataDir {
public:
    explicit FixtureDatabase(const std::string& fixtureScript = "") {
        auto* db = SqliteManager::getInstance();
        db->startTransactionWithOpen();
        runChecked(packagedSchema());
        if (!fixtureScript.empty()) runChecked(readFile(fixture("data/" + fixtureScript)));
        db->commitTransactionWithClose();
    }

private:
    static void runChecked(const std::string& sql) {
        SqliteManager::ScriptResult result = SqliteManager::getInstance()->execute(sql);
        if (result.failed)
            throw std::runtime_error("fixture script failed: " + result.message + ": " + result.statement);
    }
};

// Sets the wall clock for the lifetime of the object.
class FixedClock {
public:
    explicit FixedClock(int64_t now) : mNow(now) {
        WallClock::setSource([this] { return mNow; });
    }
    ~FixedClock() { WallClock::setSource(nullptr); }
    void set(int64_t now) { mNow = now; }
    void advance(int64_t seconds) { mNow += seconds; }

private:
    int64_t mNow;
};

}  // namespace qptest
