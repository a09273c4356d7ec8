// --play-stage and --moves: reading the options, opening a stage as the map would, making the flicks as
// touches once the play takes them (paging through guides on the way), the summary, and the errors
// that name what cannot be played.
#include "PlayFixture.h"
#include "app/PlayStage.h"
#include "bridge/AdvertiseManager.h"
#include "data/AreaUserData.h"
#include "data/SqliteManager.h"
#include "data/UserDefaultManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "puzzle/GameController.h"
#include "puzzle/Hint.h"
#include "puzzle/HintDialog.h"
#include "puzzle/MenuDialog.h"
#include "puzzle/UiMenu.h"

namespace playtest {
namespace {

TEST(PlayStageOptionsTest, TargetsAndMovesAreReadOrRefusedByName) {
    int area = 0, stage = 0;
    std::string error;
    EXPECT_TRUE(PlayStage::parseTarget("2:13", area, stage, error));
    EXPECT_EQ(area, 2);
    EXPECT_EQ(stage, 13);
    for (const char* bad : {"0:1", "1:", ":1", "a:b", "1:2:3", "13", "-1:2"}) {
        // Cleared each time, so that the message of the previous bad target cannot pass for this
        // one.
        error.clear();
        EXPECT_FALSE(PlayStage::parseTarget(bad, area, stage, error)) << bad;
        // The message quotes the whole target as it was given, for example '1:2:3', not just the
        // part that failed.
        EXPECT_NE(error.find(std::string("'") + bad + "'"), std::string::npos) << error;
    }
    std::vector<int> moves;
    EXPECT_TRUE(PlayStage::parseMoves("U,R,d,left,hint", moves, error));
    // Single letters and whole words are both read, and lower case works too. The numbers are up
    // 0, down 1, right 2 and left 3.
    EXPECT_EQ(moves, (std::vector<int>{0, 2, 1, 3, PlayStage::kHintMove}));
    // The list still holds five moves here. The result has one, so parsing replaces the contents
    // instead of adding to them.
    EXPECT_TRUE(PlayStage::parseMoves("menu", moves, error));
    EXPECT_EQ(moves, (std::vector<int>{PlayStage::kMenuMove}));
    EXPECT_FALSE(PlayStage::parseMoves("U,X", moves, error));
    EXPECT_NE(error.find("'X'"), std::string::npos) << error;
    // The menu and the hint pages end a run: a move after them would be dropped unseen.
    for (const char* bad : {"M,hint", "U,M,R", "H,U"}) {
        EXPECT_FALSE(PlayStage::parseMoves(bad, moves, error)) << bad;
        // For a wrong order the whole list is quoted, while an unknown move such as 'X' is quoted
        // by itself.
        EXPECT_NE(error.find(std::string("'") + bad + "'"), std::string::npos) << error;
    }
    EXPECT_FALSE(PlayStage::parseMoves("", moves, error));
}

class PlayStageTest : public PlayTest {
protected:
    // Plays the moves until the play asks to quit, for at most 6000 steps. Reaching that limit is
    // recorded as a failure, but the summary is still returned so that the caller's checks can
    // show how far it came.
    PlayStage::Summary run(int area, int stageNo, std::vector<int> moves) {
        PlayStage::Options options{area, stageNo, std::move(moves), true};
        PlayStage::start(options);
        mHarness->stepUntil([] { return eng::Director::getInstance()->isQuitRequested(); }, 6000);
        EXPECT_TRUE(eng::Director::getInstance()->isQuitRequested()) << "the play did not settle";
        return PlayStage::summary();
    }
    // Turns the exception from a refused start into its message. An empty string means the start
    // went through, which fails the comparison with an expected error.
    static std::string startError(int area, int stageNo) {
        try {
            PlayStage::start(PlayStage::Options{area, stageNo, {}, true});
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(PlayStageTest, TheMovesArePlayedAsTouchesAndTheSummaryTellsTheResult) {
    const PlayStage::Summary summary = run(1, 1, {0, 2});
    EXPECT_EQ(summary.result, "perfect");
    EXPECT_EQ(summary.count, 2);
    // The text is compared exactly, so the order of the keys and the spacing are part of what is
    // checked.
    EXPECT_EQ(PlayStage::summaryJson(),
              R"({"area": 1, "stage": 1, "count": 2, "result": "perfect", "flicks": 2})");
    EXPECT_EQ(hearts(), 5) << "the heart spent on opening comes back with the first clear";
    EXPECT_EQ(AreaUserData::selectAreaStageUser(1, 1).star_count, 2);
    // The setting is kept per area, here "1", and moves on to stage 2 after the clear. The default
    // of -1 would show that nothing was written.
    EXPECT_EQ(UserDefaultManager::getInstance()->getInt(UserDefaultManager::AREA_FOCUS_STAGE_NO, "1", -1), 2);
}

TEST_F(PlayStageTest, GuidesOnTheWayArePagedThroughAndUnusedMovesEndAtRest) {
    auto* settings = UserDefaultManager::getInstance();
    for (int type = 0; type <= 5; ++type)
        settings->setBool(UserDefaultManager::IS_SQUARE_TUTORIAL_SHOWN, std::to_string(type), false);
    PlayStage::Summary summary = run(1, 3, storedSolution(103));
    EXPECT_EQ(summary.result, "perfect");
    EXPECT_EQ(summary.count, 3);
    // All four stored flicks are made, though just three of them count as steps. Paging through
    // the guides adds nothing to either number.
    EXPECT_EQ(summary.flicks, 4);

    // The second run waits for a quit request, and a request left standing from the first run
    // would end that wait at once.
    mHarness = std::make_unique<eng::Harness>();
    summary = run(1, 1, {2});
    // The moves run out before the stage is cleared, which ends the play with a result of its own
    // instead of waiting for more.
    EXPECT_EQ(summary.result, "none");
    EXPECT_EQ(summary.count, 1);
    // One of the five hearts was spent on opening, and without a clear it does not come back.
    EXPECT_EQ(hearts(), 4);
}

TEST_F(PlayStageTest, AStageTheMapHasNotOpenedIsPlayedButNotRecorded) {
    const PlayStage::Summary summary = run(1, 4, storedSolution(104));
    EXPECT_EQ(summary.result, "perfect");
    // An area number of -1 marks a stage without a stored record, so even a perfect play leaves
    // nothing behind here.
    EXPECT_EQ(AreaUserData::selectAreaStageUser(1, 4).area_id, -1);
    EXPECT_EQ(AreaUserData::selectAreaUser(1).star_count, 0);
}

TEST_F(PlayStageTest, AMenuOrHintMoveLeavesItsDialogOpen) {
    PlayStage::Summary summary = run(1, 1, {PlayStage::kMenuMove});
    // The menu move is included in the number of flicks, although it does not move the piece.
    EXPECT_EQ(summary.flicks, 1);
    EXPECT_TRUE(controller()->isState(GameController::PAUSE));
    EXPECT_TRUE(controller()->getUiMenu()->getMenuDialog()->isVisible());

    mHarness = std::make_unique<eng::Harness>();
    PlayStage::start(PlayStage::Options{1, 1, {GameDefine::UP, PlayStage::kHintMove}, true});
    // The run helper cannot be used here, since the play waits for the outcome of the video and
    // the test has to report it. The wait therefore ends on the host call, and the callbacks
    // follow.
    ASSERT_TRUE(mHarness->stepUntil(
        [this] {
            const auto calls = hostCalls();
            return std::find(calls.begin(), calls.end(), "showAdRewardedVideoHint()") != calls.end();
        },
        3000));
    AdvertiseManager::getInstance()->jniCallbackRewardedHint();
    AdvertiseManager::getInstance()->jniCallbackCloseHint();
    ASSERT_TRUE(mHarness->stepUntil([] { return eng::Director::getInstance()->isQuitRequested(); }, 600));
    EXPECT_TRUE(controller()->getHint()->getHintDialog()->isVisible());
    EXPECT_EQ(controller()->getHint()->getHintDialog()->getHintLabel()->getString(), "Flick up")
        << "the pages show the solution from the start";
}

TEST_F(PlayStageTest, WhatCannotBePlayedIsNamed) {
    EXPECT_EQ(startError(7, 1), "there is no area 7");
    EXPECT_EQ(startError(1, 9), "area 1 has no stage 9");
    // Adds a row that makes stage 403 the third stage of area 2. The area and stage are then
    // found, and the refusal has to come from the stage's own size.
    SqliteManager::getInstance()->insertOrUpdate("insert into area_stage values (2, 3, 403);");
    EXPECT_EQ(startError(2, 3), "stage 403: width 9 is outside 4 to 8");
    SqliteManager::getInstance()->insertOrUpdate("insert into area_stage values (2, 4, 777);");
    const std::string noRow = startError(2, 4);
    // Searching backwards from position 0 matches at the very start or not at all, so this is a
    // check of the beginning. The rest of the message is left open.
    EXPECT_EQ(noRow.rfind("stage 777: cannot be read for area 2 stage 4: ", 0), 0u) << noRow;
    // The hearts are emptied last, so the errors above cannot be caused by their absence. Stage 1
    // of area 1 is playable otherwise, which leaves the missing heart as the reason.
    setHearts(0);
    EXPECT_EQ(startError(1, 1),
              "no heart left to play area 1 stage 1; the next one comes in 4:00 (or use another --data-dir)");
}

}  // namespace
}  // namespace playtest
