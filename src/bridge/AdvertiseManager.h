// The native side of the ad bridge: asks the host to show an interstitial or one of three rewarded videos
// (hint, extra capsule, stamina), mutes the game's sound while a video plays, and runs the caller's
// callbacks when the host reports the outcome (rewarded, then closed; or not loaded).
#pragma once

#include <functional>
#include <memory>
#include <string>

class BannerView;
class InterstitialView;
class RewardedVideoView;

class AdvertiseManager {
public:
    using Callback = std::function<void()>;

    // The ad networks and their ids live in the host; these placeholders are handed to the views only.
    static const std::string ADX_BANNER_ID;
    static const std::string ADX_INTERSTITIAL_ID;
    static const std::string MAIO_REWARDED_MEDIA_ID;
    static const std::string MAIO_REWARDED_VIDEO_HINT_ID;
    static const std::string MAIO_REWARDED_VIDEO_GACHA_ID;
    static const std::string MAIO_REWARDED_VIDEO_STAMINA_ID;

    // The i-mobile account used by the collection's native ad: decimal digit strings read from the
    // configuration by initialize() (see AdvertiseSettings.h); empty when no account is configured.
    static std::string IMOBILE_PARTNER_ID;
    static std::string IMOBILE_MEDIA_ID;
    static std::string IMOBILE_NATIVE_SPOT_ID;

    static AdvertiseManager* getInstance();
    virtual ~AdvertiseManager();

    // Start-up: reads the ad settings (throws AdvertiseSettingsError on a bad value) and sets up the views.
    void initialize();

    void showInterstitial();
    void showRewardedVideoHint(Callback rewarded, Callback closed, Callback noLoad);
    void showRewardedVideoGacha(Callback rewarded, Callback closed, Callback noLoad);
    void showRewardedVideoStamina(Callback rewarded, Callback closed, Callback noLoad);
    // Saves the BGM and SE volumes and sets both to 0, stores the callbacks in the view (closed and not
    // loaded first restore the saved volumes), then asks the host to show the video.
    void showRewardedVideo(RewardedVideoView& view, Callback rewarded, Callback closed, Callback noLoad);
    void shareApp();

    // The host's outcome reports, one per kind and outcome. A report for a kind with no video showing
    // does nothing.
    void jniCallbackRewardedHint();
    void jniCallbackCloseHint();
    void jniCallbackNoLoadHint();
    void jniCallbackRewardedGacha();
    void jniCallbackCloseGacha();
    void jniCallbackNoLoadGacha();
    void jniCallbackRewardedStamina();
    void jniCallbackCloseStamina();
    void jniCallbackNoLoadStamina();

private:
    AdvertiseManager();
    bool isVideoShowing() const;
    void restoreVolumes();

    std::unique_ptr<BannerView> mBannerView;
    std::unique_ptr<InterstitialView> mInterstitialView;
    std::unique_ptr<RewardedVideoView> mHintView;
    std::unique_ptr<RewardedVideoView> mGachaView;
    std::unique_ptr<RewardedVideoView> mStaminaView;
    float mSavedBgmVolume = 0;
    float mSavedSeVolume = 0;
};
