// How the desktop host answers ad requests: "auto" shows the overlays and lets the player decide; the
// others answer every rewarded video at once with one outcome, for tests and demos.
#pragma once

#include <string>

enum class AdsMode {
    AUTO,     // overlays with their timing: watched to the end, closed early, or tapped away
    REWARD,   // rewarded, then closed
    CLOSE,    // closed without reward
    NO_LOAD,  // not loaded
};

// "auto", "reward", "close" or "noload"; throws std::invalid_argument naming any other value.
AdsMode parseAdsMode(const std::string& value);
