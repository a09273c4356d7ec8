// AdvertiseManager against a recording host: what reaches the host, which callbacks run for each
// outcome, and the volumes muted during a rewarded video and restored after it.
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "bridge/AdvertiseManager.h"
#include "engine/platform/HostBridge.h"
#include "engine/headless/Harness.h"
#include "support/RecordingHost.h"

namespace {

using Manager = AdvertiseManager;

// One rewarded kind: how it is shown and its three host reports.
struct Kind {
    const char* name;
    const char* hostMethod;
    // The three callbacks are, in order, rewarded, closed and not loaded; the fixture's show()
    // passes them in that order.
    void (Manager::*show)(Manager::Callback, Manager::Callback, Manager::Callback);
    void (Manager::*rewarded)();
    void (Manager::*closed)();
    void (Manager::*noLoad)();
};

// Names the kind in test output.
void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

// Drives the parameterised tests and the clean-up in SetUp. The order matters as well: tests that
// use kKinds[0] report back through the hint callbacks by name, so the hint entry must stay first.
const Kind kKinds[] = {
    {"hint", "showAdRewardedVideoHint", &Manager::showRewardedVideoHint, &Manager::jniCallbackRewardedHint,
     &Manager::jniCallbackCloseHint, &Manager::jniCallbackNoLoadHint},
    {"gacha", "showAdRewardedVideoGacha", &Manager::showRewardedVideoGacha,
     &Manager::jniCallbackRewardedGacha, &Manager::jniCallbackCloseGacha, &Manager::jniCallbackNoLoadGacha},
    {"stamina", "showAdRewardedVideoStamina", &Manager::showRewardedVideoStamina,
     &Manager::jniCallbackRewardedStamina, &Manager::jniCallbackCloseStamina,
     &Manager::jniCallbackNoLoadStamina},
};

class AdvertiseManagerTest : public ::testing::Test {
protected:
    // The manager and the audio manager are shared between tests. Closing comes before the volumes
    // are set, because ending a waiting video puts back the volumes saved for it and would
    // overwrite the starting values.
    void SetUp() override {
        // Leave no video of an earlier test waiting.
        for (const Kind& kind : kKinds) (ads()->*kind.closed)();
        audio()->stopAll();
        // The two volumes differ, so a test would notice if they were swapped on restoring.
        audio()->setBgmVolume(0.7f);
        audio()->setSeVolume(0.4f);
        // Comes last, so that calls recorded during the set-up do not count in the test.
        host.clear();
    }
    static Manager* ads() { return Manager::getInstance(); }
    static AudioManager* audio() { return AudioManager::getInstance(); }
    // Shows the kind with callbacks that append their outcome to `log`.
    void show(const Kind& kind, const std::string& tag = "") {
        (ads()->*kind.show)([this, tag] { log.push_back("rewarded" + tag); },
                            [this, tag] { log.push_back("closed" + tag); },
                            [this, tag] { log.push_back("noload" + tag); });
    }
    void expectVolumes(float bgm, float se) {
        EXPECT_FLOAT_EQ(audio()->getBgmVolume(), bgm);
        EXPECT_FLOAT_EQ(audio()->getSeVolume(), se);
    }

    eng::Harness harness;
    qptest::ScopedRecordingHost host;
    // Outcomes in the order the callbacks ran. The optional tag tells two videos of the same kind
    // apart, as in "closed1" and "closed2".
    std::vector<std::string> log;
};

// Joins the fixture with a Kind parameter, so that each TEST_P body below runs once per entry of
// kKinds and reads its entry through GetParam().
class AdvertiseKindTest : public AdvertiseManagerTest, public ::testing::WithParamInterface<Kind> {};

// Showing mutes both volumes at once. The reward report runs its callback but leaves them at 0,
// and the close report brings 0.7 and 0.4 back.
TEST_P(AdvertiseKindTest, RewardedThenClosedRunsBothAndRestoresTheVolumesOnClose) {
    const Kind& kind = GetParam();
    show(kind);
    // An ASSERT, because the lines after it index the first call and must not run on an empty
    // list.
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].className, "jp/vornk/quimbelpuzzle/MainActivity");
    EXPECT_EQ(host.calls()[0].method, kind.hostMethod);
    EXPECT_EQ(host.calls()[0].signature, "()V");
    expectVolumes(0, 0);

    (ads()->*kind.rewarded)();
    EXPECT_EQ(log, std::vector<std::string>{"rewarded"});
    expectVolumes(0, 0);  // still playing until closed

    (ads()->*kind.closed)();
    EXPECT_EQ(log, (std::vector<std::string>{"rewarded", "closed"}));
    expectVolumes(0.7f, 0.4f);
}

// Shows the same kind twice, so it also proves that a video closed without a reward leaves the
// manager ready for the next one.
TEST_P(AdvertiseKindTest, ClosedEarlyOrNotLoadedRunsOnlyThatCallbackAndRestores) {
    const Kind& kind = GetParam();
    show(kind);
    (ads()->*kind.closed)();
    EXPECT_EQ(log, std::vector<std::string>{"closed"});
    expectVolumes(0.7f, 0.4f);

    // Emptied so that the second comparison covers the not-loaded outcome alone.
    log.clear();
    show(kind);
    (ads()->*kind.noLoad)();
    EXPECT_EQ(log, std::vector<std::string>{"noload"});
    expectVolumes(0.7f, 0.4f);
}

// First sends the three reports with nothing showing, then sends them again after a complete
// video, when the callbacks have already been used up.
TEST_P(AdvertiseKindTest, ReportsWithNoVideoOfThatKindShowingAreIgnored) {
    const Kind& kind = GetParam();
    (ads()->*kind.rewarded)();
    (ads()->*kind.closed)();
    (ads()->*kind.noLoad)();
    EXPECT_TRUE(log.empty());
    expectVolumes(0.7f, 0.4f);

    // Once the video has ended, a late or repeated report grants nothing and leaves the volumes alone.
    show(kind);
    (ads()->*kind.rewarded)();
    (ads()->*kind.closed)();
    audio()->setBgmVolume(0.2f);  // the player changes it afterwards
    (ads()->*kind.rewarded)();
    (ads()->*kind.closed)();
    (ads()->*kind.noLoad)();
    EXPECT_EQ(log, (std::vector<std::string>{"rewarded", "closed"}));
    // A late report that restored again would bring back the 0.7 saved when the video started; 0.2
    // shows that the player's later choice stands.
    expectVolumes(0.2f, 0.4f);
}

// The volumes must be saved anew for each video. The effect volume changes from 0.4 to 0.9 between
// the two, so a value kept from the first video would show up as 0.4 at the end.
TEST_P(AdvertiseKindTest, TwoVideosInARowKeepTheVolumes) {
    const Kind& kind = GetParam();
    show(kind, "1");
    (ads()->*kind.rewarded)();
    (ads()->*kind.closed)();
    audio()->setSeVolume(0.9f);
    show(kind, "2");
    expectVolumes(0, 0);
    (ads()->*kind.closed)();
    EXPECT_EQ(log, (std::vector<std::string>{"rewarded1", "closed1", "closed2"}));
    expectVolumes(0.7f, 0.9f);
}

// The generator replaces the numeric suffix of the test names, giving for example
// Kinds/AdvertiseKindTest.TwoVideosInARowKeepTheVolumes/gacha. GoogleTest requires these suffixes
// to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, AdvertiseKindTest, ::testing::ValuesIn(kKinds),
                         [](const auto& param) { return std::string(param.param.name); });

// With a hint video waiting, a gacha reward and a stamina close must neither run its callbacks nor
// end the muting. The hint's own close then still works.
TEST_F(AdvertiseManagerTest, OtherKindsAreNotRunByAReport) {
    show(kKinds[0]);
    ads()->jniCallbackRewardedGacha();
    ads()->jniCallbackCloseStamina();
    EXPECT_TRUE(log.empty());
    expectVolumes(0, 0);
    ads()->jniCallbackCloseHint();
    EXPECT_EQ(log, std::vector<std::string>{"closed"});
}

// At the second request the volumes are already 0. Saving them again at that point would restore
// silence, so the values saved by the first request have to survive it.
TEST_F(AdvertiseManagerTest, ASecondVideoRequestedBeforeTheFirstEndsStillRestoresTheRealVolumes) {
    show(kKinds[0], "1");
    show(kKinds[0], "2");  // a double tap: the second request replaces the first's callbacks
    ads()->jniCallbackCloseHint();
    EXPECT_EQ(log, std::vector<std::string>{"closed2"});
    expectVolumes(0.7f, 0.4f);
}

// The close must restore the volumes and release the first video's callbacks before it runs the
// closed callback. Restoring afterwards would unmute the video just started, and clearing
// afterwards would lose its callbacks.
TEST_F(AdvertiseManagerTest, AClosedCallbackMayStartTheNextVideo) {
    ads()->showRewardedVideoHint(
        nullptr, [this] { show(kKinds[0], "next"); }, nullptr);
    ads()->jniCallbackCloseHint();
    expectVolumes(0, 0);  // the next video is playing
    ads()->jniCallbackNoLoadHint();
    EXPECT_EQ(log, std::vector<std::string>{"noloadnext"});
    // The second video started from restored volumes, so ending it gives 0.7 and 0.4 again and not
    // 0.
    expectVolumes(0.7f, 0.4f);
}

// Neither call starts a rewarded video, so the volumes stay as SetUp left them.
TEST_F(AdvertiseManagerTest, InterstitialAndShareAreSingleHostCalls) {
    ads()->showInterstitial();
    ads()->shareApp();
    EXPECT_EQ(host.described(), (std::vector<std::string>{"showAdInterstitial()", "shareApp()"}));
    for (const auto& call : host.calls()) EXPECT_EQ(call.signature, "()V");
    expectVolumes(0.7f, 0.4f);
}

// Takes the recording host away again. The calls must return normally, and the detached recorder
// must have received nothing.
TEST_F(AdvertiseManagerTest, WithNoHostInstalledNothingHappens) {
    eng::HostBridge::install(nullptr);
    ads()->showInterstitial();
    ads()->shareApp();
    EXPECT_TRUE(host.calls().empty());
}

// Compares the texts through pointers, so one loop covers the six constants. It needs no fixture
// because it reads static members and calls no host.
TEST(AdvertiseManagerIds, PlaceholdersForTheHostSideAdUnits) {
    for (const std::string* id :
         {&Manager::ADX_BANNER_ID, &Manager::ADX_INTERSTITIAL_ID, &Manager::MAIO_REWARDED_MEDIA_ID,
          &Manager::MAIO_REWARDED_VIDEO_HINT_ID, &Manager::MAIO_REWARDED_VIDEO_GACHA_ID,
          &Manager::MAIO_REWARDED_VIDEO_STAMINA_ID})
        EXPECT_EQ(*id, "define in java");
}

}  // namespace
