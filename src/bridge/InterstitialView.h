// The full-screen ad between plays: the host shows it; nothing is reported back.
#pragma once

#include <string>

class InterstitialView {
public:
    // The ad unit id is the host's business; it is accepted and not used here.
    void init(const std::string& adUnitId) {}
    // Asks the host's "showAdInterstitial".
    void show();
};
