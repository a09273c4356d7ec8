// The game's ad account settings: the i-mobile partner, media and native-ad spot ids. They belong to the
// account, not to the code, so they are read from the packaged file "config/advertise.json"
//     {"imobile": {"partner_id": "…", "media_id": "…", "native_spot_id": "…"}}
// and each can be overridden by an environment variable (QP_IMOBILE_PARTNER_ID, QP_IMOBILE_MEDIA_ID,
// QP_IMOBILE_NATIVE_SPOT_ID). A missing file or key leaves the id empty (no account configured).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

// A settings file that cannot be parsed, or an id that is not decimal digits; names the source and value.
class AdvertiseSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AdvertiseSettings {
    static constexpr const char* FILE = "config/advertise.json";

    std::string imobilePartnerId;
    std::string imobileMediaId;
    std::string imobileNativeSpotId;

    // Reads FILE through the engine's file access, then the environment (`getEnv` is a seam for tests).
    static AdvertiseSettings load(const std::function<const char*(const char*)>& getEnv = nullptr);
    // Parses the settings file's text; `source` names it in errors.
    static AdvertiseSettings parse(const std::string& text, const std::string& source);
};
