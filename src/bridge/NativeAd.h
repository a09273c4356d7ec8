// Native ads for the collection list: register the ad spot, request ads with a delivery callback, read a
// delivered ad's title, description, sponsor and picture, pass on a click, and drop the callback when the
// list goes away. A host installs the service (an ad SDK, or the desktop house ad); without one, nothing
// is ever delivered.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Texture;
}

class NativeAd {
public:
    virtual ~NativeAd() = default;
    virtual std::string getAdTitle() const = 0;
    virtual std::string getAdDescription() const = 0;
    virtual std::string getAdSponsored() const = 0;
    // The ad's picture, or nullptr when it has none.
    virtual std::shared_ptr<eng::Texture> getAdTexture2d() const = 0;
    // The player tapped the ad: the service opens the advertiser's page.
    virtual void onClickNativeAd() = 0;
};

// What one delivery brings: the ads and a read position.
class NativeAdList {
public:
    explicit NativeAdList(std::vector<std::shared_ptr<NativeAd>> ads = {}) : mAds(std::move(ads)) {}
    // The next unread ad, or nullptr when the list is used up.
    std::shared_ptr<NativeAd> next() { return mPosition < mAds.size() ? mAds[mPosition++] : nullptr; }
    size_t size() const { return mAds.size(); }

private:
    std::vector<std::shared_ptr<NativeAd>> mAds;
    size_t mPosition = 0;
};

class NativeAdService {
public:
    using Delivery = std::function<void(NativeAdList&)>;

    virtual ~NativeAdService() = default;

    // The ad account's partner, media and spot ids (AdvertiseManager::IMOBILE_…).
    virtual void registerSpotInline(const std::string& partnerId, const std::string& mediaId,
                                    const std::string& spotId) = 0;
    // Requests ads for the spot. `delivery` runs later on the engine thread, or never when there is no ad.
    // Answers a handle for removeNativeAdCallback.
    virtual int getNativeAdData(const std::string& spotId, Delivery delivery) = 0;
    // After this the handle's delivery never runs.
    virtual void removeNativeAdCallback(int handle) = 0;

    // Installs the service (at start-up, or a test's double); nullptr returns to delivering nothing.
    static void install(std::unique_ptr<NativeAdService> service);
    // The installed service, or one that delivers nothing.
    static NativeAdService& get();
};
