// The capsule machine: the daily free draw by the local calendar, the extra draw behind each video
// outcome, the draw's random choice and what it stores, complete areas, the first-draw report, and the
// pages with their lazy building.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <random>

#include "bridge/AdvertiseManager.h"
#include "collection/CharacterDetailNode.h"
#include "data/SettingsJournal.h"
#include "data/UserDefaultManager.h"
#include "display/MaskManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "gacha/GachaEffectNode.h"
#include "gacha/GachaListNode.h"
#include "gacha/GachaResultNode.h"
#include "gacha/GachaUtil.h"
#include "gacha/SceneGacha.h"
#include "puzzle/PuzzleRoutes.h"
#include "random/RandomUtil.h"
#include "support/CollectionFixture.h"
#include "support/SpreadBuild.h"
#include "ui/AlertDialog.h"
#include "ui/SlidePageView.h"
#include "ui/TouchSprite.h"

namespace {

using gacha::GachaListNode;

// Drives the capsule machine with taps, keys and clock changes, then checks the database, the
// recorded host calls and the nodes on screen. The fixture opens a scene for an area, remembers
// its nodes and steps frames until a condition holds, so a draw runs from the button through the
// effect and the storing to the result panel. Some tests go below the scene and call
// SceneGacha::updateData, a bare GachaListNode or a bare GachaEffectNode. open() has to come
// before the helpers that tap or wait, because they work on the nodes it remembers.
class GachaTest : public qptest::CollectionTest {
protected:
    // Derived fixtures pass SQL here to start from other rows, such as characters already owned or
    // another set of opened areas.
    explicit GachaTest(const std::string& progress = "") : CollectionTest(progress) {}

    // Replaces the running scene and points mGacha and mList at the new one. A test may call it
    // again, but node pointers taken from the earlier scene must then be fetched anew.
    SceneGacha* open(int areaId) {
        eng::Scene* scene = SceneGacha::createScene({areaId});
        mHarness->runScene(scene);
        mGacha = SceneGacha::find(scene);
        mList = mGacha->getListNode();
        return mGacha;
    }
    void tap(eng::Node* button) { tapAndSettle(qptest::worldOf(button)); }
    // From the press of a play button to the result panel.
    void waitForResult() {
        // Waits for the panel itself rather than a fixed number of frames, so the length of the
        // fade and of the capsule effect does not matter here.
        stepUntil([this] { return mHarness->isOnScreen(mGacha->getResultNode()); });
    }
    // Needs the result panel on screen. Besides closing it, this checks that the list takes input
    // again, so each draw that ends here also proves the lock was released.
    void closeResult() {
        tap(mGacha->getResultNode()->getDetail()->getCloseButton());
        EXPECT_FALSE(mGacha->getResultNode()->isVisible());
        EXPECT_TRUE(mList->isInputEnabled());
    }
    // One whole free draw. The free play must be available; the panel is closed at the end, so a
    // test can move the local day on and call this again.
    void drawFree() {
        mHarness->step();  // the buttons follow the clock frame by frame
        tap(mList->getFreeButton());
        waitForResult();
        closeResult();
    }
    // The characters the player owns in an area, ascending.
    std::vector<int> owned(int areaId) {
        std::vector<int> ids;
        // Nothing sorts the ids here: their order is the order in which the map hands out its
        // keys.
        for (const auto& [id, row] : AreaUserData::selectAreaCharaUserMapByArea(areaId)) ids.push_back(id);
        return ids;
    }
    // Compares the whole described call, arguments included, so a report for area 2 does not count
    // as one for area 1.
    int countHostCalls(const std::string& described) {
        int n = 0;
        for (const std::string& call : mHost->described()) n += call == described;
        return n;
    }
    bool shown(eng::Node* node) { return mHarness->isOnScreen(node); }

    SceneGacha* mGacha = nullptr;
    GachaListNode* mList = nullptr;
};

// Built over the frames of its fade, as the desktop game builds it, the machine draws what it draws built
// at once, on a middle page with pages either side.
TEST_F(GachaTest, BuiltOverFramesItDrawsWhatItDrawsBuiltAtOnce) {
    // Only areas 1 and 2 are open at first. Opening area 3 gives area 2 a neighbour on both sides.
    runSql("insert into area_user values (3, 0, 0, 1);");
    // A factory is passed instead of a scene, because comparing two ways of building takes more
    // than one scene.
    qptest::expectSpreadBuildDrawsAsBuiltAtOnce(*mHarness, [] { return SceneGacha::createScene({2}); });
}

TEST_F(GachaTest, FreeDrawIsAvailableOnceForEachNewLocalDayPartByPart) {
    EXPECT_TRUE(GachaUtil::isCanService());  // nothing stored yet
    setLocalDay(2018, 3, 5);
    GachaUtil::recordServiceData();
    auto* settings = UserDefaultManager::getInstance();
    EXPECT_EQ(settings->getInt(UserDefaultManager::SERVICE_YEAR), 2018);
    EXPECT_EQ(settings->getInt(UserDefaultManager::SERVICE_MONTH), 3);
    EXPECT_EQ(settings->getInt(UserDefaultManager::SERVICE_DAY), 5);

    struct Case {
        int year, month, day;
        bool free;
    };
    // A day is free when any single part is greater than the stored 2018-3-5. 2018-2-10 is free
    // because 10 > 5, and 2017-12-4 because 12 > 3, while 2017-2-4 has no greater part and is
    // refused.
    const Case cases[] = {
        {2018, 3, 5, false},
        {2018, 3, 6, true},
        {2018, 4, 1, true},
        {2019, 1, 1, true},
        {2018, 2, 10, true},  // each part on its own: a clock set back to a later day of
                              // an earlier month
        {2018, 2, 5, false},
        {2017, 2, 4, false},
        {2017, 12, 4, true},
    };
    // Nothing is recorded inside the loop, so each row is compared with 2018-3-5 and not with the
    // row before it.
    for (const Case& c : cases) {
        setLocalDay(c.year, c.month, c.day);
        EXPECT_EQ(GachaUtil::isCanService(), c.free) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST_F(GachaTest, TheFreeButtonDrawsOnceADayThenTheVideoButtonTakesOver) {
    open(1);
    EXPECT_TRUE(shown(mList->getFreeButton()));
    EXPECT_FALSE(shown(mList->getVideoButton()));
    EXPECT_TRUE(shown(mList->getFreeIcon()));

    drawFree();
    EXPECT_EQ(owned(1).size(), 1u);
    EXPECT_FALSE(shown(mList->getFreeButton()));
    EXPECT_TRUE(shown(mList->getVideoButton()));
    EXPECT_FALSE(shown(mList->getFreeIcon()));

    // After local midnight the free play is back, with its badge, without reopening the scene.
    setLocalDay(2026, 12, 24);
    // A single frame is enough for the buttons and the badge to follow the changed day.
    mHarness->step();
    EXPECT_TRUE(shown(mList->getFreeButton()));
    EXPECT_TRUE(shown(mList->getFreeIcon()));
    drawFree();
    // Two owned characters also show that the second draw did not repeat the first, since a repeat
    // would leave the count at 1.
    EXPECT_EQ(owned(1).size(), 2u);
}

TEST_F(GachaTest, TheDrawTakesTheNextRandomOutputOverTheUnownedCharactersInIdOrder) {
    for (uint32_t seed : {1u, 7u, 42u, 1000u}) {
        RandomUtil::seed(seed);
        // A second generator with the same seed foretells the draw: its first output modulo 3
        // picks from the unowned ids 2, 3 and 4. Seed 42 gives 1608637542, remainder 0, so
        // character 2; seed 1 gives 1791095845, remainder 1, so character 3. Any other random call
        // between seeding and execGacha would shift the sequence and break the match.
        std::mt19937 expected(seed);
        const int wanted = std::vector<int>{2, 3, 4}[expected() % 3];
        AreaChara drawn;
        GachaListNode::Events events;
        events.onExec = [&](const AreaChara& c) { drawn = c; };
        GachaListNode* list = GachaListNode::create(1, events);
        mScene->addChild(list);
        // Without the scene around it the list only reports its choice through onExec and nothing
        // is stored, so all three characters are still unowned for the next seed.
        list->execGacha();
        EXPECT_EQ(drawn.area_id, 1);
        EXPECT_EQ(drawn.chara_id, wanted) << "seed " << seed;
        EXPECT_EQ(drawn.action_group_no, 1);
        // The list holds a callback that refers to this round's local variables, so it leaves the
        // scene before they go out of scope.
        list->removeFromParent();
    }
}

TEST_F(GachaTest, ADrawIsStoredWithItsOpenedTalksAndWithoutTheNewMark) {
    // The braces give area 1, character 2 and action group 1.
    const AreaCharaUser stored = SceneGacha::updateData({1, 2, 1});
    EXPECT_EQ(stored.area_id, 1);
    EXPECT_EQ(stored.chara_id, 2);
    EXPECT_EQ(queryInt("select is_new from chara_user where chara_id = 2"), 0);
    EXPECT_EQ(queryInt("select count(*) from chara_talk_user where chara_id = 2"), 2);  // talks 201 and 207
    // An opened talk is stored as not yet shown; only the character's own new mark is cleared.
    EXPECT_EQ(queryInt("select is_shown from chara_talk_user where chara_id = 2 and talk_id = 201"), 0);
    // Character 2 elsewhere stays new: only the drawn one has been seen.
    runSql("insert into chara_user values (5, 1);");
    // This draw clears the mark of character 3. An update without a filter on the character would
    // also clear the row of character 5 added above.
    SceneGacha::updateData({1, 3, 1});
    EXPECT_EQ(queryInt("select is_new from chara_user where chara_id = 5"), 1);

    // A character none of whose talks open yet is still handed over.
    const AreaCharaUser quiet = SceneGacha::updateData({1, 4, 1});
    EXPECT_EQ(quiet.chara_id, 4);
    EXPECT_EQ(queryInt("select count(*) from chara_user where chara_id = 4 and is_new = 0"), 1);
    EXPECT_EQ(queryInt("select count(*) from chara_talk_user where chara_id = 4"), 0);
    // Area 1 is now complete (45 does not count): reported once.
    EXPECT_EQ(countHostCalls("sendLogBase(\"CollectionComplete\", \"areaId\", 1)"), 1);
}

// Records the row changes and commits of every database connection opened while it lives, in order.
class WriteLog {
public:
    // SQLite runs an automatic extension on each connection opened after this point, so
    // connections that are already open are not recorded. The cast is needed because the
    // registration takes a plain function pointer, while SQLite calls it with the three arguments
    // of attach. msLog is shared, so two logs must not live at the same time.
    WriteLog() {
        msLog = &mEvents;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&attach));
    }
    // Cancelling affects new connections only. Those opened meanwhile keep their hooks, so msLog
    // is set to null to make the hooks do nothing instead of writing to a destroyed vector.
    ~WriteLog() {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&attach));
        msLog = nullptr;
    }
    const std::vector<std::string>& events() const { return mEvents; }

private:
    // Runs while a connection is being opened. Any result other than SQLITE_OK would make that
    // opening fail.
    static int attach(sqlite3* db, const char**, const sqlite3_api_routines*) {
        // Called once for each changed row, so two talks inserted together give two entries.
        sqlite3_update_hook(
            db,
            [](void*, int op, const char*, const char* table, sqlite3_int64) {
                if (msLog)
                    msLog->push_back(std::string(op == SQLITE_INSERT   ? "insert "
                                                 : op == SQLITE_UPDATE ? "update "
                                                                       : "delete ") +
                                     table);
            },
            nullptr);
        sqlite3_commit_hook(
            db,
            [](void*) {
                if (msLog) msLog->push_back("commit");
                // Zero lets the commit go ahead; any other value would make SQLite turn it into a
                // rollback.
                return 0;
            },
            nullptr);
        return SQLITE_OK;
    }
    // Static because the hooks are plain functions registered with a null user pointer and have no
    // other way to reach the log.
    static inline std::vector<std::string>* msLog = nullptr;
    std::vector<std::string> mEvents;
};

TEST_F(GachaTest, TheDrawItsClearedNewMarkAndItsSettingsCommitTogether) {
    WriteLog log;
    SceneGacha::updateData({1, 2, 1});
    // A copy, since the log keeps recording while it lives and the checks further down may touch
    // the database too.
    std::vector<std::string> events = log.events();
    // Commits of statements that changed nothing do not matter; only one commit may follow a change.
    std::vector<std::string> writes;
    for (const std::string& event : events) {
        // Drops a commit that has no change before it. The sequence commit, insert, commit, commit
        // becomes insert, commit. A commit between two changes is kept, so a draw split over two
        // transactions would show up in the middle of the list.
        if (event == "commit" && (writes.empty() || writes.back() == "commit")) continue;
        writes.push_back(event);
    }
    // The settings (the free play's day in three keys, the first draw's mark) go through the journal.
    EXPECT_EQ(writes, (std::vector<std::string>{"insert area_chara_user", "insert chara_user",
                                                "insert chara_talk_user", "insert chara_talk_user",
                                                "update chara_user", "insert settings_journal",
                                                "insert settings_journal", "insert settings_journal",
                                                "insert settings_journal", "commit"}));
    // Reads the settings back through their normal getters: the day and the first-draw mark are in
    // force, and the journal has nothing left to apply.
    EXPECT_FALSE(GachaUtil::isCanService());
    EXPECT_FALSE(GachaUtil::isFirstDraw(1));
    EXPECT_FALSE(SettingsJournal::hasPending());
}

// Characters 2 and 4 of area 1 are owned from the start and carry no new mark, which leaves 3 as
// the only candidate.
class GachaAlmostCompleteTest : public GachaTest {
protected:
    GachaAlmostCompleteTest()
        : GachaTest(
              "insert into area_chara_user values (1, 2), (1, 4); insert into chara_user values (2, 0), (4, "
              "0);"
              "insert into chara_talk_user values (2, 201, 1);") {}
};

// With one candidate, any random output modulo 1 is 0, so the test needs no seed.
TEST_F(GachaAlmostCompleteTest, TheLastCharacterIsAlwaysDrawnAndTheMachineThenShowsComplete) {
    open(1);
    EXPECT_EQ(mList->getTitleLabel()->getString(), "Sushi Bay  2 / 3");
    EXPECT_FALSE(shown(mList->getCompleteIcon(0)));
    tap(mList->getFreeButton());
    waitForResult();
    CharacterDetailNode* detail = mGacha->getResultNode()->getDetail();
    EXPECT_EQ(detail->getNameLabel()->getString(), "Salmon");
    // The panel marks the character as new, even though updateData stores a draw with is_new
    // already at 0.
    EXPECT_TRUE(shown(detail->getNewIcon()));
    closeResult();
    EXPECT_EQ(owned(1), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(mList->getTitleLabel()->getString(), "Sushi Bay  3 / 3");
    EXPECT_TRUE(shown(mList->getCompleteIcon(0)));
    // With nobody left to draw, both ways of starting a draw are switched off, not just the free
    // one that was used today.
    EXPECT_TRUE(mList->getFreeButton()->isDisabled());
    EXPECT_TRUE(mList->getVideoButton()->isDisabled());
    EXPECT_FALSE(shown(mList->getFreeIcon()));
}

// The three outcomes the host can report for the extra-capsule video.
struct VideoCase {
    // Also becomes the last part of the test's name, so it has to be unique and made of letters,
    // digits and underscores.
    const char* name;
    bool rewarded;
    bool closed;
    bool noLoad;
};
// GoogleTest finds this by the argument's type and uses it in messages; without it a failing case
// would be printed as raw bytes.
void PrintTo(const VideoCase& c, std::ostream* out) {
    *out << c.name;
}

class GachaVideoTest : public GachaTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(GachaVideoTest, OnlyARewardedVideoDrawsAndTheButtonsAlwaysComeBack) {
    const VideoCase& c = GetParam();
    GachaUtil::recordServiceData();  // today's free play is used up
    open(1);
    ASSERT_TRUE(shown(mList->getVideoButton()));
    // Forgets the calls made while opening the scene, so the comparison below sees the tap's
    // request alone.
    mHost->clear();
    tap(mList->getVideoButton());
    EXPECT_EQ(mHost->described(), std::vector<std::string>{"showAdRewardedVideoGacha()"});
    // Between the request and the host's answer the list is locked and one mask is up, so a second
    // tap cannot ask for another video.
    EXPECT_FALSE(mList->isInputEnabled());
    EXPECT_EQ(MaskManager::getInstance()->getSkeltonMaskCount(), 1);

    auto* ads = AdvertiseManager::getInstance();
    // A watched video sends two reports, the reward first and the closing after it. The closing
    // must not cancel the draw that the reward has earned.
    if (c.rewarded) ads->jniCallbackRewardedGacha();
    if (c.closed) ads->jniCallbackCloseGacha();
    if (c.noLoad) ads->jniCallbackNoLoadGacha();
    mHarness->step(60);
    EXPECT_EQ(MaskManager::getInstance()->getSkeltonMaskCount(), 0);
    EXPECT_EQ(shown(mList->getThanksDialog()), c.rewarded);
    EXPECT_EQ(shown(mList->getErrorDialog()), c.noLoad);

    // After a reward the lock stays on until the thanks dialog is answered. That tap starts the
    // draw, and closeResult checks that input returns.
    if (c.rewarded) {
        EXPECT_FALSE(mList->isInputEnabled());
        tap(qptest::buttonsIn(mList->getThanksDialog()).at(0));
        waitForResult();
        closeResult();
        EXPECT_EQ(owned(1).size(), 1u);
    } else {
        // A video that did not load leaves an error dialog to dismiss, while one closed early
        // needs no further tap.
        if (c.noLoad) tap(qptest::buttonsIn(mList->getErrorDialog()).at(0));
        mHarness->step(30);
        EXPECT_TRUE(mList->isInputEnabled());
        EXPECT_TRUE(owned(1).empty());
        EXPECT_FALSE(shown(mGacha->getEffectNode()));
    }
    EXPECT_TRUE(shown(mList->getUiNode()));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, GachaVideoTest,
                         ::testing::Values(VideoCase{"rewarded", true, true, false},
                                           VideoCase{"closed_early", false, true, false},
                                           VideoCase{"no_load", false, false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GachaTest, AVideoDrawWhileTheFreePlayIsAvailableUsesItUp) {
    open(1);
    ASSERT_TRUE(GachaUtil::isCanService());
    // Shows the dialog directly instead of going through a video, because the video button is not
    // on screen while the free play is available.
    mList->getThanksDialog()->show();
    tap(qptest::buttonsIn(mList->getThanksDialog()).at(0));
    waitForResult();
    EXPECT_FALSE(GachaUtil::isCanService());
}

TEST_F(GachaTest, TheFreePlayIsMarkedUsedOnlyOnceItsDrawIsStored) {
    open(1);
    mHarness->step();
    tap(mList->getFreeButton());
    bool sawTheFade = false;
    // The check runs between frames: as long as no character is stored, the free play must still
    // be there. A draw interrupted during the fade therefore does not cost the player the day's
    // play.
    stepUntil([&] {
        if (!owned(1).empty()) return true;
        sawTheFade = true;
        EXPECT_TRUE(GachaUtil::isCanService()) << "marked used while nothing is stored";
        return false;
    });
    // Guards against an empty pass: had the draw been stored at once, the check inside the loop
    // would not have run at all.
    EXPECT_TRUE(sawTheFade) << "the draw is stored once the machine's interface has faded";
    EXPECT_FALSE(GachaUtil::isCanService());
}

TEST_F(GachaTest, TheFirstDrawOfEachAreaIsReportedOnceEver) {
    open(1);
    drawFree();
    // A new day is needed for a second free draw in area 1; it must not report the first draw
    // again.
    setLocalDay(2026, 12, 24);
    drawFree();
    EXPECT_EQ(countHostCalls("sendLogBase(\"FirstGacha\", \"areaId\", 1)"), 1);

    mList->getPageView()->moveNext();
    stepUntil([this] { return !mList->getPageView()->isSliding(); });
    setLocalDay(2026, 12, 25);
    drawFree();
    EXPECT_EQ(owned(2).size(), 1u);
    EXPECT_EQ(countHostCalls("sendLogBase(\"FirstGacha\", \"areaId\", 2)"), 1);
    // The mark is kept for each area separately: the draw in area 2 adds its own report and leaves
    // the count of area 1 alone.
    EXPECT_EQ(countHostCalls("sendLogBase(\"FirstGacha\", \"areaId\", 1)"), 1);
}

TEST_F(GachaTest, TheStartPageIsTheRequestedAreasOrTheFirst) {
    struct Case {
        int areaId;
        unsigned page;
        const char* title;
    };
    // Pages count from 0, so area 2 is on page 1. No area 42 is open, so that request falls back
    // to page 0.
    for (const Case& c :
         {Case{2, 1, "Rice Field  0 / 3"}, Case{1, 0, "Sushi Bay  0 / 3"}, Case{42, 0, "Sushi Bay  0 / 3"}}) {
        open(c.areaId);
        EXPECT_EQ(mList->getPageView()->getPages().size(), 2u);  // area 3 is not opened
        EXPECT_EQ(mList->getPageView()->getIndex(), c.page) << c.areaId;
        EXPECT_EQ(mList->getTitleLabel()->getString(), c.title) << c.areaId;
    }
}

// Opens areas 1 and 3 but not 2, so that page numbers and area ids drift apart: page 1 holds area
// 3.
class GachaOpenedLaterAreaTest : public GachaTest {
protected:
    GachaOpenedLaterAreaTest()
        : GachaTest("delete from area_user where area_id = 2; insert into area_user values (3, 0, 0, 1);") {}
};

TEST_F(GachaOpenedLaterAreaTest, EachPageShowsAnOpenedAreaEvenWhenOneBetweenIsClosed) {
    open(3);
    EXPECT_EQ(mList->getPageView()->getPages().size(), 2u);
    EXPECT_EQ(mList->getPageView()->getIndex(), 1u);
    EXPECT_EQ(mList->getTitleLabel()->getString(), "Tea Hill  0 / 1");
    drawFree();
    EXPECT_EQ(owned(3), std::vector<int>{7});
    // The icon is asked for by page index, here 1, and not by area id. Area 3 has a single
    // character, so one draw completes it.
    EXPECT_TRUE(shown(mList->getCompleteIcon(1)));
}

TEST_F(GachaTest, PagesAreBuiltWhenFirstShownAndKeepTheirState) {
    open(1);
    const auto& pages = mList->getPageView()->getPages();
    EXPECT_GT(pages[0]->getChildrenCount(), 0u);
    // A page without children has not been built yet.
    EXPECT_EQ(pages[1]->getChildrenCount(), 0u);
    mList->getPageView()->moveNext();
    EXPECT_GT(pages[1]->getChildrenCount(), 0u);  // built as the slide starts
    stepUntil([this] { return !mList->getPageView()->isSliding(); });
    EXPECT_EQ(mList->getTitleLabel()->getString(), "Rice Field  0 / 3");
    const size_t built = pages[1]->getChildrenCount();

    mList->getPageView()->moveBack();
    stepUntil([this] { return !mList->getPageView()->isSliding(); });
    EXPECT_EQ(mList->getTitleLabel()->getString(), "Sushi Bay  0 / 3");
    mList->getPageView()->moveNext();
    stepUntil([this] { return !mList->getPageView()->isSliding(); });
    // The same number of children after leaving and coming back shows that the page was not filled
    // a second time.
    EXPECT_EQ(pages[1]->getChildrenCount(), built);
}

TEST_F(GachaTest, PagesHoldStillWhileACapsuleIsDrawn) {
    open(1);
    SlidePageView* pages = mList->getPageView();
    // A leftward drag of 450 units, from x 600 to x 150, which normally turns to the next page.
    auto flickLeft = [this] { mHarness->drag(eng::Vec2(600, 800), eng::Vec2(150, 800)); };
    tap(mList->getFreeButton());
    stepUntil([this] { return shown(mGacha->getEffectNode()); });
    flickLeft();
    waitForResult();
    flickLeft();
    // Gives a slide started by either flick time to finish, so index 0 really means that no page
    // moved.
    mHarness->step(60);
    EXPECT_EQ(pages->getIndex(), 0u);
    EXPECT_FALSE(shown(mList->getPageUpButton()));

    closeResult();
    EXPECT_TRUE(shown(mList->getPageUpButton()));
    // The same flick now turns the page, which proves that the earlier ones were held back and not
    // merely too weak.
    flickLeft();
    stepUntil([pages] { return !pages->isSliding(); });
    EXPECT_EQ(pages->getIndex(), 1u);
}

TEST_F(GachaTest, TheCapsuleShowsTheDrawnAreasPictureAndReportsHalfASecondAfterItsFinish) {
    std::vector<int> reported;
    auto* effect =
        gacha::GachaEffectNode::create([&](const AreaChara& c) { reported.push_back(c.chara_id); });
    mScene->addChild(effect);
    mHarness->step(60);
    EXPECT_TRUE(reported.empty());  // waits stopped until started

    effect->start({2, 5, 1});
    int frames = 0;
    // The limit of 200 frames makes a report that does not come fail the test instead of hanging
    // it.
    while (reported.empty() && frames < 200) {
        mHarness->step();
        ++frames;
    }
    ASSERT_EQ(reported, std::vector<int>{5});
    EXPECT_NEAR(frames, 20 + 30, 2);  // "finish" on frame 20, then 0.5 s

    // A second draw plays from the start again.
    effect->start({3, 7, 1});
    // 80 frames cover the roughly 50 that one run takes. Two entries at the end also show that the
    // first draw was not reported again.
    mHarness->step(80);
    EXPECT_EQ(reported, (std::vector<int>{5, 7}));
}

TEST_F(GachaTest, TheBackButtonOrEscapeLeavesForTheAreaMap) {
    int made = 0;
    // The route is a replaceable function. This one counts the departures and returns an empty
    // scene, so the real area map is not built.
    PuzzleRoutes::areaScene() = [&] {
        ++made;
        return eng::Scene::create();
    };
    open(1);
    tap(mList->getBackButton());
    EXPECT_EQ(made, 1);

    // Keys: the arrows turn the pages; Esc closes the result panel first, then leaves.
    open(1);
    mHarness->key(eng::KeyCode::Right);
    mHarness->step(60);
    EXPECT_EQ(mList->getPageView()->getIndex(), 1u);
    mHarness->key(eng::KeyCode::Left);
    mHarness->step(60);
    EXPECT_EQ(mList->getPageView()->getIndex(), 0u);
    tap(mList->getFreeButton());
    waitForResult();
    mHarness->key(eng::KeyCode::Escape);
    mHarness->step(30);
    EXPECT_FALSE(mGacha->getResultNode()->isVisible());
    // The count is still 1 from the back button, so the first Escape closed the panel without
    // leaving the scene.
    EXPECT_EQ(made, 1);
    mHarness->key(eng::KeyCode::Escape);
    mHarness->step(30);
    // The function refers to the local counter, so it must be taken out before the test returns.
    PuzzleRoutes::areaScene() = nullptr;
    EXPECT_EQ(made, 2);
}

}  // namespace
