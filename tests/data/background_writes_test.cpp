// Transactions committed on the database's writer thread: later statements see them in order, a failed
// one is thrown on the caller's thread with the file named and committed once the disk lets it, and the
// writer stops cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "data/SqliteManager.h"
#include "data/SqliteQuery.h"
#include "support/TempDataDir.h"

namespace {

int countRows(const std::string& sql) {
    int count = -1;
    SqliteManager::getInstance()->select(sql, [&](sqlite3_stmt* stmt) {
        if (sqlite3_step(stmt) == SQLITE_ROW) count = sqlite3_column_int(stmt, 0);
    });
    return count;
}

class BackgroundWritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        db->create("create table t (id integer not null, pad text not null default '');");
    }
    void TearDown() override {
        release();
        try {
            db->setWriteInBackground(false);
        } catch (const SqliteError&) {
        }
    }
    // The writer holds each transaction until release() is called.
    void holdTheWriter() {
        db->setWriteInBackground(true, [this](const TransactionQueue::Writes& writes) {
            mReleased.wait();
            SqliteManager::getInstance()->runInTransaction(writes);
        });
    }
    void release() {
        if (!mReleaseSent) mRelease.set_value();
        mReleaseSent = true;
    }

    qptest::TempDataDir dir;
    SqliteManager* db = SqliteManager::getInstance();
    std::promise<void> mRelease;
    std::shared_future<void> mReleased = mRelease.get_future().share();
    bool mReleaseSent = false;
};

// A read handed in after the writes waits for their commit, so it never sees the state before them; two
// transactions commit in the order they were handed in.
TEST_F(BackgroundWritesTest, AReadAfterAWriteWaitsForItsCommitAndTransactionsKeepTheirOrder) {
    holdTheWriter();
    db->submitTransaction(
        [] { SqliteManager::getInstance()->insertOrUpdate("insert into t (id) values (1);"); });
    db->submitTransaction(
        [] { SqliteManager::getInstance()->insertOrUpdate("update t set id = 2 where id = 1;"); });
    EXPECT_FALSE(db->areWritesSettled());
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release();
    });
    EXPECT_EQ(countRows("select count(1) from t where id = 2;"), 1);
    EXPECT_TRUE(db->areWritesSettled());
    releaser.join();
    EXPECT_EQ(countRows("select count(1) from t;"), 1);
}

// The disk is full for the first try: nothing of the transaction is kept, the next statement on the
// caller's thread throws naming the file, and the transaction is committed whole once there is room.
TEST_F(BackgroundWritesTest, AFailedCommitIsThrownOnTheCallersThreadAndCommittedOnTheNextTry) {
    bool diskFull = true;
    db->setWriteInBackground(true, [&diskFull](const TransactionQueue::Writes& writes) {
        SqliteManager* writer = SqliteManager::getInstance();
        writer->runInTransaction([&] {
            if (diskFull) writer->create("pragma max_page_count = 2;");
            writes();
        });
    });
    db->submitTransaction([] {
        for (int id = 0; id < 100; ++id)
            SqliteManager::getInstance()->insertOrUpdate(
                SqliteQuery::format("insert into t values (%d, printf('%%.*c', 200, 'x'));", id));
    });
    while (!db->areWritesSettled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    try {
        countRows("select count(1) from t;");
        FAIL() << "a read after a failed commit must not pass for the state after it";
    } catch (const SqliteError& e) {
        EXPECT_NE(std::string(e.what()).find(db->getDbPath()), std::string::npos) << e.what();
    }
    // The failure was the disk's: rolled back whole, and the rows reach the file once it has room.
    diskFull = false;
    db->flushWrites();
    EXPECT_EQ(countRows("select count(1) from t;"), 100);
}

// Turning the writer off commits what waits first; with it off, a transaction commits before it returns.
TEST_F(BackgroundWritesTest, TurningTheWriterOffCommitsWhatWaitsAndLaterTransactionsRunAtOnce) {
    holdTheWriter();
    db->submitTransaction(
        [] { SqliteManager::getInstance()->insertOrUpdate("insert into t (id) values (1);"); });
    release();
    db->setWriteInBackground(false);
    EXPECT_FALSE(db->isWritingInBackground());
    EXPECT_EQ(countRows("select count(1) from t;"), 1);
    db->submitTransaction(
        [] { SqliteManager::getInstance()->insertOrUpdate("insert into t (id) values (2);"); });
    EXPECT_EQ(countRows("select count(1) from t;"), 2);
}

}  // namespace
