// The game's only door to its SQLite database: the file's location, one connection per thread, scripts,
// queries with a row reader, data-changing statements and the transaction bracket.
//
// A statement outside a transaction opens the file, runs and closes it again; inside a transaction the
// calling thread's connection stays open until the commit. Errors that mean the file or the machine failed
// (a damaged file, a full disk, an I/O error, a failed open, begin or commit) throw SqliteError; a statement
// that is merely wrong (a missing table, a syntax error, a constraint) is skipped as the game's readers and
// writers expect, and noted on stderr when verbose logging is on.
//
// Transactions handed in with submitTransaction may be committed on a writer thread instead (hosts with
// threads turn it on), so the game thread never waits for the disk's sync. Their order holds for every
// reader: a statement of any other thread first waits until every transaction handed in before it has
// committed, so it never reads a state older than what was handed in, and never meets the writer's lock.
// Code that must not wait at all asks areWritesSettled() first (a scene's build step, see eng::Scene).
#pragma once

#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "data/TransactionQueue.h"

// An unrecoverable database failure: says what failed and on which file, with SQLite's own words.
class SqliteError : public std::runtime_error {
public:
    SqliteError(const std::string& path, const std::string& what, int code = SQLITE_ERROR);
    const std::string& path() const { return mPath; }
    int code() const { return mCode; }  // SQLite's result code

private:
    std::string mPath;
    int mCode;
};

class SqliteManager {
public:
    // Steps the prepared statement itself and reads the columns it needs.
    using RowReader = std::function<void(sqlite3_stmt*)>;

    // The first statement of a script that failed; `failed` is false when every statement ran.
    struct ScriptResult {
        bool failed = false;
        int code = SQLITE_OK;
        std::string statement;  // the failing statement's text
        std::string message;    // SQLite's description
    };

    static SqliteManager* getInstance();
    virtual ~SqliteManager();
    SqliteManager(const SqliteManager&) = delete;
    SqliteManager& operator=(const SqliteManager&) = delete;

    // The writable directory followed by "quimbel_puzzle.db".
    std::string getDbPath() const;

    // True when the calling thread holds a connection (the file itself is not looked at).
    bool isExistsDb();
    // Opens the file (created when missing) as the calling thread's connection, closing any it held.
    void open();
    // The calling thread's connection, opened first when it holds none.
    sqlite3* getDb();
    // Closes the calling thread's connection; on failure it throws and the connection stays.
    void close();

    // Runs every statement of a script; a statement that fails ends the script (see above).
    void create(std::string sql);
    // Prepares one query and hands it to the reader, which steps it; a query that does not prepare
    // calls no reader.
    void select(std::string sql, const RowReader& reader);
    // Runs one or more data-changing statements, like create.
    void insertOrUpdate(std::string sql);

    // Runs a script and describes its first failing statement instead of skipping it.
    ScriptResult execute(const std::string& sql);

    // Opens a connection and begins a transaction; the thread must not hold a connection already.
    void startTransactionWithOpen();
    // Commits and closes. A failed commit closes the connection (nothing of it is kept) and throws.
    void commitTransactionWithClose();
    // Rolls back whatever the transaction wrote and closes the connection.
    void rollbackTransactionWithClose();
    // The writes in one transaction: committed together, or, when any of them throws, all rolled back.
    void runInTransaction(const std::function<void()>& writes);

    // On: submitTransaction hands its transactions to a writer thread. Off (tests, tools): each runs before
    // submitTransaction returns. Turning it off waits for what was handed in and throws a failure of it.
    // `runner` replaces how the writer runs one (tests slow it or stop the process in it); by default it
    // is runInTransaction.
    void setWriteInBackground(bool on, TransactionQueue::Runner runner = {});
    bool isWritingInBackground() const { return mWriter != nullptr; }
    // The writes in one transaction, as runInTransaction, run on the writer thread when writing in the
    // background: `writes` must then carry its data by value and touch nothing but the database. It may
    // run again after a failure (rolled back, that is the same as running once). Throws the failure of an
    // earlier transaction that did not commit; it is thrown by the next statement of the game otherwise,
    // and by flushWrites.
    void submitTransaction(std::function<void()> writes);
    // True when every transaction handed in has committed, or one failed (the next statement throws it).
    bool areWritesSettled();
    // Waits until every transaction handed in has committed; throws the failure when one cannot.
    void flushWrites();

    // True for result codes that mean the file or the machine failed rather than the statement being wrong.
    static bool isEnvironmentFailure(int code);

    // How long a statement waits for another connection's lock before it fails (5 s; tests shorten it).
    static void setBusyTimeoutMs(int ms) { msBusyTimeoutMs = ms; }

    // Verbose logging of skipped statements (quiet by default).
    static void setVerbose(bool verbose) { msVerbose = verbose; }

private:
    SqliteManager() = default;
    // The connection of the calling thread, or null.
    sqlite3* connection();
    // Runs a statement that must succeed (BEGIN, COMMIT) on the given connection.
    void mustExecute(sqlite3* db, const char* sql, const char* what);
    // Throws when a result code says the file or the machine failed.
    void throwIfEnvironmentFailure(int code, sqlite3* db, const std::string& what);
    void logSkipped(const std::string& what, const std::string& sql) const;
    // Before a statement of any thread but the writer: waits for the transactions handed in.
    void awaitWrites();

    std::mutex mMutex;  // guards the table only; each connection is used by its own thread
    std::map<std::thread::id, sqlite3*> mConnections;
    static inline bool msVerbose = false;
    static inline int msBusyTimeoutMs = 5000;
    std::unique_ptr<TransactionQueue> mWriter;  // last: stopped before the connections go
};
