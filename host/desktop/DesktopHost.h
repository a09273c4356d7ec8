// The host of the desktop game, in place of the Android activity, behind the same host-call interface:
// "showAdInterstitial" and the three "showAdRewardedVideo…" show overlays (or, with --ads other than auto,
// answer at once), "sendLogBase" appends to analytics.jsonl, "shareApp" copies a share text to the
// clipboard. Video outcomes reach the game on the engine thread, in the order an ad SDK reports them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"
#include "host/desktop/AdSession.h"
#include "host/desktop/AdsMode.h"
#include "host/desktop/AnalyticsLog.h"
#include "host/desktop/HostOverlay.h"

class DesktopHost : public eng::HostBridge {
public:
    static constexpr const char* SHARE_TEXT =
        "Quimbel Puzzle: slide the sushi to the goal in as few moves as you can. Come and play!";

    struct Data {
        AdsMode mode = AdsMode::AUTO;
        AnalyticsLog::Data analytics;
    };
    struct Events {
        // Runs a function on the engine thread; default: the director's scheduler, next frame.
        std::function<void(std::function<void()>)> post;
    };

    // `overlay` = nullptr draws with the scene graph over the running scene.
    explicit DesktopHost(Data data, Events events = {}, std::unique_ptr<HostOverlay> overlay = nullptr);
    ~DesktopHost() override;

    // Parses the --ads value (throws std::invalid_argument naming a bad one) and installs a desktop host
    // and the house-ad native-ad service.
    static void install(const std::string& adsMode);

    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature, const std::vector<eng::HostArg>& args) override;

    // The ad on screen, or nullptr.
    const AdSession* getSession() const { return mSession.get(); }
    // Steps the ad on screen; the engine's scheduler calls it every frame while an ad shows.
    void update(float dt);
    // The player ends the ad on screen (a tap, the close button).
    void closeAd();

private:
    enum class eVIDEO { HINT, GACHA, STAMINA };
    enum class eOUTCOME { REWARDED, CLOSED, NO_LOAD };

    void showInterstitial();
    void showRewardedVideo(eVIDEO video);
    void report(eVIDEO video, eOUTCOME outcome);
    void startSession(AdSession::eKIND kind, AdSession::Events events);
    void endSession();
    void shareApp();
    void post(std::function<void()> function);

    Data mData;
    Events mEvents;
    std::unique_ptr<HostOverlay> mOverlay;
    AnalyticsLog mAnalytics;
    std::unique_ptr<AdSession> mSession;
};
