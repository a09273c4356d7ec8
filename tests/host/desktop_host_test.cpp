// The desktop host driven through the game's own calls: the rewarded-video outcomes of each --ads mode,
// the overlays with their timing and touches, analytics lines in analytics.jsonl, and sharing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "bridge/AdvertiseManager.h"
#include "bridge/AnalyzeManager.h"
#include "bridge/HostActivity.h"
#include "engine/headless/Harness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/SceneOverlay.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using Manager = AdvertiseManager;

// Runs the desktop host behind the game's own managers and checks what comes back: the callbacks
// of a video, the overlay nodes, the sound volumes, the log file and the clipboard. A test
// installs a host in some mode, makes a request through AdvertiseManager or AnalyzeManager and
// steps frames, because video outcomes are reported on a later frame than the request. The fixture
// collects the callbacks as words in one log, so their order can be compared. AdSession is also
// tested without a host, by passing it seconds directly.
struct Kind {
    const char* name;
    void (Manager::*show)(Manager::Callback, Manager::Callback, Manager::Callback);
};
// Names the kind in test output.
void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

// The order matters to tests that pick a kind by index: 0 is the hint video and 1 the gacha video.
const Kind kKinds[] = {{"Hint", &Manager::showRewardedVideoHint},
                       {"Gacha", &Manager::showRewardedVideoGacha},
                       {"Stamina", &Manager::showRewardedVideoStamina}};

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Label::setDefaultFontFile(qptest::kTestFontPath);
        // The two volumes differ from each other, so restoring one in place of the other would be
        // noticed as well as a mute that stays on.
        audio()->setBgmVolume(0.6f);
        audio()->setSeVolume(0.3f);
        scene = eng::Scene::create();
        // A listener under the overlays, to see which touches get through.
        auto* listener = eng::EventListenerTouchOneByOne::create();
        // Returning true claims the touch, so each touch that gets past an overlay is counted
        // once.
        listener->onTouchBegan = [this](eng::Touch*) {
            ++sceneTouches;
            return true;
        };
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                   scene);
        harness.runScene(scene);
    }
    // AdvertiseManager outlives the test, while the callbacks given to it point into this fixture.
    // The host is removed first, then each kind is reported as closed so that none is still
    // pending for the next test.
    void TearDown() override {
        eng::HostBridge::install(nullptr);
        // Leave no video of this test waiting for its outcome.
        Manager::getInstance()->jniCallbackCloseHint();
        Manager::getInstance()->jniCallbackCloseGacha();
        Manager::getInstance()->jniCallbackCloseStamina();
    }
    static AudioManager* audio() { return AudioManager::getInstance(); }
    // The bridge takes ownership; the returned pointer is only for looking at the host and is
    // valid while that host stays installed. Without analytics data the log goes to the writable
    // directory.
    DesktopHost* install(AdsMode mode, AnalyticsLog::Data analytics = {}) {
        auto host = std::make_unique<DesktopHost>(DesktopHost::Data{mode, std::move(analytics)});
        DesktopHost* raw = host.get();
        eng::HostBridge::install(std::move(host));
        return raw;
    }
    // The callbacks are passed in the order rewarded, closed, not loaded. The tag is added to each
    // word, so two videos requested in one test can be told apart.
    void show(const Kind& kind, const std::string& tag = "") {
        (Manager::getInstance()->*kind.show)([this, tag] { log.push_back("rewarded" + tag); },
                                             [this, tag] { log.push_back("closed" + tag); },
                                             [this, tag] { log.push_back("noload" + tag); });
    }
    // Compares with the volumes chosen in SetUp.
    void expectRestored() {
        EXPECT_FLOAT_EQ(audio()->getBgmVolume(), 0.6f);
        EXPECT_FLOAT_EQ(audio()->getSeVolume(), 0.3f);
    }
    // Null both when there is no notification node and when that node holds no ad.
    static eng::Node* adOverlay() {
        eng::Node* parent = eng::Director::getInstance()->getNotificationNode();
        return parent ? parent->getChildByName(SceneOverlay::AD_NAME) : nullptr;
    }
    // The centre of a child of the ad overlay, in design units.
    static eng::Vec2 centreOf(const std::string& name) {
        // An overlay must be showing, since the result of adOverlay is used without a check.
        eng::Node* node = adOverlay()->getChildByName(name);
        eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }

    eng::Harness harness;
    eng::Scene* scene = nullptr;
    int sceneTouches = 0;
    std::vector<std::string> log;
};

// ---- --ads modes: every rewarded kind answered at once, on the next engine frame

struct ModeCase {
    AdsMode mode;
    // The words expected in the log, in the order of the reports.
    std::vector<std::string> outcome;
};

// Pairs each of the three kinds with each of the three modes, which makes nine tests.
class DesktopHostModeTest : public DesktopHostTest,
                            public ::testing::WithParamInterface<std::tuple<Kind, ModeCase>> {};

TEST_P(DesktopHostModeTest, AnswersEveryVideoWithTheModesOutcome) {
    const auto& [kind, mode] = GetParam();
    install(mode.mode);
    show(kind);
    EXPECT_TRUE(log.empty()) << "reports arrive on the engine thread, not inside the request";
    EXPECT_EQ(adOverlay(), nullptr) << "no overlay without the overlay's timing";
    // One frame delivers the whole outcome, so a rewarded video reports both of its words in the
    // same frame.
    harness.step();
    EXPECT_EQ(log, mode.outcome);
    expectRestored();

    // A second video in a row keeps the volumes.
    log.clear();
    show(kind);
    harness.step();
    EXPECT_EQ(log, mode.outcome);
    expectRestored();
}

// Names the mode in test output.
void PrintTo(const ModeCase& mode, std::ostream* out) {
    *out << int(mode.mode);
}

// AUTO is absent because its outcome depends on the time watched and on taps; it has its own tests
// below.
const ModeCase kModes[] = {
    {AdsMode::REWARD, {"rewarded", "closed"}},
    {AdsMode::CLOSE, {"closed"}},
    {AdsMode::NO_LOAD, {"noload"}},
};

std::string modeCaseName(const ::testing::TestParamInfo<std::tuple<Kind, ModeCase>>& test) {
    // Indexed by the numeric value of the mode, so the order must follow the enum. "Auto" has no
    // case here but keeps the others in place: the hint video in REWARD mode is named HintReward.
    const char* modes[] = {"Auto", "Reward", "Close", "NoLoad"};
    return std::string(std::get<0>(test.param).name) + modes[int(std::get<1>(test.param).mode)];
}

INSTANTIATE_TEST_SUITE_P(Modes, DesktopHostModeTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kModes)),
                         modeCaseName);

TEST(AdsMode, ParsesTheFourValuesAndNamesABadOne) {
    EXPECT_EQ(parseAdsMode("auto"), AdsMode::AUTO);
    EXPECT_EQ(parseAdsMode("reward"), AdsMode::REWARD);
    EXPECT_EQ(parseAdsMode("close"), AdsMode::CLOSE);
    EXPECT_EQ(parseAdsMode("noload"), AdsMode::NO_LOAD);
    try {
        // The names are matched with their case, so a capital letter is enough for refusal, and
        // the message repeats the value as it was typed.
        parseAdsMode("Reward");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "--ads must be auto, reward, close or noload, not 'Reward'");
    }
}

// ---- auto: the overlays

class DesktopHostAutoTest : public DesktopHostTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(DesktopHostAutoTest, WatchedToTheEndReportsRewardedThenClosed) {
    install(AdsMode::AUTO);
    show(GetParam());
    ASSERT_NE(adOverlay(), nullptr);
    auto* countdown = adOverlay()->getChildByName<eng::Label*>(SceneOverlay::COUNTDOWN_NAME);
    EXPECT_EQ(countdown->getString(), "Reward in 5 s");
    // At 60 frames a second this is one second. The label rounds the time left up: after 299
    // frames about 0.02 s remain and it still says 1.
    harness.step(60);
    EXPECT_EQ(countdown->getString(), "Reward in 4 s");
    harness.step(239);  // 299 frames: one short of 5 s
    EXPECT_EQ(countdown->getString(), "Reward in 1 s");
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(audio()->getBgmVolume(), 0) << "muted while the video plays";

    harness.step(2);  // the 300th frame ends it; the reports come on the next
    EXPECT_EQ(log, (std::vector<std::string>{"rewarded", "closed"}));
    EXPECT_EQ(adOverlay(), nullptr);
    expectRestored();
}

TEST_P(DesktopHostAutoTest, TheCloseButtonEndsItEarlyWithClosedOnly) {
    install(AdsMode::AUTO);
    show(GetParam());
    // Two of the five seconds, so the reward is not yet earned when the button is tapped.
    harness.step(120);
    harness.tap(eng::Vec2(375, 667));  // not the button: swallowed, nothing happens
    EXPECT_NE(adOverlay(), nullptr);
    EXPECT_EQ(sceneTouches, 0) << "the game under the overlay gets no touch";

    harness.tap(centreOf(SceneOverlay::CLOSE_BUTTON_NAME));
    EXPECT_EQ(adOverlay(), nullptr);
    // The overlay is gone as soon as the tap is handled, but the report needs one more frame.
    harness.step();
    EXPECT_EQ(log, std::vector<std::string>{"closed"});
    expectRestored();
    // Ten seconds, twice the length of the video, so a countdown still running unseen would have
    // paid out by now.
    harness.step(600);
    EXPECT_EQ(log, std::vector<std::string>{"closed"}) << "no reward after closing";
}

std::string kindName(const ::testing::TestParamInfo<Kind>& test) {
    return test.param.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DesktopHostAutoTest, ::testing::ValuesIn(kKinds), kindName);

TEST_F(DesktopHostTest, AVideoAskedForWhileAnAdShowsIsNotLoaded) {
    install(AdsMode::AUTO);
    show(kKinds[0], "Hint");
    // The second request is refused rather than queued, and the refusal goes to its own callbacks.
    show(kKinds[1], "Gacha");
    harness.step();
    EXPECT_EQ(log, std::vector<std::string>{"noloadGacha"});
    EXPECT_NE(adOverlay(), nullptr) << "the hint video still plays";
    // With the frame above this makes 301: the video ends on the 300th and its reports come on the
    // one after.
    harness.step(300);
    EXPECT_EQ(log, (std::vector<std::string>{"noloadGacha", "rewardedHint", "closedHint"}));
    expectRestored();
}

TEST_F(DesktopHostTest, InterstitialClosesAfterTwoSecondsOrOnATap) {
    install(AdsMode::AUTO);
    Manager::getInstance()->showInterstitial();
    ASSERT_NE(adOverlay(), nullptr);
    // 119 frames are one short of two seconds, so the overlay must still be there.
    harness.step(119);
    EXPECT_NE(adOverlay(), nullptr);
    harness.step();
    EXPECT_EQ(adOverlay(), nullptr) << "gone after 120 frames";

    Manager::getInstance()->showInterstitial();
    harness.step(30);
    // Any point will do: unlike the video, an interstitial needs no button to be hit, and the
    // touch still does not reach the game.
    harness.tap(eng::Vec2(100, 100));
    EXPECT_EQ(adOverlay(), nullptr);
    EXPECT_EQ(sceneTouches, 0);
    harness.step();
    EXPECT_TRUE(log.empty());
    expectRestored();
}

TEST_F(DesktopHostTest, InterstitialsNeedNoWaitingOutsideAuto) {
    install(AdsMode::REWARD);
    Manager::getInstance()->showInterstitial();
    EXPECT_EQ(adOverlay(), nullptr);
}

// ---- AdSession timing on its own

TEST(AdSession, CountdownAndOutcomes) {
    std::vector<std::string> log;
    // The three sessions below share these events and the log, which is why the log is cleared
    // between them.
    AdSession::Events events{[&] { log.push_back("rewarded"); }, [&] { log.push_back("closed"); }};
    AdSession video(AdSession::eKIND::REWARDED_VIDEO, events);
    EXPECT_EQ(video.getCountdown(), 5);
    video.step(0.5f);
    // 4.5 s are left, and the countdown rounds up to 5. After the next half second exactly 4
    // remain.
    EXPECT_EQ(video.getCountdown(), 5);
    video.step(0.5f);
    EXPECT_EQ(video.getCountdown(), 4);
    // 0.5 + 0.5 + 4.0 reaches the full 5 s, so the reward is due in this step.
    video.step(4.0f);
    EXPECT_TRUE(video.isFinished());
    video.close();
    video.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"rewarded", "closed"})) << "reported once";

    log.clear();
    AdSession early(AdSession::eKIND::REWARDED_VIDEO, events);
    // A tenth of a second short of the reward. The step after closing would carry the time past 5
    // s, but a closed session no longer pays out.
    early.step(4.9f);
    early.close();
    early.step(1);
    EXPECT_EQ(log, std::vector<std::string>{"closed"});

    log.clear();
    AdSession interstitial(AdSession::eKIND::INTERSTITIAL, events);
    interstitial.step(2);
    EXPECT_EQ(log, std::vector<std::string>{"closed"}) << "an interstitial has no reward";
}

// ---- analytics and sharing

class DesktopHostAnalyticsTest : public DesktopHostTest {
protected:
    void SetUp() override {
        DesktopHostTest::SetUp();
        // The process id keeps test programs that run side by side out of each other's folders.
        dir = fs::temp_directory_path() / ("qp_host_analytics_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        DesktopHostTest::TearDown();
        fs::remove_all(dir);
    }
    std::vector<std::string> rawLines() {
        std::vector<std::string> out;
        // A log that was not written gives an empty list, because a stream that failed to open
        // yields no lines.
        std::ifstream in(dir / AnalyticsLog::FILE_NAME);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    std::vector<nlohmann::json> lines() {
        std::vector<nlohmann::json> out;
        // Parsing throws on a line that is not complete JSON, so a torn or merged line fails the
        // test.
        for (const std::string& line : rawLines()) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    fs::path dir;
};

TEST_F(DesktopHostAnalyticsTest, EveryEventWithItsParametersBecomesOneLine) {
    // 2024-05-01T12:00:00.250Z, one second later for each event.
    auto time = std::chrono::system_clock::time_point(std::chrono::milliseconds(1714564800250));
    // The clock moves before it answers, so the first event is stamped 12:00:01.250 and the ninth
    // 12:00:09.250. A stamp also shows how often the clock was read: once for each event.
    install(AdsMode::AUTO, {dir.string(), [&] { return time += std::chrono::seconds(1); }});
    AnalyzeManager* analytics = AnalyzeManager::getInstance();
    analytics->sendAnalyze(AnalyzeManager::AREA_OPEN, "areaId", 2);
    analytics->sendAnalyze(AnalyzeManager::AREA_ENTER, "areaId", 2);
    analytics->sendAnalyze(AnalyzeManager::AREA_LOCK_OPEN, "areaId", 2, "lockNo", 3);
    analytics->sendAnalyze(AnalyzeManager::AREA_ALL_CLEAR, "areaId", 1);
    analytics->sendAnalyze(AnalyzeManager::AREA_ALL_PERFECT, "areaId", 1);
    analytics->sendAnalyze(AnalyzeManager::TALK_SHOW, "count", 3);
    analytics->sendAnalyze(AnalyzeManager::FIRST_GACHA, "areaId", 3);
    analytics->sendAnalyze(AnalyzeManager::COLLECTION_COMPLETE, "areaId", 1);
    analytics->sendAnalyze(AnalyzeManager::SHARE);
    // Forms the host does not have find nothing.
    HostActivity::call("sendLogBase", "(Ljava/lang/String;I)V", {std::string("Bad"), 1});
    // The signature promises a string as the second argument while a number is passed.
    HostActivity::call("sendLogBase", "(Ljava/lang/String;Ljava/lang/String;I)V",
                         {std::string("Bad"), 1, 1});

    auto raw = rawLines();
    // Nine events were sent, so the two calls with unknown forms wrote nothing.
    ASSERT_EQ(raw.size(), 9u);
    // Compared as text and not as parsed JSON, which also fixes the order of the keys and the
    // milliseconds in the stamp.
    EXPECT_EQ(raw[0], R"({"time":"2024-05-01T12:00:01.250Z","event":"AreaOpen","params":{"areaId":2}})");
    EXPECT_EQ(
        raw[2],
        R"({"time":"2024-05-01T12:00:03.250Z","event":"AreaLockOpen","params":{"areaId":2,"lockNo":3}})");
    // An event without parameters still carries an empty object, so a reader of the log finds the
    // same keys on each line.
    EXPECT_EQ(raw[8], R"({"time":"2024-05-01T12:00:09.250Z","event":"Share","params":{}})");
    auto json = lines();
    const char* names[] = {"AreaOpen", "AreaEnter",  "AreaLockOpen",       "AreaAllClear", "AreaAllPerfect",
                           "TalkShow", "FirstGacha", "CollectionComplete", "Share"};
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(json[i]["event"], names[i]);
    EXPECT_EQ(json[5]["params"], nlohmann::json({{"count", 3}}));
    EXPECT_EQ(json[6]["params"], nlohmann::json({{"areaId", 3}}));
}

TEST_F(DesktopHostAnalyticsTest, GoesToTheWritableDirectoryByDefault) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    std::string saved = files->getWritablePath();
    files->setWritablePath(dir.string() + "/");
    install(AdsMode::AUTO);
    AnalyzeManager::getInstance()->sendAnalyze(AnalyzeManager::TALK_SHOW, "count", 1);
    // Put back before the first ASSERT, because a failing ASSERT leaves the function at once and
    // later tests would keep the changed path.
    files->setWritablePath(saved);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0]["params"]["count"], 1);
}

TEST_F(DesktopHostAnalyticsTest, AnUnwritableLogIsReportedAndTheGameGoesOn) {
    // The folder above the log does not exist, so the file cannot be opened for writing.
    install(AdsMode::AUTO, {(dir / "missing" / "folder").string(), nullptr});
    testing::internal::CaptureStderr();
    AnalyzeManager::getInstance()->sendAnalyze(AnalyzeManager::SHARE);
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        error.find("analytics: cannot write " + (dir / "missing" / "folder").string() + "/analytics.jsonl"),
        std::string::npos)
        << error;
}

TEST_F(DesktopHostTest, ShareCopiesATextWithTheGamesNameAndSaysSo) {
    install(AdsMode::AUTO);
    // Emptied first, so that text left by something else cannot satisfy the check.
    eng::Clipboard::setText("");
    Manager::getInstance()->shareApp();
    EXPECT_NE(eng::Clipboard::getText().find("Quimbel Puzzle"), std::string::npos);
    eng::Node* notice =
        eng::Director::getInstance()->getNotificationNode()->getChildByName(SceneOverlay::NOTICE_NAME);
    ASSERT_NE(notice, nullptr);
    // Goes a tenth of a second past the notice's time, so the exact frame on which it disappears
    // does not matter.
    harness.advance(SceneOverlay::NOTICE_SECONDS + 0.1f);
    EXPECT_EQ(eng::Director::getInstance()->getNotificationNode()->getChildByName(SceneOverlay::NOTICE_NAME),
              nullptr);
}

}  // namespace
