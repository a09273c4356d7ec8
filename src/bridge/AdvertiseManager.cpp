// The ad bridge: the views, the volume save/mute/restore around a rewarded video, and the host's reports.
#include "bridge/AdvertiseManager.h"

#include "audio/AudioManager.h"
#include "bridge/AdvertiseSettings.h"
#include "bridge/BannerView.h"
#include "bridge/InterstitialView.h"
#include "bridge/RewardedVideoView.h"
#include "bridge/Share.h"

// Routes the game's ad requests to one view per ad kind and the host's reports back to the same
// view. A rewarded video passes through showRewardedVideo, which saves and mutes the volumes,
// wraps the closing callbacks so that they restore the sound, and only then asks the host to show
// it. The saved volumes are one pair shared by the three rewarded kinds, which is why
// isVideoShowing looks at all of them. initialize must run before the i-mobile ids are read.
const std::string AdvertiseManager::ADX_BANNER_ID = "define in java";
const std::string AdvertiseManager::ADX_INTERSTITIAL_ID = "define in java";
const std::string AdvertiseManager::MAIO_REWARDED_MEDIA_ID = "define in java";
const std::string AdvertiseManager::MAIO_REWARDED_VIDEO_HINT_ID = "define in java";
const std::string AdvertiseManager::MAIO_REWARDED_VIDEO_GACHA_ID = "define in java";
const std::string AdvertiseManager::MAIO_REWARDED_VIDEO_STAMINA_ID = "define in java";

std::string AdvertiseManager::IMOBILE_PARTNER_ID;
std::string AdvertiseManager::IMOBILE_MEDIA_ID;
std::string AdvertiseManager::IMOBILE_NATIVE_SPOT_ID;

AdvertiseManager* AdvertiseManager::getInstance() {
    // Lives until the process ends, like every manager.
    static AdvertiseManager* instance = new AdvertiseManager();
    return instance;
}

// The views exist from the start so that a call before initialize() reaches the host all the same.
AdvertiseManager::AdvertiseManager()
    : mBannerView(std::make_unique<BannerView>()),
      mInterstitialView(std::make_unique<InterstitialView>()),
      mHintView(std::make_unique<RewardedVideoView>("showAdRewardedVideoHint")),
      mGachaView(std::make_unique<RewardedVideoView>("showAdRewardedVideoGacha")),
      mStaminaView(std::make_unique<RewardedVideoView>("showAdRewardedVideoStamina")) {}

AdvertiseManager::~AdvertiseManager() = default;

void AdvertiseManager::initialize() {
    // A bad setting throws here, before an id is assigned or a view is set up, so the ids keep
    // their earlier values.
    AdvertiseSettings settings = AdvertiseSettings::load();
    IMOBILE_PARTNER_ID = settings.imobilePartnerId;
    IMOBILE_MEDIA_ID = settings.imobileMediaId;
    IMOBILE_NATIVE_SPOT_ID = settings.imobileNativeSpotId;

    mBannerView->init(ADX_BANNER_ID);
    mInterstitialView->init(ADX_INTERSTITIAL_ID);
    mHintView->init(MAIO_REWARDED_VIDEO_HINT_ID);
    mGachaView->init(MAIO_REWARDED_VIDEO_GACHA_ID);
    mStaminaView->init(MAIO_REWARDED_VIDEO_STAMINA_ID);
}

void AdvertiseManager::showInterstitial() {
    mInterstitialView->show();
}

void AdvertiseManager::showRewardedVideoHint(Callback rewarded, Callback closed, Callback noLoad) {
    showRewardedVideo(*mHintView, std::move(rewarded), std::move(closed), std::move(noLoad));
}

void AdvertiseManager::showRewardedVideoGacha(Callback rewarded, Callback closed, Callback noLoad) {
    showRewardedVideo(*mGachaView, std::move(rewarded), std::move(closed), std::move(noLoad));
}

void AdvertiseManager::showRewardedVideoStamina(Callback rewarded, Callback closed, Callback noLoad) {
    showRewardedVideo(*mStaminaView, std::move(rewarded), std::move(closed), std::move(noLoad));
}

// A view counts as showing from setAdEvent until its closed or not-loaded report clears the
// callbacks; a rewarded report alone does not end it, because the closing wrappers are still
// stored.
bool AdvertiseManager::isVideoShowing() const {
    return mHintView->isWaiting() || mGachaView->isWaiting() || mStaminaView->isWaiting();
}

void AdvertiseManager::showRewardedVideo(RewardedVideoView& view, Callback rewarded, Callback closed,
                                         Callback noLoad) {
    AudioManager* audio = AudioManager::getInstance();
    // While a video is still waiting for its outcome the volumes are already muted; saving them again
    // would make the restore keep the game silent.
    if (!isVideoShowing()) {
        // With volumes of 0.5, the first request saves 0.5 and mutes to 0; a second request before
        // the outcome skips this and the saved pair stays 0.5.
        mSavedBgmVolume = audio->getBgmVolume();
        mSavedSeVolume = audio->getSeVolume();
    }
    audio->setBgmVolume(0);
    audio->setSeVolume(0);

    // Restoring comes before the caller's callback, which may itself start another video: that
    // request then saves the real volumes instead of 0. The wrapper is built even for an empty
    // callback, so the sound comes back in that case too.
    auto restoreThen = [this](Callback callback) {
        return [this, callback = std::move(callback)] {
            restoreVolumes();
            if (callback) callback();
        };
    };
    // The rewarded callback is not wrapped, so the game stays muted until the closed report that
    // follows. Storing precedes show() so that the callbacks are in place whenever the host
    // answers.
    view.setAdEvent(std::move(rewarded), restoreThen(std::move(closed)), restoreThen(std::move(noLoad)));
    view.show();
}

void AdvertiseManager::restoreVolumes() {
    AudioManager* audio = AudioManager::getInstance();
    audio->setBgmVolume(mSavedBgmVolume);
    audio->setSeVolume(mSavedSeVolume);
}

void AdvertiseManager::shareApp() {
    Share().share();
}

// Reports are kept apart by kind, so a late one for hints cannot run the callbacks of a capsule or
// stamina video.
void AdvertiseManager::jniCallbackRewardedHint() {
    mHintView->jniCallbackRewarded();
}
void AdvertiseManager::jniCallbackCloseHint() {
    mHintView->jniCallbackClose();
}
void AdvertiseManager::jniCallbackNoLoadHint() {
    mHintView->jniCallbackNoLoad();
}
void AdvertiseManager::jniCallbackRewardedGacha() {
    mGachaView->jniCallbackRewarded();
}
void AdvertiseManager::jniCallbackCloseGacha() {
    mGachaView->jniCallbackClose();
}
void AdvertiseManager::jniCallbackNoLoadGacha() {
    mGachaView->jniCallbackNoLoad();
}
void AdvertiseManager::jniCallbackRewardedStamina() {
    mStaminaView->jniCallbackRewarded();
}
void AdvertiseManager::jniCallbackCloseStamina() {
    mStaminaView->jniCallbackClose();
}
void AdvertiseManager::jniCallbackNoLoadStamina() {
    mStaminaView->jniCallbackNoLoad();
}
