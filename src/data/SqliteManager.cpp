// Connections per thread, the statement frame (open when needed, run, close again) and the failure rules.
#include "data/SqliteManager.h"

#include <cctype>
#include <cstring>
#include <iostream>

#include "engine/platform/FileUtils.h"

namespace {

constexpr const char* kDbFileName = "quimbel_puzzle.db";

}  // namespace

bool SqliteManager::isEnvironmentFailure(int code) {
    switch (code & 0xff) {
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_CORRUPT:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
        case SQLITE_NOTADB:
            return true;
        default:
            return false;
    }
}

namespace {

std::string trimmed(const char* begin, const char* end) {
    while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
    return std::string(begin, end);
}

// The text of the statement that starts at `at`: up to the end SQLite found for it, or, when it could not
// parse it, to the next ";".
std::string statementText(const char* at, const char* tail) {
    const char* end = tail && tail > at ? tail : std::strchr(at, ';');
    end = end ? (end == tail ? end : end + 1) : at + std::strlen(at);
    constexpr size_t kMaxShown = 300;
    std::string text = trimmed(at, end);
    if (text.size() > kMaxShown) text = text.substr(0, kMaxShown) + "...";
    return text;
}

SqliteManager::ScriptResult runScript(sqlite3* db, const std::string& sql) {
    SqliteManager::ScriptResult result;
    const char* next = sql.c_str();
    while (*next) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db, next, -1, &stmt, &tail);
        const bool parsed = rc == SQLITE_OK;
        if (parsed && stmt) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            result.failed = true;
            result.code = rc;
            result.message = sqlite3_errmsg(db);
            result.statement = statementText(next, parsed ? tail : nullptr);
            sqlite3_finalize(stmt);
            return result;
        }
        sqlite3_finalize(stmt);
        if (!tail || tail == next) break;
        next = tail;
    }
    return result;
}

}  // namespace

SqliteError::SqliteError(const std::string& path, const std::string& what, int code)
    : std::runtime_error("database " + path + ": " + what), mPath(path), mCode(code) {}

SqliteManager* SqliteManager::getInstance() {
    static SqliteManager instance;
    return &instance;
}

SqliteManager::~SqliteManager() = default;

std::string SqliteManager::getDbPath() const {
    return eng::FileUtils::getInstance()->getWritablePath() + kDbFileName;
}

sqlite3* SqliteManager::connection() {
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mConnections.find(std::this_thread::get_id());
    return it == mConnections.end() ? nullptr : it->second;
}

bool SqliteManager::isExistsDb() {
    return connection() != nullptr;
}

void SqliteManager::open() {
    if (isExistsDb()) close();
    const std::string path = getDbPath();
    sqlite3* db = nullptr;
    // No connection mutex: each connection is used only by the thread that opened it.
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw SqliteError(path, "cannot open the database: " + message, rc);
    }
    sqlite3_busy_timeout(db, msBusyTimeoutMs);
    std::lock_guard<std::mutex> lock(mMutex);
    mConnections[std::this_thread::get_id()] = db;
}

sqlite3* SqliteManager::getDb() {
    if (sqlite3* db = connection()) return db;
    open();
    return connection();
}

void SqliteManager::close() {
    sqlite3* db = connection();
    if (!db) return;
    int rc = sqlite3_close(db);
    if (rc != SQLITE_OK) {
        throw SqliteError(getDbPath(), std::string("cannot close the database: ") + sqlite3_errmsg(db), rc);
    }
    std::lock_guard<std::mutex> lock(mMutex);
    mConnections.erase(std::this_thread::get_id());
}

void SqliteManager::throwIfEnvironmentFailure(int code, sqlite3* db, const std::string& what) {
    if (!isEnvironmentFailure(code)) return;
    throw SqliteError(getDbPath(), what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)), code);
}

void SqliteManager::logSkipped(const std::string& what, const std::string& sql) const {
    if (msVerbose) std::cerr << what << " : " << sql << "\n";
}

SqliteManager::ScriptResult SqliteManager::execute(const std::string& sql) {
    awaitWrites();
    const bool held = isExistsDb();
    sqlite3* db = getDb();
    ScriptResult result = runScript(db, sql);
    if (!held) close();
    return result;
}

void SqliteManager::create(std::string sql) {
    ScriptResult result = execute(sql);
    if (!result.failed) return;
    if (isEnvironmentFailure(result.code)) {
        throw SqliteError(getDbPath(), "statement failed: " + result.message + " (" + result.statement + ")",
                          result.code);
    }
    logSkipped("query error", result.statement + " (" + result.message + ")");
}

void SqliteManager::insertOrUpdate(std::string sql) {
    create(std::move(sql));
}

void SqliteManager::select(std::string sql, const RowReader& reader) {
    awaitWrites();
    const bool held = isExistsDb();
    sqlite3* db = getDb();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    // Whatever happens below, the statement is finalised and a connection opened here is closed.
    struct Cleanup {
        SqliteManager* self;
        sqlite3_stmt*& stmt;
        bool held;
        ~Cleanup() {
            sqlite3_finalize(stmt);
            if (!held) {
                try {
                    self->close();
                } catch (...) {
                    // The statement is finalised, so closing cannot fail for a reason of ours.
                }
            }
        }
    } cleanup{this, stmt, held};

    if (rc != SQLITE_OK) {
        throwIfEnvironmentFailure(rc, db, "query failed (" + sql + ")");
        logSkipped("query error", sql);
        return;
    }
    if (!stmt) return;  // an empty query
    reader(stmt);
    // The reader stops at the first step that yields no row; a failure there must not pass for the end.
    throwIfEnvironmentFailure(sqlite3_reset(stmt), db, "reading rows failed (" + sql + ")");
}

void SqliteManager::mustExecute(sqlite3* db, const char* sql, const char* what) {
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc == SQLITE_OK) return;
    std::string message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw SqliteError(getDbPath(), std::string(what) + ": " + message, rc);
}

void SqliteManager::startTransactionWithOpen() {
    awaitWrites();
    if (isExistsDb()) {
        throw SqliteError(getDbPath(), "cannot begin a transaction: this thread already holds a connection");
    }
    open();
    try {
        // IMMEDIATE: the write lock is taken at the start, waiting out another writer (the busy timeout),
        // so a transaction never fails halfway when it turns from reading to writing.
        mustExecute(connection(), "BEGIN IMMEDIATE;", "cannot begin a transaction");
    } catch (...) {
        close();
        throw;
    }
}

void SqliteManager::commitTransactionWithClose() {
    sqlite3* db = connection();
    if (!db) throw SqliteError(getDbPath(), "cannot commit: this thread has no open transaction");
    try {
        mustExecute(db, "COMMIT;", "cannot commit the transaction");
    } catch (...) {
        // Closing rolls back what is left of the transaction; the error still reaches the caller.
        try {
            close();
        } catch (...) {
        }
        throw;
    }
    close();
}

void SqliteManager::runInTransaction(const std::function<void()>& writes) {
    startTransactionWithOpen();
    try {
        writes();
    } catch (...) {
        rollbackTransactionWithClose();
        throw;
    }
    commitTransactionWithClose();
}

void SqliteManager::rollbackTransactionWithClose() {
    sqlite3* db = connection();
    if (!db) return;
    // SQLite may already have rolled back on its own (after an I/O error); that is not a second failure.
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    close();
}

void SqliteManager::setWriteInBackground(bool on, TransactionQueue::Runner runner) {
    if (on == isWritingInBackground()) return;
    if (on) {
        if (!runner) runner = [this](const TransactionQueue::Writes& writes) { runInTransaction(writes); };
        mWriter = std::make_unique<TransactionQueue>(std::move(runner));
        return;
    }
    // The writer is idle before it goes; one that failed is tried once more as it stops (and logs).
    try {
        mWriter->flush();
    } catch (...) {
        mWriter.reset();
        throw;
    }
    mWriter.reset();
}

void SqliteManager::submitTransaction(std::function<void()> writes) {
    if (mWriter)
        mWriter->submit(std::move(writes));
    else
        runInTransaction(writes);
}

bool SqliteManager::areWritesSettled() {
    return !mWriter || mWriter->isSettled();
}

void SqliteManager::flushWrites() {
    if (mWriter) mWriter->flush();
}

void SqliteManager::awaitWrites() {
    if (!TransactionQueue::isWriterThread() && mWriter) mWriter->flush();
}
