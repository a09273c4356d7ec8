// The installed native-ad service, and the one in use when none is: it never delivers.
#include "bridge/NativeAd.h"

namespace {

class NoNativeAds : public NativeAdService {
public:
    void registerSpotInline(const std::string&, const std::string&, const std::string&) override {}
    int getNativeAdData(const std::string&, Delivery) override { return ++mLastHandle; }
    void removeNativeAdCallback(int) override {}

private:
    int mLastHandle = 0;
};

std::unique_ptr<NativeAdService>& slot() {
    static std::unique_ptr<NativeAdService> service;
    return service;
}

}  // namespace

void NativeAdService::install(std::unique_ptr<NativeAdService> service) {
    slot() = std::move(service);
}

NativeAdService& NativeAdService::get() {
    if (!slot()) slot() = std::make_unique<NoNativeAds>();
    return *slot();
}
