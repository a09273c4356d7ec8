// The --ads values.
#include "host/desktop/AdsMode.h"

#include <stdexcept>

// Turns the option's text into a mode by exact, case-sensitive comparison, so "Auto" or an empty
// value throws like any other mismatch.
AdsMode parseAdsMode(const std::string& value) {
    if (value == "auto") return AdsMode::AUTO;
    if (value == "reward") return AdsMode::REWARD;
    if (value == "close") return AdsMode::CLOSE;
    if (value == "noload") return AdsMode::NO_LOAD;
    throw std::invalid_argument("--ads must be auto, reward, close or noload, not '" + value + "'");
}
