// Playing again (one more heart, or a video that refills the hearts when none is left) and the
// occasional interstitial ad after a play.
#include <random>

#include "PlayFixture.h"
#include "audio/AudioManager.h"
#include "bridge/AdvertiseManager.h"
#include "engine/scene/Sprite.h"
#include "puzzle/EffectFail.h"
#include "puzzle/GameController.h"
#include "puzzle/Hint.h"
#include "puzzle/MenuDialog.h"
#include "puzzle/UiButtons.h"
#include "puzzle/UiMenu.h"
#include "puzzle/UiPuzzle.h"
#include "random/RandomUtil.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmDialog.h"
#include "ui/DialogUtil.h"
#include "ui/TouchSprite.h"

namespace playtest {
namespace {

// A seed whose first draw is (or is not) a multiple of 5.
uint32_t seedWhoseFirstDraw(bool divisibleBy5) {
    // About one draw in five is a multiple of 5, so the loop ends after a few seeds. The seed
    // found is useful as long as RandomUtil draws from a generator of this type seeded the same
    // way, and the interstitial's draw is the first one after seeding.
    for (uint32_t seed = 1;; ++seed) {
        std::mt19937 probe(seed);
        if ((probe() % 5 == 0) == divisibleBy5) return seed;
    }
}

class AgainTest : public PlayTest {
protected:
    // Fails stage 402 (two steps, right and back) and waits for the failure screen's buttons.
    void failAndWaitForButtons() {
        open(stageParam(402));
        // Right and back ends on the starting cell with the two allowed steps used up. The result
        // falls on the last flick, so play() still returns true.
        ASSERT_TRUE(play({2, 3}));
        ASSERT_EQ(controller()->getResult(), GameController::RESULT_FAIL);
        ASSERT_TRUE(mHarness->stepUntil(
            [this] { return controller()->getEffectFail()->getTryAgainButton()->isVisible(); }, 200));
    }
    // Waits for the fade to the next play and its entrance.
    SceneGameMain* waitForNextPlay(SceneGameMain* before) {
        mHarness->stepUntil(
            [&] {
                SceneGameMain* now = game();
                // The layer can be null during the change of scenes, so it is tested before the
                // controller is used. The old pointer is compared but not followed, as its scene
                // may be gone.
                return now && now != before && controller()->isState(GameController::NORMAL);
            },
            400);
        // Null means the old play was still running, or no play at all, when the 400 frames were
        // over.
        return game() != before ? game() : nullptr;
    }
    int interstitials() const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const std::string& call : hostCalls()) n += call == "showAdInterstitial()";
        return n;
    }
};

TEST_F(AgainTest, TryAgainSpendsAHeartAndCarriesTheOpenedHint) {
    SceneGameMain::Param param = areaParam(1, 1);
    param.isHintOpened = true;
    open(param);
    // Four steps where two would be perfect. The detour is needed because a perfect clear offers
    // no button to try again.
    ASSERT_TRUE(play({2, 3, 0, 2}));  // a plain clear: one star
    ASSERT_EQ(controller()->getResult(), GameController::RESULT_CLEAR);
    ASSERT_EQ(hearts(), 5);
    SceneGameMain* before = game();
    TouchSprite* again = nullptr;
    // The lambda stores the button while it tests for it, so the pointer is set once the wait
    // succeeds. findButton skips hidden nodes, so this also waits for the button to appear.
    ASSERT_TRUE(mHarness->stepUntil(
        [&] { return (again = findButton(mHarness->runningScene(), MenuDialog::kTryAgainButton)); }, 200));
    tap(again);
    EXPECT_EQ(hearts(), 4);
    SceneGameMain* next = waitForNextPlay(before);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->getParam().isHintOpened);
    // The star count comes from a fresh read of the record, while the opened hint is passed on
    // from the play before.
    EXPECT_EQ(next->getParam().areaStageUser.star_count, 1) << "the clear just recorded is read again";
    EXPECT_TRUE(controller()->getUiPuzzle()->isPerfectShown());
    EXPECT_TRUE(controller()->getUiButtons()->getHintMark()->isVisible());
    EXPECT_EQ(AudioManager::getInstance()->getCurrentBgmType(), AudioManager::BGM_PUZZLE);
}

TEST_F(AgainTest, WithoutAHeartARewardedVideoRefillsThemAndThePlayStarts) {
    failAndWaitForButtons();
    // Set after the failure, so that the tap on the button is the first thing to meet the empty
    // hearts.
    setHearts(0);
    SceneGameMain* before = game();
    tap(controller()->getEffectFail()->getTryAgainButton(), 50);
    ConfirmDialog* confirm = controller()->getStaminaDialog();
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->isVisible());
    EXPECT_EQ(confirm->getMsg(), "No hearts left.");
    // Clears earlier calls, such as a possible interstitial after the failure, because the next
    // check compares the whole list.
    mHost->clear();
    tap(findButton(confirm, DialogUtil::kYesButtonFile), 30);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"showAdRewardedVideoStamina()"});
    // The recording host shows no video, so the test raises the callbacks itself: first the
    // reward, then the closing.
    AdvertiseManager::getInstance()->jniCallbackRewardedStamina();
    AdvertiseManager::getInstance()->jniCallbackCloseStamina();
    EXPECT_EQ(hearts(), 5);
    EXPECT_FALSE(confirm->isVisible()) << "hidden at once when the video closes";
    step(50);
    AlertDialog* thanks = controller()->getStaminaThankDialog();
    ASSERT_TRUE(thanks->isVisible());
    tap(findButton(thanks, DialogUtil::kCloseButtonFile));
    ASSERT_NE(waitForNextPlay(before), nullptr);
    EXPECT_EQ(hearts(), 5) << "the refilled hearts are not spent on this play";
}

TEST_F(AgainTest, WithoutAHeartDecliningOrNoVideoStaysOnTheResult) {
    failAndWaitForButtons();
    setHearts(0);
    tap(controller()->getEffectFail()->getTryAgainButton(), 50);
    ConfirmDialog* confirm = controller()->getStaminaDialog();
    tap(findButton(confirm, DialogUtil::kYesButtonFile), 30);
    // Reports that no video was loaded. The error dialog appears while the question is still open,
    // so the two have to be closed one after the other.
    AdvertiseManager::getInstance()->jniCallbackNoLoadStamina();
    step(50);
    AlertDialog* error = controller()->getVideoErrorDialog();
    ASSERT_TRUE(error->isVisible());
    EXPECT_EQ(error->getMsg(), "No video could be loaded.");
    tap(findButton(error, DialogUtil::kCloseButtonFile), 30);
    EXPECT_FALSE(error->isVisible());
    tap(findButton(confirm, DialogUtil::kNoButtonFile), 30);
    EXPECT_FALSE(confirm->isVisible());
    EXPECT_TRUE(controller()->isState(GameController::RESULT));
    EXPECT_EQ(hearts(), 0);
}

TEST_F(AgainTest, TheFirstRunStageIsPlayedAgainWithoutAHeart) {
    setHearts(0);
    // Started without open(), since restAsPerson waits through the entrance itself and pages
    // through the guides that this stage brings up.
    mHarness->runScene(SceneGameMain::createScene(areaParam(99999, 1)));
    ASSERT_TRUE(restAsPerson());
    SceneGameMain* before = game();
    tap(controller()->getUiButtons()->getMenuButton(), 50);
    tap(controller()->getUiMenu()->getMenuDialog()->getButton(MenuDialog::TRY_AGAIN));
    // Null means the question was not created for this play, which says more than that it is
    // hidden.
    EXPECT_EQ(controller()->getStaminaDialog(), nullptr);
    mHarness->stepUntil([&] { return game() != before; }, 400);
    EXPECT_NE(game(), before);
    EXPECT_EQ(hearts(), 0);
}

TEST_F(AgainTest, AnInterstitialFollowsOneInFiveFailuresAndNeverAPerfectClearOrTheFirstRunStage) {
    for (bool divisible : {true, false}) {
        // Seeded anew for each play, so the draw after the failure has a known outcome: a multiple
        // of 5 shows the ad, another number does not.
        RandomUtil::seed(seedWhoseFirstDraw(divisible));
        mHost->clear();
        failAndWaitForButtons();
        EXPECT_EQ(interstitials(), divisible ? 1 : 0);
    }
    // This seed would bring the ad if the play took the chance, so a count of zero shows that the
    // perfect clear passes it by.
    RandomUtil::seed(seedWhoseFirstDraw(true));
    mHost->clear();
    open(areaParam(1, 1));
    ASSERT_TRUE(play({0, 2}));
    step(120);
    EXPECT_EQ(interstitials(), 0) << "after a perfect clear";
    GameController::interstitialChance(true, false);
    EXPECT_EQ(interstitials(), 0) << "in the first-run stage";
}

TEST_F(AgainTest, PlayingAgainFromTheMenuTakesTheInterstitialChanceOnTheWay) {
    RandomUtil::seed(seedWhoseFirstDraw(true));
    open(areaParam(1, 1));
    mHost->clear();
    tap(controller()->getUiButtons()->getMenuButton(), 50);
    tap(controller()->getUiMenu()->getMenuDialog()->getButton(MenuDialog::TRY_AGAIN));
    EXPECT_EQ(interstitials(), 0);
    // The 20 frames of the tap end before the middle of the fade, hence the zero just above; 60
    // more reach it.
    step(60);  // the fade's halfway callback
    EXPECT_EQ(interstitials(), 1);
}

}  // namespace
}  // namespace playtest
