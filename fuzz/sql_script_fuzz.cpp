// The SQL scripts' runner: a script (line breaks made spaces, as the data maker reads them) runs in a
// fresh database and either succeeds or names its first failing statement. The harness bounds what
// SQLite may do (no attached files, a cap on the steps of a statement) so only our code is tested.
#include <algorithm>

#include "FuzzInput.h"
#include "data/SqliteManager.h"
#include "engine/platform/FileUtils.h"

namespace {

int stopLongStatements(void* steps) {
    return ++*static_cast<int*>(steps) > 2000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Scratch scratch("sql");
    eng::FileUtils::getInstance()->setWritablePath(scratch.dir() + "/");
    std::string sql = fuzz::text(data, size);
    std::replace(sql.begin(), sql.end(), '\r', ' ');
    std::replace(sql.begin(), sql.end(), '\n', ' ');

    SqliteManager* db = SqliteManager::getInstance();
    try {
        db->open();
        sqlite3* connection = db->getDb();
        sqlite3_limit(connection, SQLITE_LIMIT_ATTACHED, 0);
        sqlite3_limit(connection, SQLITE_LIMIT_LENGTH, 1 << 20);
        int steps = 0;
        sqlite3_progress_handler(connection, 100, stopLongStatements, &steps);
        const SqliteManager::ScriptResult result = db->execute(sql);
        if (result.failed && result.message.empty()) __builtin_trap();
        sqlite3_progress_handler(connection, 0, nullptr, nullptr);
        db->close();
    } catch (const SqliteError&) {
        try {
            db->close();
        } catch (const SqliteError&) {
        }
    }
    scratch.clear();
    return 0;
}
