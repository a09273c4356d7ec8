// The banner slot of the ad bridge. No banner is shown on any platform the game ships on, so it only
// accepts its ad unit id.
#pragma once

#include <string>

class BannerView {
public:
    void init(const std::string& adUnitId) {}
};
