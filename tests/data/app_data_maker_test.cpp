// AppDataMaker: fresh install, upgrade, nothing pending, the version list, script series, a failing
// statement rolling its version back, lost marks, and damaged or missing database files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "DataFixture.h"
#include <sys/wait.h>
#include <unistd.h>

#include "data/AppDataMaker.h"
#include "data/SettingsJournal.h"
#include "data/UserDefaultManager.h"
#include "engine/base/Error.h"
#include "engine/platform/UserDefault.h"

namespace {

namespace fs = std::filesystem;
using qptest::queryInt;
using U = UserDefaultManager;

// Everything one bulk make reported through its callbacks.
struct MakeRun {
    // Stays -1 when the total was never announced, which a total of 0 could not show.
    int announced = -1;
    int steps = 0;
    AppDataMaker::Result result;
};

// The total is assigned, not added, so a second announcement would replace the first, while the
// steps are counted one by one.
MakeRun runMake() {
    MakeRun run;
    run.result = AppDataMaker::make([&](int total) { run.announced = total; }, [&] { ++run.steps; });
    return run;
}

// Every test gets a new fixture object and with it its own data folder, the clock set to
// 1700000000 and two tiny versions it can write as it needs them. The versions are not written by
// the fixture itself, because many tests are about when they arrive.
class AppDataMakerTest : public ::testing::Test {
protected:
    void writeFirstVersion() {
        dir.writePackaged("init/version.txt", "1.0.1;");
        dir.writePackaged("init/1.0.1/ddl_0.sql",
                          "create table area_user (area_id integer primary key,\n"
                          "open_lock_no integer not null);\n");
        // The row has a fixed primary key, so running this script twice on one database fails
        // instead of going unnoticed.
        dir.writePackaged("init/1.0.1/dml_0.sql", "insert into area_user values (1, 0);\n");
    }
    // Replaces the version list and adds the scripts of 1.0.2. Its dml also writes to area_user,
    // so it can only run after 1.0.1 has made that table.
    void writeSecondVersion() {
        dir.writePackaged("init/version.txt", "1.0.1;1.0.2;");
        dir.writePackaged("init/1.0.2/ddl_0.sql", "create table extra (x integer);");
        dir.writePackaged("init/1.0.2/dml_0.sql",
                          "insert into extra values (7); insert into area_user values (2, 0);");
    }

    qptest::TempDataDir dir;
    qptest::FixedClock clock{1700000000};
    U* settings = U::getInstance();
};

TEST_F(AppDataMakerTest, FreshInstallAppliesTheFirstVersionAndWritesTheFreshSettings) {
    writeFirstVersion();
    EXPECT_FALSE(AppDataMaker::check());
    EXPECT_FALSE(fs::exists(dir.path() + "quimbel_puzzle.db")) << "check creates no file";

    MakeRun run = runMake();
    EXPECT_TRUE(run.result.ok) << run.result.failure;
    // The total is the number of pending versions plus one: 1 + 1 here, 0 + 1 when nothing is
    // pending, 2 + 1 when both versions are new. It does not count scripts.
    EXPECT_EQ(run.announced, 2);
    EXPECT_EQ(run.steps, 2);
    EXPECT_EQ(run.result.applied, std::vector<std::string>{"1.0.1"});
    EXPECT_EQ(queryInt("select count(1) from area_user where area_id = 1;"), 1);

    // The settings are restarted so that the values below are those the next start of the game
    // would find.
    qptest::TempDataDir::restartSettings();
    EXPECT_TRUE(settings->getIsInitVersion("1.0.1"));
    EXPECT_FLOAT_EQ(settings->getFloat(U::BGM_VOLUME), 0.5f);
    EXPECT_FLOAT_EQ(settings->getFloat(U::SE_VOLUME), 0.5f);
    EXPECT_EQ(settings->getInt(U::CURRENT_AREA_ID), 1);
    // The time of the fixed clock, written as text.
    EXPECT_EQ(settings->getString(U::STAMINA_RECOVERY_TIME), "1700000000");
    EXPECT_TRUE(AppDataMaker::check());
}

TEST_F(AppDataMakerTest, AKillAfterEveryVersionIsInStillLeavesTheFreshSettingsToTheNextStart) {
    writeFirstVersion();
    writeSecondVersion();
    // Both versions committed and marked one by one, then a kill before the fresh settings.
    AppDataMaker::make("1.0.1");
    // Making a version by its name commits and marks it but leaves the fresh settings to the bulk
    // make.
    AppDataMaker::make("1.0.2");
    qptest::TempDataDir::restartSettings();
    // Both versions are in, so the missing fresh settings alone keep check from passing. The run
    // below has no version to apply and still has to write them.
    EXPECT_FALSE(AppDataMaker::check());
    EXPECT_TRUE(runMake().result.ok);
    qptest::TempDataDir::restartSettings();
    EXPECT_FLOAT_EQ(settings->getFloat(U::BGM_VOLUME), 0.5f);
    EXPECT_EQ(settings->getInt(U::CURRENT_AREA_ID), 1);
    EXPECT_TRUE(AppDataMaker::check());
}

TEST_F(AppDataMakerTest, UpgradeRunsOnlyTheNewVersionAndKeepsTheSettings) {
    writeFirstVersion();
    runMake();
    // Both values differ from the fresh ones, 0.5 and 1, so an upgrade that wrote the fresh
    // settings again would be caught below.
    settings->setFloat(U::BGM_VOLUME, 0.8f);
    settings->setInt(U::CURRENT_AREA_ID, 3);
    writeSecondVersion();
    EXPECT_FALSE(AppDataMaker::check());

    MakeRun run = runMake();
    EXPECT_TRUE(run.result.ok) << run.result.failure;
    EXPECT_EQ(run.announced, 2);
    EXPECT_EQ(run.steps, 2);
    EXPECT_EQ(run.result.applied, std::vector<std::string>{"1.0.2"});
    EXPECT_EQ(queryInt("select count(1) from area_user;"), 2) << "1.0.1's rows were not inserted again";
    EXPECT_EQ(queryInt("select x from extra;"), 7);
    EXPECT_FLOAT_EQ(settings->getFloat(U::BGM_VOLUME), 0.8f);
    EXPECT_EQ(settings->getInt(U::CURRENT_AREA_ID), 3);
    EXPECT_TRUE(AppDataMaker::check());
}

TEST_F(AppDataMakerTest, NothingPendingReportsOneStepAndChangesNothing) {
    writeFirstVersion();
    runMake();
    // Any value but the fresh 1 serves: a run that wrote the settings again would turn it back.
    settings->setInt(U::CURRENT_AREA_ID, 4);
    ASSERT_TRUE(AppDataMaker::check());

    MakeRun run = runMake();
    EXPECT_TRUE(run.result.ok);
    EXPECT_EQ(run.announced, 1);
    EXPECT_EQ(run.steps, 1);
    EXPECT_TRUE(run.result.applied.empty());
    EXPECT_EQ(settings->getInt(U::CURRENT_AREA_ID), 4);
    EXPECT_EQ(queryInt("select count(1) from area_user;"), 1);
}

TEST_F(AppDataMakerTest, VersionListForms) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"1.0.1;1.0.2", {"1.0.1", "1.0.2"}},
        {"1.0.1;1.0.2;", {"1.0.1", "1.0.2"}},
        {"1.0.1;\r\n1.0.2;\n", {"1.0.1", "1.0.2"}},
        {"1.0.1;\n1.0.\n2;", {"1.0.1", "1.0.2"}},  // line breaks are removed anywhere
        {"1.0.1;;1.0.2", {"1.0.1", "1.0.2"}},
    };
    // The list is read from the package at each call, so rewriting the file is enough to start the
    // next case. Empty entries, as from ";;" or a closing ";", are dropped.
    for (const auto& [text, expected] : cases) {
        dir.writePackaged("init/version.txt", text);
        EXPECT_EQ(AppDataMaker::readVersions(), expected) << text;
    }
    // No entry at all, only separators, a blank inside an entry, and a path. Unlike a line break,
    // a blank is not removed but refuses the list, and the error has to name the file.
    for (const char* bad : {"", ";\n;", "1.0.1; 1.0.2", "../x"}) {
        dir.writePackaged("init/version.txt", bad);
        try {
            AppDataMaker::readVersions();
            // Reached only when nothing was thrown. ADD_FAILURE lets the loop go on to the
            // remaining lists, where FAIL would leave the test.
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const eng::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("init/version.txt"), std::string::npos) << e.what();
        }
    }
    // A missing list is another kind of error than a malformed one: FileError, not FormatError.
    fs::remove(dir.packagePath() + "init/version.txt");
    EXPECT_THROW(AppDataMaker::check(), eng::FileError);
}

TEST_F(AppDataMakerTest, ScriptSeriesEndsAtTheFirstGapAndLineBreaksSeparateTokens) {
    dir.writePackaged("init/version.txt", "1.0.1");
    // In scripts a line break has to go on separating words. If it were removed as in the version
    // list, this would read "createtablea" and fail.
    dir.writePackaged("init/1.0.1/ddl_0.sql", "create\ntable\na\n(x\ninteger);");
    dir.writePackaged("init/1.0.1/ddl_1.sql", "insert\r\ninto\r\na\r\nvalues\r\n(1);");
    dir.writePackaged("init/1.0.1/ddl_3.sql", "insert into a values (3);");
    dir.writePackaged("init/1.0.1/dml_0.sql", "insert into a values (10);");
    MakeRun run = runMake();
    ASSERT_TRUE(run.result.ok) << run.result.failure;
    // ddl_1 adds 1 and dml_0 adds 10. There is no ddl_2, so the ddl series ends before ddl_3,
    // which would have made the sum 14. The dml series is counted from 0 on its own.
    EXPECT_EQ(queryInt("select sum(x) from a;"), 11) << "ddl_3 must not run";
}

TEST_F(AppDataMakerTest, VersionWithoutScriptsIsStillMarked) {
    dir.writePackaged("init/version.txt", "1.0.1");
    EXPECT_TRUE(runMake().result.ok);
    // Without the mark a version that has nothing to run would stay pending at every start.
    EXPECT_TRUE(settings->getIsInitVersion("1.0.1"));
    EXPECT_TRUE(AppDataMaker::check());
}

TEST_F(AppDataMakerTest, FailingStatementRollsItsVersionBackAndTheNextStartRetries) {
    writeFirstVersion();
    writeSecondVersion();
    // The first statement works, the second fails and the third is not reached, so the failure
    // comes in the middle of a version whose ddl has already run.
    dir.writePackaged("init/1.0.2/dml_0.sql",
                      "insert into extra values (7);\ninsert into missing_table values (1);\n"
                      "insert into extra values (8);");
    MakeRun run = runMake();
    EXPECT_FALSE(run.result.ok);
    EXPECT_EQ(run.result.applied, std::vector<std::string>{"1.0.1"});
    EXPECT_EQ(run.announced, 3);
    EXPECT_EQ(run.steps, 1) << "no step after the failed version";
    // The failure text has to carry the script, the statement and the database's own message, so
    // that the cause can be found from it alone.
    EXPECT_NE(run.result.failure.find("init/1.0.2/dml_0.sql"), std::string::npos) << run.result.failure;
    EXPECT_NE(run.result.failure.find("insert into missing_table values (1);"), std::string::npos);
    EXPECT_NE(run.result.failure.find("no such table"), std::string::npos);

    EXPECT_FALSE(settings->getIsInitVersion("1.0.2"));
    EXPECT_EQ(queryInt("select count(1) from sqlite_master where name = 'extra';"), 0)
        << "ddl_0 rolled back too";
    EXPECT_EQ(queryInt("select count(1) from area_user;"), 1);
    EXPECT_TRUE(settings->getIsInitVersion("1.0.1")) << "the version before it stays applied";
    EXPECT_EQ(settings->getInt(U::CURRENT_AREA_ID), 1);
    EXPECT_FALSE(AppDataMaker::check());

    // The retry runs 1.0.2 from its ddl_0 again. That works only because the failed try was rolled
    // back; otherwise "create table extra" would meet its own table.
    dir.writePackaged("init/1.0.2/dml_0.sql", "insert into extra values (7);");
    run = runMake();
    EXPECT_TRUE(run.result.ok) << run.result.failure;
    EXPECT_EQ(run.result.applied, std::vector<std::string>{"1.0.2"});
    // One row, not two: the 7 inserted by the failed try is gone.
    EXPECT_EQ(queryInt("select count(1) from extra;"), 1);
    EXPECT_TRUE(AppDataMaker::check());
}

TEST_F(AppDataMakerTest, SingleMakeThrowsTheScriptError) {
    dir.writePackaged("init/version.txt", "1.0.1");
    // The good statement ahead of the broken one shows two things: the error names only the
    // statement that failed, and the table made before it is rolled back.
    dir.writePackaged("init/1.0.1/ddl_0.sql", "create table a (x integer); create tabel b (y);");
    try {
        AppDataMaker::make("1.0.1");
        FAIL() << "the broken script passed";
    } catch (const AppDataMaker::ScriptError& e) {
        EXPECT_EQ(e.version(), "1.0.1");
        EXPECT_EQ(e.script(), "init/1.0.1/ddl_0.sql");
        EXPECT_EQ(e.statement(), "create tabel b (y);");
    }
    // Asked before the query below, which opens the database.
    EXPECT_FALSE(SqliteManager::getInstance()->isExistsDb());
    EXPECT_EQ(queryInt("select count(1) from sqlite_master where name = 'a';"), 0);
}

// The database and the settings store can disagree: a crash between the commit and the mark, a lost
// settings file, or a database file that is gone. Whatever the database lacks runs again; what it holds
// is only marked again.
TEST_F(AppDataMakerTest, MarksAndDatabaseAreBroughtBackInStep) {
    writeFirstVersion();
    runMake();
    settings->setInt(U::CURRENT_AREA_ID, 5);

    // The mark is lost, the data is there.
    eng::UserDefault::getInstance()->setBoolForKey("IsInitVersion_1.0.1", false);
    // A lost mark is enough to make check fail, even with the data complete.
    EXPECT_FALSE(AppDataMaker::check());
    MakeRun run = runMake();
    EXPECT_TRUE(run.result.ok) << run.result.failure;
    // The scripts cannot have run again: area_user exists, so its create statement would have
    // failed the run.
    EXPECT_EQ(queryInt("select count(1) from area_user;"), 1) << "the scripts did not run twice";
    EXPECT_TRUE(AppDataMaker::check());

    // The database file is gone, the marks are there.
    fs::remove(dir.path() + "quimbel_puzzle.db");
    EXPECT_FALSE(AppDataMaker::check());
    run = runMake();
    EXPECT_TRUE(run.result.ok) << run.result.failure;
    // Here the version is listed as applied, because its scripts really ran. The mark alone did
    // not count as proof that the data is there.
    EXPECT_EQ(run.result.applied, std::vector<std::string>{"1.0.1"});
    EXPECT_EQ(queryInt("select count(1) from area_user;"), 1);
    EXPECT_TRUE(AppDataMaker::check());
}

TEST_F(AppDataMakerTest, DamagedDatabaseIsKeptAsACopyAndANewOneIsMade) {
    writeFirstVersion();
    const std::string dbPath = dir.path() + "quimbel_puzzle.db";
    // A file that was never a database, and a real one cut short (with its journal left beside it).
    const std::function<void()> damages[] = {
        [&] { qptest::TempDataDir::writeFile(dbPath, std::string(3000, 'z')); },
        [&] {
            // 400 rows of 500 characters are about 200000 bytes, so cutting the file in half takes
            // away pages that are in use. The database was removed before, so this file holds only
            // the table big and none of the game's.
            SqliteManager::getInstance()->create(
                "create table big (x text); with recursive n(i) as (select 1 union all select i + 1 from n "
                "where "
                "i < 400) insert into big select printf('%.*c', 500, 'y') from n;");
            fs::resize_file(dbPath, fs::file_size(dbPath) / 2);
            qptest::TempDataDir::writeFile(dbPath + "-journal", "not a journal");
        },
    };
    for (const auto& damage : damages) {
        // Each round begins without a database. The run builds a sound one first, which shows that
        // check passes before the damage and fails because of it.
        fs::remove(dbPath);
        runMake();
        ASSERT_TRUE(AppDataMaker::check());
        fs::remove(dbPath);
        damage();
        // Read before check and the run, since the run puts a new database in this place.
        const std::string damagedBytes = qptest::readFile(dbPath);
        EXPECT_FALSE(AppDataMaker::check());

        // The rounds run at different times, 1700000001 and 1700000002.
        clock.advance(1);
        MakeRun run = runMake();
        EXPECT_TRUE(run.result.ok) << run.result.failure;
        EXPECT_NE(run.result.notice.find("damaged"), std::string::npos) << run.result.notice;
        std::string copy;
        // The copy of the first round is still in the folder during the second, so the prefix
        // alone would not do: the name must also stand in this run's notice. Names with "-journal"
        // are passed over, as they are not the database itself.
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            std::string name = entry.path().filename().string();
            if (name.find("quimbel_puzzle.db.damaged-") == 0 && name.find("-journal") == std::string::npos &&
                run.result.notice.find(name) != std::string::npos)
                copy = entry.path().string();
        }
        ASSERT_FALSE(copy.empty()) << "the notice names the copy: " << run.result.notice;
        EXPECT_EQ(qptest::readFile(copy), damagedBytes) << "the copy is the damaged file, byte for byte";
        EXPECT_FALSE(fs::exists(dbPath + "-journal")) << "the old journal went with its file";
        EXPECT_EQ(queryInt("select count(1) from area_user;"), 1);
        EXPECT_TRUE(AppDataMaker::check());
    }
}

// A version that is only marked again, or a first version run again for a lost database, keeps what the
// player set: the fresh-install settings only fill in what the store lacks.
TEST_F(AppDataMakerTest, RunningTheFirstVersionAgainKeepsThePlayersSettings) {
    writeFirstVersion();
    runMake();
    settings->setFloat(U::BGM_VOLUME, 0.8f);
    settings->setInt(U::CURRENT_AREA_ID, 3);
    // Not the time of the fixed clock, 1700000000, so a recovery time written anew would show.
    settings->setString(U::STAMINA_RECOVERY_TIME, "1700000500");
    // The first loss leaves the data, so the version is only marked again; the second leaves the
    // mark, so the scripts run again. Each run restores what was lost, so the second loss starts
    // from a complete state.
    const std::function<void()> losses[] = {
        [] { eng::UserDefault::getInstance()->deleteValueForKey("IsInitVersion_1.0.1"); },
        [&] { fs::remove(dir.path() + "quimbel_puzzle.db"); },
    };
    for (const auto& lose : losses) {
        lose();
        MakeRun run = runMake();
        EXPECT_TRUE(run.result.ok) << run.result.failure;
        qptest::TempDataDir::restartSettings();
        EXPECT_FLOAT_EQ(settings->getFloat(U::BGM_VOLUME), 0.8f);
        // The player never changed this one, so it keeps the value of the first install.
        EXPECT_FLOAT_EQ(settings->getFloat(U::SE_VOLUME), 0.5f);
        EXPECT_EQ(settings->getInt(U::CURRENT_AREA_ID), 3);
        EXPECT_EQ(settings->getString(U::STAMINA_RECOVERY_TIME), "1700000500");
        EXPECT_TRUE(AppDataMaker::check());
    }
}

// A database made before versions were recorded has the tables but no record: its marked versions (and
// the first, which made the tables) count as held instead of failing on "table already exists".
TEST_F(AppDataMakerTest, SchemaWithoutVersionRecordsIsTakenAsHeld) {
    writeFirstVersion();
    runMake();
    // Takes away the record of versions but leaves the tables they made, the state described
    // above.
    SqliteManager::getInstance()->create("drop table app_data_version;");
    // In the first round the mark vouches for the version. In the second there is neither mark nor
    // record, and the tables are all that speaks for it.
    for (bool marked : {true, false}) {
        if (!marked) eng::UserDefault::getInstance()->deleteValueForKey("IsInitVersion_1.0.1");
        EXPECT_FALSE(AppDataMaker::check());
        MakeRun run = runMake();
        EXPECT_TRUE(run.result.ok) << run.result.failure;
        EXPECT_EQ(queryInt("select count(1) from area_user;"), 1) << "the scripts did not run again";
        EXPECT_TRUE(AppDataMaker::check());
        // The run has recorded the version again, so the record is dropped once more to give the
        // next round the same start.
        SqliteManager::getInstance()->create("drop table app_data_version;");
    }
}

// Settings of a committed clear that a kill kept from the store are stored by the next start.
TEST_F(AppDataMakerTest, SettingsJournalLeftByAKillIsStoredAtTheNextStart) {
    writeFirstVersion();
    runMake();
    // Recording without calling apply leaves what a kill right after the commit leaves: journal
    // rows in the database and nothing in the store.
    SqliteManager::getInstance()->runInTransaction([] {
        SettingsJournal::record({U::intWrite(U::CURRENT_AREA_ID, 9), U::boolWrite(U::IS_TALK_RESERVED, true)});
    });
    // No version is pending here; the waiting journal alone makes check fail.
    EXPECT_FALSE(AppDataMaker::check());
    EXPECT_TRUE(runMake().result.ok);
    qptest::TempDataDir::restartSettings();
    EXPECT_EQ(settings->getInt(U::CURRENT_AREA_ID), 9);
    EXPECT_TRUE(settings->getBool(U::IS_TALK_RESERVED));
    EXPECT_TRUE(AppDataMaker::check());
    EXPECT_FALSE(SettingsJournal::hasPending());
}

// The settings of a clear handed to the background writer are not on disk when the process dies (here
// inside the writer, before it writes): the journal rows stay, and the next start stores them.
TEST_F(AppDataMakerTest, SettingsQueuedButNotStoredWhenTheProcessDiesAreStoredAtTheNextStart) {
    writeFirstVersion();
    runMake();
    // The death of the process has to be a real one, so it happens in a child that shares the data
    // folder, while the parent plays the next start.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // This stands in for the write and ends the child before anything is stored. _exit skips
        // destructors and exit handlers, so the child does not tear down the fixture it shares
        // with the parent. It is set before the clear, so the clear's settings meet it.
        eng::UserDefault::getInstance()->setWriteInBackground(true, [](const std::string&, const std::string&) {
            _exit(0);
        });
        SqliteManager::getInstance()->runInTransaction([] {
            SettingsJournal::record({U::intWrite(U::CURRENT_AREA_ID, 9), U::boolWrite(U::IS_TALK_RESERVED, true)});
        });
        SettingsJournal::apply();
        // The exit code tells the two ends apart: 0 when the writer was reached while apply was
        // still running, 1 when apply came back first.
        _exit(1);  // apply returned before the store was on disk
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // The parent still holds the settings from before the fork, so it restarts them to see what
    // the child left in the store.
    qptest::TempDataDir::restartSettings();
    EXPECT_EQ(settings->getInt(U::CURRENT_AREA_ID), 1) << "the store kept its state from before the clear";
    // The child's transaction was committed, so its journal rows outlive it.
    EXPECT_TRUE(SettingsJournal::hasPending());
    EXPECT_TRUE(runMake().result.ok);
    qptest::TempDataDir::restartSettings();
    EXPECT_EQ(settings->getInt(U::CURRENT_AREA_ID), 9);
    EXPECT_TRUE(settings->getBool(U::IS_TALK_RESERVED));
    EXPECT_FALSE(SettingsJournal::hasPending());
}

// Damage in the content tables does not cost the player's progress: the rows of the player's tables that
// still read are carried into the new database, and the notice says so.
TEST_F(AppDataMakerTest, ADamagedDatabaseGivesUpTheProgressThatStillReads) {
    dir.writePackaged("init/version.txt", "1.0.1;");
    dir.writePackaged("init/1.0.1/ddl_0.sql",
                      "create table area_user (area_id integer primary key, star_count integer not null);\n"
                      "create table area_stage_user (area_id integer not null, stage_no integer not null,\n"
                      "star_count integer not null, unique (area_id, stage_no));\n"
                      "create table chara_main_user (main_chara_id integer not null);\n"
                      "create table content (x text);");
    dir.writePackaged("init/1.0.1/dml_0.sql",
                      "insert into area_user values (1, 0); insert into area_stage_user values (1, 1, 0);\n"
                      "insert into area_stage_user values (1, 2, 0); insert into chara_main_user values (1);\n"
                      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400)\n"
                      "insert into content select printf('%.*c', 500, 'y') from n;");
    ASSERT_TRUE(runMake().result.ok);
    // The player's rows now differ from the packaged ones in three ways: stage 1 has 2 stars
    // instead of 0, stage 3 is new, and stage 2 is unchanged. The new database starts from the
    // packaged rows, so each case shows whether the carried row wins.
    SqliteManager::getInstance()->create(
        "update area_stage_user set star_count = 2 where stage_no = 1; insert into area_stage_user values (1, 3, 1);"
        "update area_user set star_count = 3; update chara_main_user set main_chara_id = 4;");
    // Two pages of the content table, near the end of the file, are overwritten.
    const std::string dbPath = dir.path() + "quimbel_puzzle.db";
    std::string bytes = qptest::readFile(dbPath);
    // With at least 40 pages of 4096 bytes, the lower page hit below has an index of 32 or more.
    // The player's small tables were made first and lie near the start of the file, away from the
    // damage.
    ASSERT_GT(bytes.size(), 40u * 4096);
    // Pages are counted from 0: in a file of 60 pages these are 57 and 52.
    for (size_t page : {bytes.size() / 4096 - 3, bytes.size() / 4096 - 8})
        std::fill(bytes.begin() + long(page * 4096), bytes.begin() + long(page * 4096 + 4096), '\x5a');
    qptest::TempDataDir::writeFile(dbPath, bytes);
    ASSERT_FALSE(AppDataMaker::check());

    MakeRun run = runMake();
    ASSERT_TRUE(run.result.ok) << run.result.failure;
    EXPECT_NE(run.result.notice.find("damaged"), std::string::npos) << run.result.notice;
    EXPECT_NE(run.result.notice.find("recovered"), std::string::npos) << run.result.notice;
    EXPECT_NE(run.result.notice.find("area_stage_user"), std::string::npos) << run.result.notice;
    // Stage 1 keeps the player's 2 stars over the packaged 0, stage 2 is there once, and stage 3,
    // which the package does not have, is carried over. The inner query sorts the rows so that the
    // joined text has a fixed order.
    EXPECT_EQ(qptest::queryText("select group_concat(stage_no || ':' || star_count, ' ') from "
                                "(select * from area_stage_user order by stage_no);"),
              "1:2 2:0 3:1");
    EXPECT_EQ(queryInt("select star_count from area_user where area_id = 1;"), 3);
    // The packaged row holds 1 and the player's holds 4. With no key to collide on, adding the
    // carried row to the packaged one would give both.
    EXPECT_EQ(qptest::queryText("select group_concat(main_chara_id) from chara_main_user;"), "4")
        << "a table without a key is replaced, not doubled";
    EXPECT_EQ(queryInt("select count(1) from content;"), 400) << "the content is the packaged one again";
    EXPECT_TRUE(AppDataMaker::check());
}

// Two processes bootstrapping one data folder at once: the second waits for the first's version
// transaction instead of failing with "database is locked", and the data is made once.
TEST_F(AppDataMakerTest, TwoBootstrapsAtOnceBothSucceed) {
    dir.writePackaged("init/version.txt", "1.0.1;");
    dir.writePackaged("init/1.0.1/ddl_0.sql", "create table area_user (area_id integer primary key, v text);");
    // 20000 rows of 200 characters are about 4 MB, which keeps the version's transaction open long
    // enough for the two processes to meet. The numbered primary key makes a second run of the
    // script fail.
    dir.writePackaged("init/1.0.1/dml_0.sql",
                      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000)\n"
                      "insert into area_user select i, printf('%.*c', 200, 'y') from n;");
    // How the two processes overlap differs from run to run, so several rounds give more chances
    // for them to collide.
    for (int round = 0; round < 4; ++round) {
        // Both the database and the mark go, so each round is a complete first bootstrap.
        fs::remove(dir.path() + "quimbel_puzzle.db");
        eng::UserDefault::getInstance()->deleteValueForKey("IsInitVersion_1.0.1");
        // The pipe is a starting gate: the children wait on it until both have been forked.
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t children[2];
        for (pid_t& child : children) {
            child = fork();
            // The child leaves by _exit on these paths, so it neither forks a child of its own in
            // the next turn nor runs the checks of the parent. The codes 1, 2 and 3 tell a failed
            // run, an exception and a broken gate apart.
            if (child == 0) {
                char byte;
                // As long as the child held this end itself, its read could never see the end of
                // the pipe, and it would hang if the parent went away without writing.
                close(go[1]);
                if (read(go[0], &byte, 1) != 1) _exit(3);
                try {
                    // Drops the settings inherited from the parent, so each child starts as a
                    // separate process would.
                    qptest::TempDataDir::restartSettings();
                    _exit(runMake().result.ok ? 0 : 1);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "bootstrap failed: %s\n", e.what());
                    _exit(2);
                }
            }
        }
        close(go[0]);
        // One byte for each child, since each reads exactly one.
        ASSERT_EQ(write(go[1], "gg", 2), 2);
        close(go[1]);
        // Both have to be done before the rows are counted. A child ended by a signal fails as
        // well, because WIFEXITED is then false.
        for (pid_t child : children) {
            int status = -1;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        EXPECT_EQ(queryInt("select count(1) from area_user;"), 20000);
        // The mark was set in the children, so the parent sees it only after reading the store
        // again.
        qptest::TempDataDir::restartSettings();
        EXPECT_TRUE(AppDataMaker::check());
    }
}

}  // namespace
