// The desktop's native ads: one house ad from the packaged file "ad/house_ad.json"
//     {"title": "…", "description": "…", "sponsor": "…", "image": "image/….png", "url": "https://…"}
// ("image" and "url" optional). Each request delivers it once on the next engine frame; with no file,
// nothing is delivered. A file that cannot be read is reported on stderr, naming it, and delivers nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "bridge/NativeAd.h"

struct HouseAd {
    std::string title, description, sponsor, image, url;

    // Parses the file's text; throws std::runtime_error naming `source` and the key at fault.
    static HouseAd parse(const std::string& text, const std::string& source);
};

class HouseAdService : public NativeAdService {
public:
    static constexpr const char* FILE = "ad/house_ad.json";

    struct Events {
        // The player clicked the ad; default: prints the ad's address.
        std::function<void(const HouseAd&)> onClick;
        // Runs a function on the engine thread; default: the director's scheduler, next frame.
        std::function<void(std::function<void()>)> post;
    };

    explicit HouseAdService(Events events = {});

    void registerSpotInline(const std::string& partnerId, const std::string& mediaId,
                            const std::string& spotId) override {}
    int getNativeAdData(const std::string& spotId, Delivery delivery) override;
    void removeNativeAdCallback(int handle) override;

    // The house ad, or nothing when there is no file or it is not valid (reported).
    static std::optional<HouseAd> load();

private:
    // Shared with the pending deliveries, which do nothing once the service is gone.
    struct State {
        Events events;
        std::map<int, Delivery> deliveries;
        int lastHandle = 0;
    };
    static void deliver(State& state, int handle);

    std::shared_ptr<State> mState;
};
