// The title scene: the tap, the paced progress text with its dots, the way on, once-per-process loading,
// and preparations that fail (a version rolled back, an unrecoverable error, a damaged database).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/DataPreparation.h"
#include "area/SceneArea.h"
#include "area/SceneTutorialArea.h"
#include "audio/AudioManager.h"
#include "data/AppDataMaker.h"
#include "data/SqliteManager.h"
#include "data/SqliteQuery.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "data/UserManager.h"
#include "engine/base/Error.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "puzzle/SceneGameMain.h"
#include "text/MsgManager.h"
#include "data/DataFixture.h"
#include "support/Unwritable.h"
#include "title_fixture.h"

namespace titletest {
namespace {

// Starts at -1, so a query that gives no row cannot be taken for a count of 0.
int countRows(const std::string& sql) {
    int value = -1;
    SqliteManager::getInstance()->select(sql, [&](sqlite3_stmt* s) {
        if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int(s, 0);
    });
    return value;
}

UserDefaultManager* settings() {
    return UserDefaultManager::getInstance();
}

class TitleSceneTest : public TitleTest {
protected:
    // Waits for the worker in real time, then steps the frames that deliver what it posted.
    void finishWorker() {
        // Must come before the wait, or a paced worker would stay at the gate. For an unpaced
        // worker it changes nothing.
        mGate.open();
        DataPreparation::waitForWorker();
        mHarness->step(2);
    }
    // Null when the running scene is not the stage; the tests use this to show where the title did
    // not lead.
    SceneGameMain* game() const {
        return SceneGameMain::find(eng::Director::getInstance()->getRunningScene());
    }
    SceneTutorialArea* tutorialArea() const {
        return SceneTutorialArea::find(eng::Director::getInstance()->getRunningScene());
    }
};

// The versions are applied beforehand, so the tap finds nothing pending and no worker is started.
TEST_F(TitleSceneTest, ANewPlayersSecondStartChangesAtOnceToTheTutorialArea) {
    prepareAsBefore();
    runTitle();
    // The touch layer is there while the title waits for a tap and gone once one is taken, so a
    // second tap cannot start the change again.
    ASSERT_TRUE(isTouchLayerPresent());

    tapScreen();
    EXPECT_EQ(title()->getState(), SceneTitle::CHANGING) << "nothing pending: the change begins with the tap";
    EXPECT_FALSE(isTouchLayerPresent());
    EXPECT_EQ(mBootstrapRuns, 0);
    // 100 frames outlast the 1.5 s fade, which takes 90 at 60 frames a second. The loading text
    // must not flash up in any of them.
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_FALSE(isShown(SceneTitle::kLoadingLabelName)) << "frame " << frame;
        mHarness->step();
    }
    EXPECT_NE(tutorialArea(), nullptr);
    EXPECT_EQ(game(), nullptr) << "the tutorial stage is opened from the tutorial area";
    EXPECT_EQ(StaminaManager::getInstance()->getInfo().heartCount, 5);
}

// The gate ties each report to a chosen frame, so the exact text can be checked frame by frame.
TEST_F(TitleSceneTest, FirstStartCountsTheStepsWithDotsThenCompletes) {
    paceWorker();
    runTitle();
    EXPECT_EQ(labelText(SceneTitle::kTapLabelName), SceneTitle::kTapText);
    EXPECT_FALSE(isShown(SceneTitle::kLoadingLabelName));

    tapScreen();
    EXPECT_EQ(title()->getState(), SceneTitle::PREPARING);
    EXPECT_FALSE(isShown(SceneTitle::kTapLabelName));
    EXPECT_TRUE(isShown(SceneTitle::kLoadingLabelName));
    EXPECT_FALSE(isTouchLayerPresent());

    // The worker announces 2 steps at frame 30 and finishes the one version at frame 100; the dots grow
    // once a second (every 60 frames) and start over after three.
    const char* dots[] = {"Loading", "Loading.", "Loading..", "Loading..."};
    for (int frame = 1; frame <= 300; ++frame) {
        // The report is posted before the step, so the same frame delivers it: frame 29 still
        // shows "0 / 0" and frame 30 already "0 / 2".
        if (frame == 30 || frame == 100) {
            ASSERT_TRUE(mGate.passOne());
        }
        mHarness->step();
        const char* counts = frame < 30 ? "0 / 0" : frame < 100 ? "0 / 2" : "1 / 2";
        // Frames 1 to 60 give index 0, frame 61 gives 1 and frames 181 to 240 give 3. From frame
        // 241 on, 240 / 60 = 4 wraps to 0 and the dots start over.
        ASSERT_EQ(labelText(SceneTitle::kLoadingLabelName),
                  std::string(dots[((frame - 1) / 60) % 4]) + "  " + counts)
            << "frame " << frame;
    }

    // The third and last pass, delivered in frame 301: 300 / 60 = 5, and 5 % 4 = 1, hence one dot.
    ASSERT_TRUE(mGate.passOne());
    mHarness->step();
    EXPECT_EQ(labelText(SceneTitle::kLoadingLabelName), "Loading.  2 / 2");
    // 0.2 s is 12 frames. After 11 the title must still be preparing, and the single step below is
    // the twelfth.
    mHarness->step(11);
    EXPECT_EQ(title()->getState(), SceneTitle::PREPARING) << "Complete comes 0.2 s after the last step";
    mHarness->step();
    EXPECT_EQ(labelText(SceneTitle::kLoadingLabelName), "Complete");
    EXPECT_EQ(title()->getState(), SceneTitle::CHANGING);
    mHarness->step(100);
    EXPECT_NE(tutorialArea(), nullptr) << "a fresh install starts with the tutorial area";
    EXPECT_TRUE(AppDataMaker::check());
    EXPECT_EQ(mBootstrapRuns, 1);
}

// The gate holds the worker between its announcement and its first step, so the second tap surely
// falls into the preparation.
TEST_F(TitleSceneTest, ATapDuringPreparationDoesNothing) {
    paceWorker();
    runTitle();
    tapScreen();
    ASSERT_TRUE(mGate.passOne());
    mHarness->step();
    tapScreen();
    mHarness->step();
    // One run, a total of 2 and no completed step: the second tap neither started another worker
    // nor reset the counts.
    EXPECT_EQ(mBootstrapRuns, 1);
    EXPECT_EQ(title()->getState(), SceneTitle::PREPARING);
    EXPECT_EQ(title()->getTotalCount(), 2);
    EXPECT_EQ(title()->getCompletedCount(), 0);

    finishWorker();
    // 30 frames leave room for the 12 between the last step and the change.
    EXPECT_TRUE(mHarness->stepUntil([&] { return title()->getState() == SceneTitle::CHANGING; }, 30));
    EXPECT_EQ(mBootstrapRuns, 1);
}

// Covers both sides of the rule: the worker is held at the gate for the refused key, and a title
// waiting for its tap accepts either key.
TEST_F(TitleSceneTest, BackAsksTheHostToQuitExceptWhileVersionsApply) {
    paceWorker();
    runTitle();
    auto* director = eng::Director::getInstance();
    tapScreen();
    ASSERT_EQ(title()->getState(), SceneTitle::PREPARING);
    mHarness->key(eng::KeyCode::Back);
    EXPECT_FALSE(director->isQuitRequested()) << "a version being applied is never cut short";

    finishWorker();
    ASSERT_TRUE(mHarness->stepUntil([&] { return title()->getState() == SceneTitle::CHANGING; }, 30));
    // Escape and Back are tried on separate titles, as either one has to work alone.
    for (eng::KeyCode key : {eng::KeyCode::Escape, eng::KeyCode::Back}) {
        director->reset();  // a fresh title, waiting for its tap
        runTitle();
        mHarness->key(key);
        EXPECT_TRUE(director->isQuitRequested()) << int(key);
    }
}

// The fixture's reference keeps the title alive after it leaves the screen, so its counts can
// still be read.
TEST_F(TitleSceneTest, ReportsAfterTheTitleHasLeftAreDropped) {
    paceWorker();
    runTitle();
    tapScreen();
    // Lets the announcement through but no step, so every step is reported after the scene has
    // changed.
    ASSERT_TRUE(mGate.passOne());
    mHarness->step();
    ASSERT_EQ(title()->getTotalCount(), 2);

    // The program ends (or anything else takes the screen) while the worker is still applying data.
    mHarness->runScene(eng::Scene::create());
    finishWorker();
    // Well past the 12 frames after which a title still listening would move on to its change.
    mHarness->step(30);
    EXPECT_EQ(title()->getCompletedCount(), 0) << "the steps reached a title no longer on screen";
    EXPECT_EQ(title()->getState(), SceneTitle::PREPARING);
    EXPECT_TRUE(AppDataMaker::check()) << "the worker still finished its versions";
}

// Goes through the title twice in one process. The first pass loads the data; the second must
// leave what is in memory alone.
TEST_F(TitleSceneTest, ReturningToTheTitleDoesNotReloadTheGameData) {
    prepareAsBefore();
    runTitle();
    tapScreen();
    mHarness->step(100);
    ASSERT_NE(tutorialArea(), nullptr);
    // This static flag is what the second title shares with the first, and it has to be cleared by
    // the first pass.
    EXPECT_FALSE(SceneTitle::msIsFirst);
    EXPECT_FALSE(MsgManager::getInstance()->getMessages().empty()) << "the first pass loads the messages";

    // What a reload would replace: messages and items in memory, and hearts from the stored moment.
    std::map<std::string, std::string> messages = MsgManager::getInstance()->getMessages();
    messages["kept"] = "in memory";
    MsgManager::getInstance()->setMessages(messages);
    // Three of item 7 are put in memory without being written to the database, so a reload would
    // lose them.
    UserManager::getInstance()->initialize({{7, ItemUser{7, 3}}});
    // The stored moment lies 1200 s after the fixed clock. The 5 hearts expected at the end show
    // that the count was not worked out from it again.
    settings()->setString(UserDefaultManager::STAMINA_RECOVERY_TIME, std::to_string(mNow + 1200));

    // A second title in the same process; labels and state are read from this one from here on.
    runTitle();
    tapScreen();
    EXPECT_EQ(title()->getState(), SceneTitle::CHANGING);
    EXPECT_EQ(MsgManager::getInstance()->getMessages().count("kept"), 1u);
    ASSERT_EQ(UserManager::getInstance()->getData().size(), 1u);
    EXPECT_EQ(UserManager::getInstance()->getData().at(7).qty, 3);
    EXPECT_EQ(StaminaManager::getInstance()->getInfo().heartCount, 5);
}

// The package gets a second version whose script breaks halfway. The test then follows the
// failure, what is left in the database, and the repaired second try.
TEST_F(TitleSceneTest, AFailedVersionIsShownInWordsAndTheNextTapTriesAgain) {
    mData.writePackaged("init/version.txt", "1.0.1;\n1.0.2;");
    const std::string probe = "insert into msg values ('title_probe', 'x');";
    // The valid insert comes before the broken one on purpose: it gives the rollback a row to
    // undo, and the count of title_probe shows whether it did.
    mData.writePackaged("init/1.0.2/dml_0.sql", probe + "\ninsert into no_such_table values (1);");
    runTitle();

    ::testing::internal::CaptureStderr();
    // Capturing starts before the tap because the worker may write its log at any moment after it.
    tapScreen();
    finishWorker();
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(title()->getState(), SceneTitle::WAITING);
    const std::string message = labelText(SceneTitle::kMessageLabelName);
    EXPECT_TRUE(isShown(SceneTitle::kMessageLabelName));
    // The player's message and the log must both name the version, the script and the table, so
    // either one is enough to find the fault.
    for (const char* part : {"1.0.2", "init/1.0.2/dml_0.sql", "no_such_table"}) {
        EXPECT_NE(message.find(part), std::string::npos) << part << " in: " << message;
        EXPECT_NE(log.find(part), std::string::npos) << part << " in the log: " << log;
    }
    EXPECT_EQ(labelText(SceneTitle::kTapLabelName), SceneTitle::kRetryText);
    EXPECT_TRUE(isShown(SceneTitle::kTapLabelName));
    EXPECT_FALSE(isShown(SceneTitle::kLoadingLabelName));
    // The layer is back, so the title can take the tap that tries again.
    EXPECT_TRUE(isTouchLayerPresent());
    // Nothing is lost: the first version stays applied, the failed one left no trace.
    EXPECT_TRUE(settings()->getIsInitVersion("1.0.1"));
    EXPECT_FALSE(settings()->getIsInitVersion("1.0.2"));
    // Rows in stage show that the data of 1.0.1 is really there, not merely marked as applied.
    EXPECT_GT(countRows("select count(*) from stage;"), 0);
    EXPECT_EQ(countRows("select count(*) from msg where msg_key = 'title_probe';"), 0);

    // The package is mended (an update of the game): the next tap applies only what is missing.
    mData.writePackaged("init/1.0.2/dml_0.sql", probe);
    // The same title is used again: it goes from WAITING back to PREPARING and hides the old
    // message.
    tapScreen();
    EXPECT_EQ(title()->getState(), SceneTitle::PREPARING);
    EXPECT_FALSE(isShown(SceneTitle::kMessageLabelName));
    finishWorker();
    // Compares the first 7 letters only, since the number of dots depends on the time passed.
    EXPECT_EQ(labelText(SceneTitle::kLoadingLabelName).substr(0, 7), "Loading");
    // The total covers what is still pending: 1.0.2 alone counts as 2 steps, just as 1.0.1 alone
    // did on a first start.
    EXPECT_NE(labelText(SceneTitle::kLoadingLabelName).find("2 / 2"), std::string::npos);
    EXPECT_TRUE(mHarness->stepUntil([&] { return title()->getState() == SceneTitle::CHANGING; }, 30));
    // Exactly one row: the first try left none behind and the second inserted it once.
    EXPECT_EQ(countRows("select count(*) from msg where msg_key = 'title_probe';"), 1);
    EXPECT_TRUE(settings()->getIsInitVersion("1.0.2"));
    // One run for each of the two taps.
    EXPECT_EQ(mBootstrapRuns, 2);
}

TEST_F(TitleSceneTest, UnrecoverableFailuresLeaveTheFrameLoop) {
    // Thrown by the worker: handed to the engine thread and thrown there.
    DataPreparation::setBootstrap(
        [](const AppDataMaker::ProgressCallback&, const AppDataMaker::StepCallback&) -> AppDataMaker::Result {
            // Thrown, unlike a failed version, which comes back as a Result and is shown in words.
            throw eng::FileError("init/1.0.1/dml_0.sql", "cannot be read");
        });
    runTitle();
    tapScreen();
    // This bootstrap never touches the gate, so waiting is enough. No frame has run yet, and the
    // error must not appear before the step below.
    DataPreparation::waitForWorker();
    try {
        mHarness->step();
        FAIL() << "expected the worker's error on the engine thread";
    } catch (const eng::FileError& e) {
        EXPECT_EQ(e.path(), "init/1.0.1/dml_0.sql");
    }

    // Found on the engine thread at the tap: a version list that names no version.
    mData.writePackaged("init/version.txt", "1.0.1;not a version!;");
    // The bootstrap that throws FileError is still set, so the FormatError expected next shows
    // that the list is read before any worker's error could arrive.
    runTitle();
    // Thrown out of the tap itself, without another frame.
    EXPECT_THROW(tapScreen(), eng::FormatError);
}

// The versions are marked as applied, yet the tap has to prepare again because the database they
// went into is unusable.
TEST_F(TitleSceneTest, ADamagedDatabaseSetAsideIsShownBeforeThePlayGoesOn) {
    prepareAsBefore();
    // 4096 letters x are not an SQLite header, so the file cannot be opened as a database.
    mData.writeFile(SqliteManager::getInstance()->getDbPath(), std::string(4096, 'x'));
    runTitle();
    ::testing::internal::CaptureStderr();
    tapScreen();
    EXPECT_EQ(title()->getState(), SceneTitle::PREPARING);
    finishWorker();
    ::testing::internal::GetCapturedStderr();
    // The 12 frames of the pause after the last step. Here they end in WAITING instead of
    // CHANGING, so the player gets to read the message.
    mHarness->step(12);

    EXPECT_EQ(title()->getState(), SceneTitle::WAITING);
    EXPECT_NE(labelText(SceneTitle::kMessageLabelName).find(".damaged-"), std::string::npos)
        << labelText(SceneTitle::kMessageLabelName);
    // The usual tap text, not the retry text: the preparation succeeded and has nothing to repeat.
    EXPECT_EQ(labelText(SceneTitle::kTapLabelName), SceneTitle::kTapText);
    ASSERT_TRUE(isTouchLayerPresent());

    tapScreen();
    EXPECT_EQ(title()->getState(), SceneTitle::CHANGING) << "the new database is ready";
    // Still one run, so the second tap went straight on without preparing again.
    EXPECT_EQ(mBootstrapRuns, 1);
}

// A database that cannot be written is found at the tap, before anything is spent or changed.
TEST_F(TitleSceneTest, ADatabaseThatCannotBeWrittenIsShownAndNothingGoesOn) {
    prepareAsBefore();
    const std::string dbPath = SqliteManager::getInstance()->getDbPath();
    // Kept to compare the whole file at the end, which would show any byte changed by the refused
    // tap.
    const std::string before = qptest::readFile(dbPath);
    runTitle();
    {
        // Lives in a block of its own, so it is destroyed before the last tap, which needs a
        // writable file again.
        qptest::Unwritable fixed(dbPath);
        // Leaves the test as skipped, since without the block on writing the checks below would
        // prove nothing.
        if (!fixed.done()) GTEST_SKIP() << "this system can make nothing unwritable for this user";
        ::testing::internal::CaptureStderr();
        // The capture ends right after the tap, so the message must be logged during the tap, not
        // in a later frame.
        tapScreen();
        const std::string logged = ::testing::internal::GetCapturedStderr();
        mHarness->step(2);
        EXPECT_EQ(title()->getState(), SceneTitle::WAITING);
        EXPECT_NE(labelText(SceneTitle::kMessageLabelName).find("cannot be written"), std::string::npos)
            << labelText(SceneTitle::kMessageLabelName);
        EXPECT_NE(logged.find(dbPath), std::string::npos) << logged;
        EXPECT_EQ(labelText(SceneTitle::kTapLabelName), SceneTitle::kRetryText);
        // No worker ran: the refusal comes before the preparation.
        EXPECT_EQ(mBootstrapRuns, 0);
    }
    EXPECT_EQ(qptest::readFile(dbPath), before);
    tapScreen();
    EXPECT_EQ(title()->getState(), SceneTitle::CHANGING) << "writable again, the next tap goes on";
}

// The counterpart of the new player's start: the same tap leads elsewhere because of the two
// stored flags.
TEST_F(TitleSceneTest, WithTheTutorialDoneTheTitleLeadsToTheAreaMap) {
    prepareAsBefore();
    settings()->setBool(UserDefaultManager::IS_TUTORIAL_AREA_DONE, true);
    settings()->setBool(UserDefaultManager::IS_AREA_FIRST_ENTER_DONE, true);  // no explanation pages
    runTitle();
    tapScreen();
    EXPECT_EQ(title()->getState(), SceneTitle::CHANGING);
    // Long enough for the 90 frames of the fade, after which the map is the running scene.
    mHarness->step(100);
    EXPECT_NE(SceneArea::find(eng::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(game(), nullptr);
    EXPECT_EQ(StaminaManager::getInstance()->getInfo().heartCount, 5)
        << "the map spends hearts, not the title";
}

}  // namespace
}  // namespace titletest

namespace titletest {
namespace {

// Two titles are run with the same callback, first with a text and then with an empty one.
TEST_F(TitleSceneTest, AHostsNoticeIsShownOnEveryTitleUntilItIsCleared) {
    std::string notice = "This browser does not let the game save";
    // Captures the string by reference, so clearing it below changes what the next title is told
    // without setting the callback again.
    SceneTitle::setHostNotice([&notice] { return notice; });
    // Declared after notice and so destroyed before it: the callback is gone before the string it
    // refers to, even if the test ends early.
    struct Reset {
        ~Reset() { SceneTitle::setHostNotice(nullptr); }
    } reset;
    prepareAsBefore();
    runTitle();
    EXPECT_TRUE(isShown(SceneTitle::kMessageLabelName));
    EXPECT_EQ(labelText(SceneTitle::kMessageLabelName), notice);
    // The player can still start: the notice does not stand in the way of the tap.
    tapScreen();
    EXPECT_EQ(title()->getState(), SceneTitle::CHANGING);

    notice.clear();
    // A new title asks again, and an empty notice leaves the message hidden.
    runTitle();
    EXPECT_FALSE(isShown(SceneTitle::kMessageLabelName));
}

}  // namespace
}  // namespace titletest
