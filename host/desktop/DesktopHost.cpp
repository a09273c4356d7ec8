// The desktop host: dispatching host calls, the ad outcomes by mode, analytics and sharing.
#include "host/desktop/DesktopHost.h"

#include "bridge/AdvertiseManager.h"
#include "bridge/HostActivity.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Clipboard.h"
#include "engine/scene/Director.h"
#include "host/desktop/HouseAdService.h"
#include "host/desktop/SceneOverlay.h"

namespace {

// Answers the game's host calls on the desktop. A call is matched by class, signature and argument
// count, then goes to the ads, the share text or the analytics log. Ad outcomes do not call the
// game directly: report() picks an AdvertiseManager callback and post() queues it. In AUTO mode a
// session holds the ad on screen; startSession() creates it, shows it and schedules update(), and
// endSession() undoes all three, whether the ad ran out or the player closed it.
const char* const kVoid = "()V";
const char* const kLog1 = "(Ljava/lang/String;)V";
const char* const kLog3 = "(Ljava/lang/String;Ljava/lang/String;I)V";
const char* const kLog5 = "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;I)V";

// The sendLogBase forms: event name, then (name, value) pairs. Answers false when the arguments are not
// the strings and ints the signature lists.
bool readLogArgs(const std::vector<eng::HostArg>& args, std::string& event,
                 std::vector<std::pair<std::string, int>>& params) {
    // The variants are checked before std::get, which would throw on a mismatch. The event name
    // must come first.
    if (args.empty() || !std::holds_alternative<std::string>(args[0])) return false;
    event = std::get<std::string>(args[0]);
    // Walks the pairs after the name: five arguments give i = 1 and i = 3, one argument gives no
    // pass. A mismatch in the second pair leaves the first in params, so the caller must drop them
    // on false.
    for (size_t i = 1; i + 1 < args.size(); i += 2) {
        if (!std::holds_alternative<std::string>(args[i]) || !std::holds_alternative<int>(args[i + 1]))
            return false;
        params.emplace_back(std::get<std::string>(args[i]), std::get<int>(args[i + 1]));
    }
    return true;
}

}  // namespace

// The analytics log is built from mData because the parameter has been moved from by then. This
// relies on mData being declared before mAnalytics, as members are initialised in declaration
// order.
DesktopHost::DesktopHost(Data data, Events events, std::unique_ptr<HostOverlay> overlay)
    : mData(std::move(data)),
      mEvents(std::move(events)),
      mOverlay(overlay ? std::move(overlay) : std::make_unique<SceneOverlay>()),
      mAnalytics(mData.analytics) {}

DesktopHost::~DesktopHost() {
    // The director outlives every host; stop stepping a session that is still on screen.
    if (mSession) eng::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void DesktopHost::install(const std::string& adsMode) {
    Data data;
    // Parsed before anything is installed, so a bad value throws and leaves the current services
    // in place.
    data.mode = parseAdsMode(adsMode);
    eng::HostBridge::install(std::make_unique<DesktopHost>(std::move(data)));
    NativeAdService::install(std::make_unique<HouseAdService>());
}

void DesktopHost::callStaticVoidMethod(const std::string& className, const std::string& method,
                                       const std::string& signature, const std::vector<eng::HostArg>& args) {
    // Like the JNI bridge: an unknown class, method or signature finds nothing and does nothing.
    if (className != HostActivity::CLASS_NAME) return;
    if (signature == kVoid && args.empty()) {
        if (method == "showAdInterstitial") return showInterstitial();
        if (method == "showAdRewardedVideoHint") return showRewardedVideo(eVIDEO::HINT);
        if (method == "showAdRewardedVideoGacha") return showRewardedVideo(eVIDEO::GACHA);
        if (method == "showAdRewardedVideoStamina") return showRewardedVideo(eVIDEO::STAMINA);
        if (method == "shareApp") return shareApp();
        return;
    }
    // The count must agree with the signature, since readLogArgs() checks types but not how many
    // pairs there are.
    bool logForm = (signature == kLog1 && args.size() == 1) || (signature == kLog3 && args.size() == 3) ||
                   (signature == kLog5 && args.size() == 5);
    std::string event;
    std::vector<std::pair<std::string, int>> params;
    if (method == "sendLogBase" && logForm && readLogArgs(args, event, params))
        mAnalytics.append(event, params);
}

void DesktopHost::showInterstitial() {
    // Without the overlay's timing an interstitial is nothing to wait for; one already on screen stays.
    if (mData.mode != AdsMode::AUTO || mSession) return;
    startSession(AdSession::eKIND::INTERSTITIAL, {});
}

void DesktopHost::showRewardedVideo(eVIDEO video) {
    switch (mData.mode) {
        case AdsMode::REWARD:
            // Two posts in this order: the reward has to be queued ahead of the close for the game
            // to see them that way round.
            report(video, eOUTCOME::REWARDED);
            report(video, eOUTCOME::CLOSED);
            return;
        case AdsMode::CLOSE:
            return report(video, eOUTCOME::CLOSED);
        case AdsMode::NO_LOAD:
            return report(video, eOUTCOME::NO_LOAD);
        case AdsMode::AUTO:
            break;
    }
    // One ad at a time, as with an ad network: a video asked for while another ad shows is not loaded.
    if (mSession) return report(video, eOUTCOME::NO_LOAD);
    // The callbacks capture this; the session that holds them is owned by this host and goes with
    // it.
    startSession(AdSession::eKIND::REWARDED_VIDEO, {[this, video] { report(video, eOUTCOME::REWARDED); },
                                                    [this, video] { report(video, eOUTCOME::CLOSED); }});
}

void DesktopHost::report(eVIDEO video, eOUTCOME outcome) {
    using Report = void (AdvertiseManager::*)();
    // Rows follow the order of eVIDEO and columns that of eOUTCOME, so GACHA with CLOSED reads
    // [1][1]. Reordering either enum means reordering this table.
    static const Report kReports[3][3] = {
        {&AdvertiseManager::jniCallbackRewardedHint, &AdvertiseManager::jniCallbackCloseHint,
         &AdvertiseManager::jniCallbackNoLoadHint},
        {&AdvertiseManager::jniCallbackRewardedGacha, &AdvertiseManager::jniCallbackCloseGacha,
         &AdvertiseManager::jniCallbackNoLoadGacha},
        {&AdvertiseManager::jniCallbackRewardedStamina, &AdvertiseManager::jniCallbackCloseStamina,
         &AdvertiseManager::jniCallbackNoLoadStamina},
    };
    Report call = kReports[int(video)][int(outcome)];
    // Captures just the member pointer, not the host, so a queued report can still run after the
    // host is gone. The manager is looked up when the function runs.
    post([call] { (AdvertiseManager::getInstance()->*call)(); });
}

void DesktopHost::startSession(AdSession::eKIND kind, AdSession::Events events) {
    // Callers make sure no session is active: the overlay is handed a reference to this one, and
    // replacing it here would leave that reference dangling.
    mSession = std::make_unique<AdSession>(kind, std::move(events));
    mOverlay->showAd(*mSession, [this] { closeAd(); });
    eng::Director::getInstance()->getScheduler()->scheduleUpdate(this, [this](float dt) { update(dt); });
}

void DesktopHost::update(float dt) {
    if (!mSession) return;
    mSession->step(dt);
    // Tested straight after the step, so the overlay is not asked to draw a session that has just
    // finished. endSession() destroys the session, hence the return.
    if (mSession->isFinished()) return endSession();
    mOverlay->updateAd(*mSession);
}

void DesktopHost::closeAd() {
    // A close that arrives when no ad is active does nothing.
    if (!mSession) return;
    mSession->close();
    endSession();
}

void DesktopHost::endSession() {
    // The overlay is hidden before the session is freed, because it was shown with a reference to
    // it.
    eng::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    mOverlay->hideAd();
    mSession.reset();
}

void DesktopHost::shareApp() {
    bool copied = eng::Clipboard::setText(SHARE_TEXT);
    mOverlay->showNotice(copied ? "Share text copied to the clipboard" : "Could not copy the share text");
}

void DesktopHost::post(std::function<void()> function) {
    // An injected post replaces the scheduler entirely, which lets the caller decide when outcomes
    // arrive.
    if (mEvents.post) return mEvents.post(std::move(function));
    eng::Director::getInstance()->getScheduler()->performFunctionInEngineThread(std::move(function));
}
