// SqliteManager: connections per thread and per call, the transaction bracket, skipped and fatal
// statement failures, the single-record convention, and a kill in the middle of a transaction.
#include <gtest/gtest.h>

#include <stdexcept>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "data/SqliteManager.h"
#include "data/SqliteQuery.h"
#include "support/TempDataDir.h"

namespace {

// Follows a connection through isExistsDb: a standalone statement opens and closes its own, while
// startTransactionWithOpen keeps one for the calling thread until the commit or rollback closes
// it. Results are then checked by counting rows with countRows, whose -1 remains when the query
// does not prepare or yields no row, so a failed query cannot pass for an empty table. The damage
// tests put something else in the database file's place, and the crash test kills a forked writer
// and examines the file left behind.
int countRows(const std::string& sql) {
    int count = -1;
    SqliteManager::getInstance()->select(sql, [&](sqlite3_stmt* stmt) {
        if (sqlite3_step(stmt) == SQLITE_ROW) count = sqlite3_column_int(stmt, 0);
    });
    return count;
}

class SqliteManagerTest : public ::testing::Test {
protected:
    // dir is a member and so exists before SetUp runs, which puts the table into the temporary
    // directory.
    void SetUp() override {
        db->create("create table t (id integer not null, name text not null default '');");
    }
    qptest::TempDataDir dir;
    SqliteManager* db = SqliteManager::getInstance();
};

TEST_F(SqliteManagerTest, DatabaseFileLivesInTheWritableDirectory) {
    // The name is appended without a separator, so dir.path() has to end in one.
    EXPECT_EQ(db->getDbPath(), dir.path() + "quimbel_puzzle.db");
    EXPECT_TRUE(std::filesystem::exists(db->getDbPath()));
}

TEST_F(SqliteManagerTest, StandaloneStatementsOpenAndCloseTransactionsKeepTheConnection) {
    EXPECT_FALSE(db->isExistsDb()) << "a fresh thread holds no connection even though the file exists";
    db->insertOrUpdate("insert into t values (1, 'a');");
    EXPECT_FALSE(db->isExistsDb());
    db->insertOrUpdate("insert into t values (2, 'b');");
    EXPECT_FALSE(db->isExistsDb());

    db->startTransactionWithOpen();
    EXPECT_TRUE(db->isExistsDb());
    db->insertOrUpdate("insert into t values (3, 'c');");
    // The third row is not committed yet; the count sees it only because select uses the
    // connection that the transaction holds.
    EXPECT_EQ(countRows("select count(1) from t;"), 3);
    EXPECT_TRUE(db->isExistsDb());
    db->commitTransactionWithClose();
    EXPECT_FALSE(db->isExistsDb());
    // This count opens a new connection, so it sees what was really committed.
    EXPECT_EQ(countRows("select count(1) from t;"), 3);
}

TEST_F(SqliteManagerTest, RollbackDiscardsTheTransactionsWrites) {
    db->insertOrUpdate("insert into t values (1, 'kept');");
    db->startTransactionWithOpen();
    db->insertOrUpdate("insert into t values (2, 'dropped');");
    db->rollbackTransactionWithClose();
    EXPECT_FALSE(db->isExistsDb());
    EXPECT_EQ(countRows("select count(1) from t;"), 1);
}

TEST_F(SqliteManagerTest, RunInTransactionCommitsAllOrNothing) {
    db->runInTransaction([&] {
        db->insertOrUpdate("insert into t values (1, 'a');");
        db->insertOrUpdate("insert into t values (2, 'b');");
    });
    EXPECT_EQ(countRows("select count(1) from t;"), 2);
    // The exception must reach the caller with its own type after the rollback, not wrapped in a
    // SqliteError.
    EXPECT_THROW(db->runInTransaction([&] {
        db->insertOrUpdate("insert into t values (3, 'c');");
        throw std::runtime_error("a later write failed");
    }),
                 std::runtime_error);
    EXPECT_FALSE(db->isExistsDb()) << "the connection is closed after a rollback";
    EXPECT_EQ(countRows("select count(1) from t;"), 2) << "the first write of the failed transaction is gone";
}

TEST_F(SqliteManagerTest, MisusedTransactionsAreErrors) {
    EXPECT_THROW(db->commitTransactionWithClose(), SqliteError) << "no transaction open";
    db->startTransactionWithOpen();
    // The refused second start must leave the first transaction open, since the commit below still
    // has to succeed.
    EXPECT_THROW(db->startTransactionWithOpen(), SqliteError) << "transactions do not nest";
    db->commitTransactionWithClose();
}

TEST_F(SqliteManagerTest, QueryThatDoesNotPrepareCallsNoReader) {
    bool called = false;
    // A missing table is skipped without an exception, so a caller's result variable simply keeps
    // its initial value, as count does in countRows.
    db->select("select * from no_such_table;", [&](sqlite3_stmt*) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(db->isExistsDb());
}

TEST_F(SqliteManagerTest, ScriptStopsAtItsFirstFailingStatementAndExecuteNamesIt) {
    // create returns normally although its second statement fails. No transaction surrounds the
    // script, so the first insert stays.
    db->create(
        "insert into t values (1, 'a'); insert into nowhere values (1); insert into t values (2, 'b');");
    EXPECT_EQ(countRows("select count(1) from t;"), 1) << "statements after the failing one do not run";

    // Unlike create, execute hands the failure back. The line break and spaces before the failing
    // statement are not part of the reported text.
    SqliteManager::ScriptResult result = db->execute(
        "insert into t values (5, 'e');\n  insert into nowhere values (1);\ninsert into t values (6, 'f');");
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.statement, "insert into nowhere values (1);");
    EXPECT_NE(result.message.find("no such table: nowhere"), std::string::npos) << result.message;
    EXPECT_FALSE(db->execute("insert into t values (7, 'g');").failed);
}

TEST_F(SqliteManagerTest, ConnectionsArePerThread) {
    // The transaction stays open while the other thread asks, so its false means "not shared" and
    // not merely "nobody has one".
    db->startTransactionWithOpen();
    db->insertOrUpdate("insert into t values (1, 'main');");
    bool otherHeld = true;
    std::thread([&] { otherHeld = db->isExistsDb(); }).join();
    EXPECT_FALSE(otherHeld) << "another thread does not see this thread's connection";
    // SQLite allows one writer at a time, so this transaction has to end before the worker below
    // starts its own.
    db->commitTransactionWithClose();

    // A worker's own transaction, as the data preparation runs it.
    std::thread([&] {
        db->startTransactionWithOpen();
        db->insertOrUpdate("insert into t values (2, 'worker');");
        db->commitTransactionWithClose();
    }).join();
    EXPECT_FALSE(db->isExistsDb());
    EXPECT_EQ(countRows("select count(1) from t;"), 2);
}

TEST_F(SqliteManagerTest, SingleRecordConvention) {
    struct Row {
        int id;
        std::string name;
    };
    auto make = [](sqlite3_stmt* s) {
        return Row{SqliteQuery::columnInt(s, 0), SqliteQuery::columnText(s, 1)};
    };
    // id has no unique constraint, which lets id 2 occur twice and stand for a duplicate key.
    db->insertOrUpdate(
        "insert into t values (1, 'one'); insert into t values (2, 'two'); insert into t values (2, "
        "'again');");

    // selectSingle returns the given default for no row and the record for one row; two rows throw
    // an error that carries the file path and the query.
    EXPECT_EQ(SqliteQuery::selectSingle("select * from t where id = 9;", Row{-1, ""}, make).id, -1);
    EXPECT_EQ(SqliteQuery::selectSingle("select * from t where id = 1;", Row{-1, ""}, make).name, "one");
    try {
        SqliteQuery::selectSingle("select * from t where id = 2;", Row{-1, ""}, make);
        FAIL() << "a duplicate key must not pass";
    } catch (const SqliteError& e) {
        EXPECT_NE(std::string(e.what()).find(db->getDbPath()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("select * from t where id = 2;"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(db->isExistsDb()) << "the connection is closed even when the reader throws";

    // selectExactlyOne takes no default, so a missing row is an error just as a duplicate is.
    EXPECT_EQ(SqliteQuery::selectExactlyOne<Row>("select * from t where id = 1;", make).name, "one");
    EXPECT_THROW(SqliteQuery::selectExactlyOne<Row>("select * from t where id = 9;", make), SqliteError);
    EXPECT_THROW(SqliteQuery::selectExactlyOne<Row>("select * from t where id = 2;", make), SqliteError);
}

// Files that are not databases: every kind of statement reports the file instead of passing for "no rows".
TEST(SqliteManagerDamage, FileThatIsNotADatabaseIsAnErrorNamingTheFile) {
    qptest::TempDataDir dir;
    SqliteManager* db = SqliteManager::getInstance();
    // SQLite checks the file header only when a statement first needs the file, so the error
    // appears in the statement and not yet in the open.
    qptest::TempDataDir::writeFile(db->getDbPath(), std::string(4096, 'x'));
    // Each entry point must throw here, although a statement that fails on a sound database is
    // merely skipped.
    const std::function<void()> uses[] = {
        [&] { db->select("select * from area;", [](sqlite3_stmt*) {}); },
        [&] { db->create("create table a (x int);"); },
        [&] { db->insertOrUpdate("update area set x = 1;"); },
    };
    for (const auto& use : uses) {
        try {
            use();
            ADD_FAILURE() << "a damaged file must not pass silently";
        } catch (const SqliteError& e) {
            EXPECT_EQ(e.path(), db->getDbPath());
            EXPECT_EQ(e.code(), SQLITE_NOTADB);
            EXPECT_NE(std::string(e.what()).find("not a database"), std::string::npos) << e.what();
        }
        // A connection left over from one failed use would be picked up by the next one.
        EXPECT_FALSE(db->isExistsDb());
    }
}

TEST(SqliteManagerDamage, OpenFailureNamesTheFile) {
    qptest::TempDataDir dir;
    std::filesystem::create_directory(dir.path() +
                                      "quimbel_puzzle.db");  // a directory where the file belongs
    try {
        SqliteManager::getInstance()->startTransactionWithOpen();
        FAIL() << "opening a directory must fail";
    } catch (const SqliteError& e) {
        EXPECT_NE(std::string(e.what()).find(dir.path() + "quimbel_puzzle.db"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(SqliteManager::getInstance()->isExistsDb());
}

// A child process writes batches in transactions and reports each commit; it is killed at some moment.
// Afterwards the file must pass the integrity check, hold every reported batch, and no partial batch.
// The transactions run in place, and on the writer thread (the kill then lands there).
TEST(SqliteManagerCrash, KillDuringTransactionsLeavesTheCommittedRows) {
    constexpr int kBatch = 200;
    for (bool inBackground : {false, true})
        for (int delayMs : {2, 15, 40, 90}) {
            SCOPED_TRACE(std::string(inBackground ? "on the writer thread, " : "") + "kill after " +
                         std::to_string(delayMs) + " ms");
            // A new directory for each round starts the table empty, so batch counts can be
            // compared with this child's reports alone.
            qptest::TempDataDir dir;
            SqliteManager* db = SqliteManager::getInstance();
            db->create("create table t (batch integer not null, n integer not null, pad text not null);");

            int pipeFds[2];
            ASSERT_EQ(pipe(pipeFds), 0);
            // A SQLite connection must not be carried across a fork; create has closed its own by
            // this point.
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(pipeFds[0]);
                // Set after the fork because a fork copies only the calling thread; a writer
                // thread started in the parent would not exist in the child.
                db->setWriteInBackground(inBackground);
                // A small page cache makes SQLite write pages into the file before the commit.
                for (int batch = 1;; ++batch) {
                    // batch is captured by value because the job may run on another thread.
                    db->submitTransaction([batch] {
                        SqliteManager* writer = SqliteManager::getInstance();
                        // The cache size belongs to one connection and is not kept in the file, so
                        // every transaction sets it again.
                        writer->create("pragma cache_size = 4;");
                        for (int n = 0; n < kBatch; ++n) {
                            // The doubled percent sign survives format as a single one for
                            // SQLite's own printf, which makes 200 characters. A batch thus holds
                            // 200 * 200 = 40000 bytes of padding, far more than four pages of 4096
                            // bytes.
                            writer->insertOrUpdate(SqliteQuery::format(
                                "insert into t values (%d, %d, printf('%%.*c', 200, 'x'));", batch, n));
                        }
                    });
                    // In background mode submitTransaction may return before the commit, so a
                    // batch is reported only after the flush.
                    db->flushWrites();
                    // _exit skips destructors, so the child does not clean up the directory that
                    // the parent still needs.
                    if (write(pipeFds[1], &batch, sizeof batch) != sizeof batch) _exit(1);
                }
            }
            // While the parent held a write end, the draining loop below would never see the end
            // of the pipe.
            close(pipeFds[1]);
            int first = 0;
            // Waits for the first commit, so the delay is counted from a writer that is already
            // running.
            ASSERT_EQ(read(pipeFds[0], &first, sizeof first), ssize_t(sizeof first))
                << "the child committed nothing";
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            int lastReported = first;
            // Reports written before the kill stay readable in the pipe, and the last one read is
            // the highest batch known to be committed.
            for (int batch; read(pipeFds[0], &batch, sizeof batch) == ssize_t(sizeof batch);)
                lastReported = batch;
            close(pipeFds[0]);
            // Rules out a child that left through _exit instead of being killed.
            ASSERT_TRUE(WIFSIGNALED(status));

            std::string integrity;
            // This is the first access after the kill, so SQLite has to recover from any
            // unfinished transaction here.
            db->select("pragma integrity_check;", [&](sqlite3_stmt* s) {
                if (sqlite3_step(s) == SQLITE_ROW) integrity = SqliteQuery::columnText(s, 0);
            });
            EXPECT_EQ(integrity, "ok");
            int rows = countRows("select count(1) from t;");
            int batches = countRows("select count(distinct batch) from t;");
            // With three full batches and 50 rows of a fourth there would be 650 rows against 4 *
            // 200 = 800.
            EXPECT_EQ(rows, batches * kBatch) << "a batch was kept in part";
            EXPECT_GE(batches, lastReported) << "a reported commit was lost";
            // The kill can fall between a commit and its report. Each batch is reported before the
            // next begins, so at most one is unreported.
            EXPECT_LE(batches, lastReported + 1);
        }
}

}  // namespace
