// The house ad: reading it and delivering it like an ad network would.
#include "host/desktop/HouseAdService.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {

// Serves one ad, read from a packaged JSON file, through the game's native-ad interface.
// getNativeAdData() stores the callback under a new handle and queues a function; when that runs,
// deliver() takes the callback out, loads the file and hands over a list holding one
// HouseNativeAd. Removing the handle before then cancels the delivery. The pending callbacks sit
// in a shared State that queued functions reference weakly, so they outlive the service
// harmlessly.
class HouseNativeAd : public NativeAd {
public:
    HouseNativeAd(HouseAd ad, std::function<void(const HouseAd&)> onClick)
        : mAd(std::move(ad)), mOnClick(std::move(onClick)) {}
    std::string getAdTitle() const override { return mAd.title; }
    std::string getAdDescription() const override { return mAd.description; }
    std::string getAdSponsored() const override { return mAd.sponsor; }
    std::shared_ptr<eng::Texture> getAdTexture2d() const override {
        // No picture and a picture that fails to load both come out as null, so users of the ad
        // must cope with a null texture.
        if (mAd.image.empty()) return nullptr;
        try {
            return eng::TextureCache::getInstance()->addImage(mAd.image);
        } catch (const std::exception& e) {
            std::cerr << "error: house ad picture: " << e.what() << "\n";
            return nullptr;
        }
    }
    void onClickNativeAd() override {
        // A click handler replaces the printed address rather than adding to it.
        if (mOnClick) return mOnClick(mAd);
        if (!mAd.url.empty()) std::cout << "house ad: " << mAd.url << "\n";
    }

private:
    HouseAd mAd;
    std::function<void(const HouseAd&)> mOnClick;
};

}  // namespace

HouseAd HouseAd::parse(const std::string& text, const std::string& source) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(source + ": not valid JSON: " + e.what());
    }
    if (!root.is_object()) throw std::runtime_error(source + ": expected a JSON object");
    // Reads one string key. A missing optional key becomes an empty string, but a present key of
    // another type throws even when optional, null included.
    auto field = [&](const char* key, bool required) {
        auto it = root.find(key);
        if (it == root.end()) {
            if (required) throw std::runtime_error(source + ": \"" + key + "\" is missing");
            return std::string();
        }
        if (!it->is_string()) throw std::runtime_error(source + ": \"" + key + "\" must be a string");
        return it->get<std::string>();
    };
    return HouseAd{field("title", true), field("description", true), field("sponsor", true),
                   field("image", false), field("url", false)};
}

std::optional<HouseAd> HouseAdService::load() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (!files->isFileExist(FILE)) return std::nullopt;
    // Covers reading as well as parsing, so a bad file ends as a report and no ad instead of an
    // exception inside a scheduled function.
    try {
        return HouseAd::parse(files->getStringFromFile(FILE), FILE);
    } catch (const std::exception& e) {
        std::cerr << "error: house ad: " << e.what() << "\n";
        return std::nullopt;
    }
}

HouseAdService::HouseAdService(Events events) : mState(std::make_shared<State>()) {
    mState->events = std::move(events);
}

int HouseAdService::getNativeAdData(const std::string& spotId, Delivery delivery) {
    // Handles start at 1 and are not reused while the service lives, so a late removal cannot hit
    // a newer request.
    int handle = ++mState->lastHandle;
    mState->deliveries[handle] = std::move(delivery);
    auto run = [weak = std::weak_ptr<State>(mState), handle] {
        // The locked pointer keeps the state alive for the whole delivery, even if the callback
        // destroys the service.
        if (auto state = weak.lock()) deliver(*state, handle);
    };
    if (mState->events.post) {
        mState->events.post(run);
    } else {
        eng::Director::getInstance()->getScheduler()->performFunctionInEngineThread(run);
    }
    return handle;
}

void HouseAdService::removeNativeAdCallback(int handle) {
    // Erasing a handle that was already delivered or removed does nothing.
    mState->deliveries.erase(handle);
}

void HouseAdService::deliver(State& state, int handle) {
    auto it = state.deliveries.find(handle);
    if (it == state.deliveries.end()) return;  // removed before the delivery
    // Moved out and erased before the call, so the callback may request or remove ads without
    // disturbing an entry in use, and no handle is delivered twice.
    Delivery delivery = std::move(it->second);
    state.deliveries.erase(it);
    // The file is read again for each delivery. Without a valid ad the callback is dropped
    // uncalled.
    std::optional<HouseAd> ad = load();
    if (!ad || !delivery) return;
    NativeAdList list({std::make_shared<HouseNativeAd>(std::move(*ad), state.events.onClick)});
    delivery(list);
}
