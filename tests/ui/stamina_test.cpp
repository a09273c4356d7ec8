// The heart gauge: what it shows for a heart count and countdown, demo and centred gauges, and the
// recovery video flow with each outcome the host can report.
#include <gtest/gtest.h>

#include "bridge/AdvertiseManager.h"
#include "data/StaminaManager.h"
#include "data/WallClock.h"
#include "display/MaskManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/RecordingHost.h"
#include "support/UiFixture.h"
#include "text/MsgManager.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmDialog.h"
#include "ui/Stamina.h"
#include "ui/TouchSprite.h"

using eng::Vec2;

namespace {

// Each test gets small gauge pictures on disk, three messages and a clock that reads mNow, so time
// moves when a test changes that field. The tests spend hearts through the manager, step frames so
// that the gauge picks the change up, then read its nodes. The managers are singletons that
// outlive a test, which is why the constructor initializes them again.
class StaminaTest : public qptest::UiTest {
protected:
    StaminaTest() {
        qptest::writePicture(mRoot, Stamina::kBaseFile, 350, 60);
        qptest::writePicture(mRoot, Stamina::kHeartFile, 40, 40);
        qptest::writePicture(mRoot, Stamina::kButtonFile, 60, 60);
        MsgManager::getInstance()->setMessages({{"recovery_stamina_video_confirm", "Watch a video?"},
                                                {"recovery_stamina_video_thank", "Hearts refilled!"},
                                                {"video_error", "No video now."}});
        // mNow has its initial value before this body runs, so the managers initialized below
        // already read a fixed time. The lambda reads the field at each call, so a later change
        // takes effect without setting the source again.
        WallClock::setSource([this] { return mNow; });
        StaminaManager::getInstance()->initialize();
        AdvertiseManager::getInstance()->jniCallbackCloseStamina();  // no video of an earlier test waiting
        MaskManager::getInstance()->initialize();
    }
    ~StaminaTest() override {
        // The clock source holds this fixture's address, so it must be dropped before the fixture
        // is gone.
        WallClock::setSource(nullptr);
        MaskManager::getInstance()->clearAllMask();
    }
    Stamina* addGauge(bool demo = false, bool centered = false) {
        Stamina* gauge = Stamina::create(demo, centered);
        mScene->addChild(gauge);
        return gauge;
    }
    // Gives a count without telling which hearts are lit; the first test checks the indexes
    // separately.
    static int heartsShown(const Stamina* gauge) {
        int shown = 0;
        for (int i = 0; i < StaminaManager::kMaxHeart; ++i) shown += gauge->getHeart(i)->isVisible();
        return shown;
    }
    // Changes the manager and not the gauge, so the tests step a frame before they read what is
    // shown.
    void spend(int hearts) {
        for (int i = 0; i < hearts; ++i) StaminaManager::getInstance()->use();
    }
    // In seconds: adding 61 takes the countdown from 4:00 to 2:59.
    int64_t mNow = 1'700'000'000;
};

TEST_F(StaminaTest, ShowsTheHeartsAndTheCountdownOnlyWhileHeartsAreMissing) {
    Stamina* gauge = addGauge();
    EXPECT_EQ(heartsShown(gauge), 5);
    EXPECT_FALSE(gauge->getRecoveryButton()->isVisible());
    EXPECT_FALSE(gauge->getCountdownLabel()->isVisible());

    struct Case {
        StaminaManager::StaminaInfo info;
        const char* text;  // nullptr: hidden
    };
    // The seconds are padded to two digits and the minutes are not, so 2 and 5 give "2:05". A
    // count of -1 lights no heart but still counts down, and a full gauge of 5 hides both button
    // and label.
    const Case cases[] = {{{4, 4, 0}, "4:00"},
                          {{3, 0, 1}, "0:01"},
                          {{0, 2, 5}, "2:05"},
                          {{-1, 4, 0}, "4:00"},
                          {{5, 0, 0}, nullptr}};
    for (const Case& c : cases) {
        // Read back without a frame in between, because a step makes a gauge that is not a demo
        // show the manager's state again.
        gauge->setInfo(c.info);
        EXPECT_EQ(heartsShown(gauge), std::max(0, c.info.heartCount));
        // Together with the count above, this proves that the lit hearts are the lowest indexes:
        // for 3 they are 0, 1 and 2.
        for (int i = 0; i < std::max(0, c.info.heartCount); ++i) EXPECT_TRUE(gauge->getHeart(i)->isVisible());
        EXPECT_EQ(gauge->getRecoveryButton()->isVisible(), c.text != nullptr);
        EXPECT_EQ(gauge->getCountdownLabel()->isVisible(), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(gauge->getCountdownLabel()->getString(), c.text);
        }
    }

    // Every frame follows the clock.
    spend(1);
    mHarness->step();
    EXPECT_EQ(heartsShown(gauge), 4);
    EXPECT_EQ(gauge->getCountdownLabel()->getString(), "4:00");
    // 240 - 61 = 179 seconds, shown as 2:59, so the step also crosses a minute boundary.
    mNow += 61;
    mHarness->step();
    EXPECT_EQ(gauge->getCountdownLabel()->getString(), "2:59");
    EXPECT_EQ(gauge->getHeart(0)->getPosition(), Vec2(30, 1265));
    EXPECT_EQ(gauge->getHeart(4)->getPosition(), Vec2(230, 1265));
    EXPECT_EQ(qptest::worldOf(gauge->getRecoveryButton()), Vec2(295, 1250));
    EXPECT_EQ(qptest::worldOf(gauge->getCountdownLabel()), Vec2(204, 1228));
}

TEST_F(StaminaTest, DemoGaugeKeepsItsFirstStateAndItsButtonCannotBeTapped) {
    spend(2);
    // Created after two hearts are spent, so the state it must keep is 3 hearts and 4:00. The
    // later spend and the 30 seconds would turn a live gauge into 2 hearts and 3:30.
    Stamina* demo = addGauge(true, true);
    demo->setPosition(200, 275);
    spend(1);
    mNow += 30;
    mHarness->step(3);
    EXPECT_EQ(heartsShown(demo), 3);
    EXPECT_EQ(demo->getCountdownLabel()->getString(), "4:00");
    EXPECT_EQ(qptest::worldOf(demo->getRecoveryButton()), Vec2(200 + 120, 275)) << "centred on the gauge";

    tapAndSettle(qptest::worldOf(demo->getRecoveryButton()));
    EXPECT_FALSE(demo->getConfirmDialog()->isVisible());
    // The disabled picture being visible shows that the button itself is off, and not just that
    // the tap missed.
    EXPECT_TRUE(demo->getRecoveryButton()->getDisableSprite()->isVisible()) << "same picture, still shown";
}

TEST_F(StaminaTest, RecoveryVideoFlowForEachOutcome) {
    enum Outcome { Rewarded, NotLoaded, ClosedEarly };
    for (Outcome outcome : {Rewarded, NotLoaded, ClosedEarly}) {
        SCOPED_TRACE(outcome);
        qptest::ScopedRecordingHost host;
        // The rounds share one manager and the two without a reward leave 2 hearts, so each round
        // refills first. Spending 3 then gives 2 every time.
        StaminaManager::getInstance()->recoveryForce(5);
        spend(3);
        Stamina* gauge = addGauge();
        gauge->setPosition(0, -100);  // the dialogs still cover the screen
        mHarness->step();
        // Taken after the gauge has moved and had a frame, since both taps below use it.
        const Vec2 button = qptest::worldOf(gauge->getRecoveryButton());

        // No leaves everything as it was.
        tapAndSettle(button);
        ConfirmDialog* confirm = gauge->getConfirmDialog();
        ASSERT_TRUE(confirm->isVisible());
        EXPECT_EQ(qptest::worldOf(confirm), Vec2(0, 0));
        mHarness->step(46);
        // Index 1 is the answer that closes without a host call and index 0 the one that starts
        // the video. The same pointers serve for the second opening, so the dialog must keep its
        // buttons when it closes.
        std::vector<TouchSprite*> yesNo = qptest::buttonsIn(confirm);
        ASSERT_EQ(yesNo.size(), 2u);
        tapAndSettle(qptest::worldOf(yesNo[1]));
        mHarness->step(16);
        EXPECT_FALSE(confirm->isVisible());
        EXPECT_TRUE(host.calls().empty());

        tapAndSettle(button);
        mHarness->step(46);
        tapAndSettle(qptest::worldOf(yesNo[0]));
        // Compares the whole list, so a second request from the same tap would fail too.
        ASSERT_EQ(host.described(), std::vector<std::string>{"showAdRewardedVideoStamina()"});
        EXPECT_EQ(MaskManager::getInstance()->getSkeltonMaskCount(), 1) << "touches blocked while it plays";

        if (outcome == Rewarded) {
            // The reward arrives before the close: hearts and thanks are checked in between, and
            // the close that follows must not undo them.
            AdvertiseManager::getInstance()->jniCallbackRewardedStamina();
            EXPECT_TRUE(StaminaManager::getInstance()->isAllHeart());
            EXPECT_TRUE(gauge->getThanksDialog()->isVisible());
            AdvertiseManager::getInstance()->jniCallbackCloseStamina();
        } else if (outcome == NotLoaded) {
            // No close callback follows here, so this one alone has to lift the touch mask.
            AdvertiseManager::getInstance()->jniCallbackNoLoadStamina();
            EXPECT_TRUE(gauge->getErrorDialog()->isVisible());
            EXPECT_FALSE(StaminaManager::getInstance()->isAllHeart());
        } else {
            // A close with no reward before it gives neither hearts nor a dialog.
            AdvertiseManager::getInstance()->jniCallbackCloseStamina();
            EXPECT_FALSE(gauge->getThanksDialog()->isVisible());
            EXPECT_FALSE(gauge->getErrorDialog()->isVisible());
        }
        EXPECT_EQ(MaskManager::getInstance()->getSkeltonMaskCount(), 0);
        mHarness->step();
        EXPECT_EQ(heartsShown(gauge), outcome == Rewarded ? 5 : 2);
        // The next round puts its gauge in the same place, so this one must not stay there to take
        // its taps.
        gauge->removeFromParent();
    }
}

}  // namespace
